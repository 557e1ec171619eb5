// The window's scenes played headless: the first scene with its play button and back key, and the
// home screen's layout that later features attach to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/game_session.hpp"
#include "engine/runtime/ad_network.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/tween.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "game/scenes/first_scene.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/scenes.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The game as the window runs it (first scene first), with the headless backends.
class WindowScenesTest : public ::testing::Test {
  protected:
    // Each test gets a session of its own with an empty save folder and a fixed seed, so no test
    // sees another's progress. headless stays false although the backends draw and play nothing,
    // because the tests want the course of a window run.
    WindowScenesTest() {
        app::SessionOptions o;
        o.saveDir = (dir / "save").string();
        o.seed = 7;
        o.headless = false;
        auto a = std::make_unique<engine::HeadlessAudio>();
        // The plain pointer has to be taken before the move below, which hands the audio to the
        // session. It stays usable for as long as the session lives, and Clicks reads the played
        // sounds through it.
        audio = a.get();
        session = std::make_unique<app::GameSession>(o, std::make_unique<engine::HeadlessRenderer>(),
                                                     std::move(a), &clock);
        session->Start();
        Frames(1);
    }
    engine::Engine& e() { return session->engine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Frame(1.0 / 60);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that falls a hair under
    // a whole number doesn't lose one: 0.4 s gives 24.5, cut to 24 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Gives null both for an unknown name and for an object without a UIButton. Tap doesn't check
    // for it, so a test that is unsure of a name must assert on the result first.
    engine::UIButton* Button(const std::string& name) {
        engine::GameObject* o = e().scene()->Find(name);
        return o ? o->GetComponent<engine::UIButton>() : nullptr;
    }
    // A tap at the button's centre, through the engine's input.
    void Tap(engine::UIButton* b) {
        // The press and the release get a frame each, so one tap moves the game on by two frames.
        // Tests that time a fade have to count them in.
        const engine::Rect r = b->CanvasRect();
        const engine::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        e().input().QueuePointerDown(c);
        Frames(1);
        e().input().QueuePointerUp(c);
        Frames(1);
    }
    // Counts the clicks since the last call, because reading the sounds also takes them off the
    // list. The first test relies on this when it expects 1 after one tap and then 0 after the
    // next.
    size_t Clicks() {
        size_t n = 0;
        for (auto& p : audio->TakePlayed()) n += p.name == "Click";
        return n;
    }
    // The second of play outlasts the fade both ways, so callers start on a home screen without
    // the fader. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void GoHome() {
        Tap(Button("ButtonPlay"));
        Seconds(1);
        ASSERT_EQ(e().scene()->name(), "Home");
    }

    // Members are destroyed in reverse order, so the session goes first, while the clock it was
    // given by address and the folder it saves to still exist. Keep it declared after them.
    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    engine::HeadlessAudio* audio = nullptr;
    std::unique_ptr<app::GameSession> session;
};

TEST_F(WindowScenesTest, FirstSceneSetsUpAndItsPlayButtonFadesToHome) {
    ASSERT_EQ(e().scene()->name(), "First");
    ASSERT_NE(game::FirstSceneController::instance, nullptr);
    EXPECT_EQ(e().clock().targetFrameRate, 60);
    EXPECT_TRUE(CPlayerPrefs::IsRijndaelOn());
    auto* play = Button("ButtonPlay");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->GetComponent<game::ButtonPlay>(), nullptr);
    EXPECT_EQ(play->GetComponent<game::ButtonPlay>()->gotoIndex, game::kHomeSceneIndex);

    Tap(play);
    EXPECT_EQ(Clicks(), 1u);
    Tap(play);  // the fade takes every press meanwhile
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_EQ(e().scene()->name(), "First");
    // With the two taps this makes 28 frames since the first press: late enough for the scene to
    // have changed, early enough for the fader still to be there. The next 24 frames see it gone.
    Seconds(0.4);
    EXPECT_EQ(e().scene()->name(), "Home");
    EXPECT_NE(e().scene()->Find("ScreenFader"), nullptr);  // lifting on the home screen
    EXPECT_EQ(game::FirstSceneController::instance, nullptr);
    Seconds(0.4);
    EXPECT_EQ(e().scene()->Find("ScreenFader"), nullptr);
}

TEST_F(WindowScenesTest, WithoutTheFaderPlayGoesHomeAtTheEndOfTheFrame) {
    // The switch is read when the button is pressed, so it must be set before the tap. No further
    // frames are played: the home scene has to be there once the release's frame is over.
    Button("ButtonPlay")->GetComponent<game::ButtonPlay>()->useScreenFader = false;
    Tap(Button("ButtonPlay"));
    EXPECT_EQ(e().scene()->name(), "Home");
    EXPECT_EQ(e().scene()->Find("ScreenFader"), nullptr);
}

TEST_F(WindowScenesTest, BackQuitsTheFirstSceneUnlessAFrameworkDialogShows) {
    ASSERT_NE(DialogController::instance, nullptr);
    DialogController::instance->ShowOkDialog("Hello", "A dialog", nullptr, DialogShow::STACK);
    Frames(1);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing());
    e().input().QueueKeyDown(engine::Key::Back);
    Frames(1);
    EXPECT_FALSE(e().quitRequested());
    // The second half is the counter-check: once the dialog is gone the same key does quit, which
    // shows that the dialog held back the first press and that the key itself reached the game.
    DialogController::instance->CloseCurrentDialog();
    Seconds(1);
    ASSERT_FALSE(DialogController::instance->IsDialogShowing());
    e().input().QueueKeyDown(engine::Key::Back);
    Frames(1);
    EXPECT_TRUE(e().quitRequested());
}

TEST_F(WindowScenesTest, BackDoesNotQuitFromHome) {
    GoHome();
    e().input().QueueKeyDown(engine::Key::Back);
    Frames(1);
    EXPECT_FALSE(e().quitRequested());
}

// Taking over the window fixture gives each button name a new session, so the buttons are checked
// independently and one failure doesn't hide the others.
class HomeButtonTest : public WindowScenesTest, public ::testing::WithParamInterface<const char*> {};

// Found by name (as scenarios find them), on screen and pressable; what each one does is the
// business of its feature's tests.
TEST_P(HomeButtonTest, IsOnScreenByNameAndPressable) {
    GoHome();
    auto* b = Button(std::string("Button.") + GetParam());
    ASSERT_NE(b, nullptr) << GetParam();
    EXPECT_TRUE(b->isActiveAndEnabled());
    EXPECT_TRUE(b->interactable);
    // The whole rectangle has to fit the 1280 by 720 canvas, not just its centre, and touching an
    // edge is allowed.
    const engine::Rect r = b->CanvasRect();
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, 1280);
    EXPECT_LE(r.y + r.h, 720);
}

INSTANTIATE_TEST_SUITE_P(Buttons, HomeButtonTest,
                         ::testing::Values("buy", "shop", "career", "speed", "exchange", "ruby-shop",
                                           "settings"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "ruby-shop" is listed as ruby_shop. The parameter itself
                             // keeps its hyphen, which the lookup by name needs.
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// Where the layout puts things is what the board, the battle and the bin rely on.
class HomeLayoutTest : public ::testing::Test {
  protected:
    // The layout is built on a bare engine, without a session, renderer or audio. The builder runs
    // inside LoadScene and fills the layout member, so the tests can read it without playing a
    // frame.
    HomeLayoutTest() : engine(nullptr, nullptr) {
        engine.RegisterScene(0, "Home", [this](engine::Scene& s) { layout = game::BuildHomeLayout(s); });
        engine.LoadScene(0);
    }
    engine::Engine engine;
    // Its pointers lead to objects of the engine's scene, so it is only of use while that scene is
    // loaded.
    game::HomeLayout layout;
};

TEST_F(HomeLayoutTest, ExposesEveryPieceAndNamesTheButtons) {
    for (auto* b : layout.buttons.All()) ASSERT_NE(b, nullptr);
    EXPECT_EQ(layout.buttons.buy->gameObject()->name, "Button.buy");
    ASSERT_NE(layout.buttons.Of("ruby-shop"), nullptr);
    EXPECT_EQ(layout.buttons.Of("ruby-shop")->gameObject()->name, "Button.ruby-shop");
    for (auto* p : {layout.background, layout.road, layout.boss, layout.goal}) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->sprite);
    }
    for (auto* t :
         {layout.levelText, layout.coinText, layout.rubyText, layout.earningPerSecTxt, layout.buyPrice})
        ASSERT_NE(t, nullptr);
    EXPECT_EQ(layout.earningPerSecTxt->text, "0/second");
    EXPECT_NE(layout.buyPrice->text.find("<sprite=1>"), std::string::npos);
    ASSERT_TRUE(layout.placeTemplate && layout.slotTemplate);
    // A copy is made as the board would make one, to check that it hangs under the given parent
    // and starts with its LvBackground child present but switched off.
    engine::GameObject* place = engine.scene()->Instantiate(layout.placeTemplate, layout.board);
    EXPECT_EQ(place->parent(), layout.board);
    ASSERT_NE(place->FindChild("LvBackground"), nullptr);
    EXPECT_FALSE(place->FindChild("LvBackground")->activeSelf());
}

// The advert banner at the bottom never lies over a button, its caption or its label.
TEST_F(HomeLayoutTest, TheBottomBarLeavesTheBannersPlaceFree) {
    const engine::Rect banner = engine::kBottomBannerArea;
    for (engine::UIButton* b : layout.buttons.All())
        for (engine::UIRect* part : b->gameObject()->GetComponentsInChildren<engine::UIRect>(true)) {
            const engine::Rect r = part->CanvasRect();
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // Shared edges count as apart: a part ending at x 400 clears a banner that starts at
            // 400.
            const bool apart = r.x + r.w <= banner.x || banner.x + banner.w <= r.x || r.y + r.h <= banner.y ||
                               banner.y + banner.h <= r.y;
            EXPECT_TRUE(apart) << part->gameObject()->name << " of " << b->gameObject()->name << " at " << r.x
                               << "," << r.y << " " << r.w << "x" << r.h;
        }
}

TEST_F(HomeLayoutTest, TheBattleLineSeparatesRoadFromBoardAndBin) {
    // The dividing line is taken from the slot manager, one unit to its right, so moving that
    // object moves the limit for the road, the board and the bin together.
    const float line = layout.slotManager->transform.position().x + 1;
    const engine::ScenePath* road = engine.scene()->path("Road");
    ASSERT_NE(road, nullptr);
    EXPECT_TRUE(road->closed);
    ASSERT_GE(road->nodes.size(), 16u);
    // The extremes start far out on the wrong side, so the first node replaces all four and the
    // box spans just the road's nodes.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto& n : road->nodes) {
        minX = std::min(minX, n.x), maxX = std::max(maxX, n.x), minY = std::min(minY, n.y),
        maxY = std::max(maxY, n.y);
        EXPECT_LT(n.x, line);
        EXPECT_GT(n.x, -8);
        EXPECT_LT(std::abs(n.y), 3.4f);  // between the top and bottom bars
    }
    const engine::Vec3 boss = layout.boss->transform().position();
    EXPECT_TRUE(boss.x > minX && boss.x < maxX && boss.y > minY && boss.y < maxY);  // the loop goes round it
    // The left column's centre lies 1.2 left of the board's, and half a monster adds 0.5, so the
    // board's centre must be more than 1.7 units to the right of the line.
    EXPECT_GT(layout.board->transform.position().x - 1.2f - 0.5f, line);  // three columns and a monster
    EXPECT_GT(layout.deleteBin->transform.position().x, line);

    // No place of a full board (15 places, three columns) lies within the bin's reach.
    const engine::Vec3 bin = layout.deleteBin->transform.position();
    for (int i = 0; i < 15; ++i) {
        // Places fill row by row from the top left. Place 0 sits at (-1.2, 2.4) from the board's
        // centre, place 7 (row 2, column 1) exactly on it, and place 14 at (1.2, -2.4).
        const int row = i / 3, col = i % 3;
        const engine::Vec3 at =
            layout.board->transform.position() + engine::Vec3((col - 1) * 1.2f, -(row - 2) * 1.2f, 0);
        EXPECT_GT(engine::Vec3::Distance(at, bin), 0.5f + 0.5f) << i;
        // The outer rows lie 2.4 from the board's centre, so this holds only while that centre is
        // less than 1 unit above or below zero.
        EXPECT_LT(std::abs(at.y), 3.4f) << i;
    }
}

// A lap of the road crosses the finish line once, near the end of the lap.
struct LapCounter : engine::Component {
    int goals = 0;
    void OnTriggerEnter(engine::Collider2D* other) override {
        // The comparison adds 1 for the finish line and 0 for any other collider. Only entering
        // counts, so staying inside the line for several frames doesn't raise the number.
        goals += other->gameObject()->tag == "FinishGoal";
    }
};

TEST_F(HomeLayoutTest, EveryLapCrossesTheFinishLineOnce) {
    engine::Scene& s = *engine.scene();
    engine::GameObject* flyer = s.CreateObject("Flyer");
    flyer->transform.localPosition = layout.slotManager->transform.position();
    auto* c = flyer->AddComponent<engine::Collider2D>();
    c->radius = 0.25f;
    c->isTrigger = true;
    auto* laps = flyer->AddComponent<LapCounter>();
    int completed = 0;
    // A std::function, since the lambda has to name itself to start the next lap. It and the
    // completion callback hold references to locals, so no frame may be played after this test's
    // body ends.
    std::function<void()> lap = [&] {
        engine::TweenOptions o;
        o.onComplete = [&] {
            ++completed;
            // The call below starts the first lap and this condition the other two, so exactly
            // three are flown and none is left under way at the end.
            if (completed < 3) lap();
        };
        engine.tweens().MoveAlongPath(flyer, s, "Road", 6, false, o);
    };
    lap();
    // The limit of 1200 frames, 20 seconds of game time, turns a lap that never completes into a
    // failed count below instead of an endless loop.
    for (int i = 0; i < 60 * 20 && completed < 3; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(laps->goals, 3);
}

// A window without an audio output makes no sound at all: the music alone would hold up its first
// frame by a few hundred milliseconds, for nobody to hear. Its clips keep their names.
TEST(SilentWindowTest, MakesNoSoundSamples) {
    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    app::SessionOptions o;
    o.saveDir = (dir / "save").string();
    o.seed = 7;
    o.headless = false;
    // Silence is asked for through this option alone: the audio backend is the same headless one
    // that the other tests listen to.
    o.silent = true;
    app::GameSession session(o, std::make_unique<engine::HeadlessRenderer>(),
                             std::make_unique<engine::HeadlessAudio>(), &clock);
    session.Start();
    // Half a second of play gives the start and the first scene the chance to ask for their sounds
    // before the clips are examined.
    for (int i = 0; i < 30; ++i) session.Frame(1.0 / 60);
    for (const char* name : {"MainMusic", "SpeedX2", "Goal"}) {
        const engine::AudioClip clip = session.engine().resources().LoadAudio(name);
        EXPECT_EQ(clip.name, name);
        // A clip may come without any data or with an empty list of samples; both count as not
        // made.
        EXPECT_TRUE(!clip.data || clip.data->samples.empty()) << name << " was made";
    }
}

}  // namespace
