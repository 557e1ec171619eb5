// How a held monster looks: lifted onto a layer of its own, the place or bin it would land on lit,
// its own place's badge away with it; and how monsters and the boss breathe without moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/framework_objects.hpp"
#include "game/board/drag_lift.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

// Every test here starts on a fresh home screen without a renderer. The helpers read the light
// from three separate owners, the places, the bin and the lift, so a test can catch one of them
// lagging behind the others.
class DragLookTest : public testing_support::HomeTest {
  protected:
    void SetUp() override { StartHome(); }

    game::DragLift& lift() const { return *game::DragLift::instance; }
    // The glow is found by its child name, and a bin without such a child reads as unlit. Renaming
    // that child therefore shows up only in the tests that expect the bin to be lit.
    bool BinLit() const {
        engine::GameObject* glow = home().deleteBin->FindChild("Highlight");
        return glow && glow->activeSelf();
    }
    // The places that light up, as a text of their indices ("1", "", "0 2").
    std::string Lit() const {
        std::string out;
        // The indices are joined in board order, so places 0 and 2 lit together give "0 2".
        // Comparing the whole text also proves that no other place is lit.
        for (game::ParkingPlace* p : board().places)
            if (p->IsHighlighted()) out += (out.empty() ? "" : " ") + std::to_string(p->index);
        return out;
    }
    // Nothing is held or lit, and every place shows its badge exactly while a monster stands on it.
    void ExpectAtRest() const {
        // The badge check works both ways: it fails for a badge left on an empty place and for a
        // monster standing without one. Call it only after the release, and once any merge has had
        // time to finish.
        EXPECT_FALSE(lift().IsHolding());
        EXPECT_FALSE(lift().picture->gameObject()->activeSelf());
        EXPECT_EQ(Lit(), "");
        EXPECT_FALSE(BinLit());
        for (game::ParkingPlace* p : board().places)
            EXPECT_EQ(p->IsBadgeShown(), p->GetPlane() != nullptr) << "place " << p->index;
    }
    // Presses and leaves the pointer down, so the test has to call Release itself. Place `from`
    // must already have a monster, because its pointer is used unchecked.
    void Hold(int from) { PressAt(monster(from)->transform().position()); }
};

// Where the held monster of place 0 (tier 2) is, and what lights up there.
enum class Over { EmptyPlace, OtherTier, SameTier, GiftBox, Bin, OwnPlace, BoardGrass, BattleSide };

// One row of the table: the situation and the light it must give. `bin` defaults to false, so only
// the row over the bin has to name it.
struct HoldCase {
    const char* name;
    Over over;
    std::string lit;  // the places that light up
    bool bin = false;
};

// Lets a failing case print its readable name; without it GoogleTest would print the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const HoldCase& c) {
    return os << c.name;
}

class HoldOverTest : public DragLookTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldOverTest, LightsWhatItWouldLandOnAndNothingOnceLetGo) {
    const HoldCase& c = GetParam();
    // The held monster is tier 2 in every case, and only the neighbour on place 1 varies: tier 3
    // to swap, tier 2 to merge, a box, or nothing at all.
    game::Plane* held = Put(0, MonsterOfTier(2));
    if (c.over == Over::OtherTier) Put(1, MonsterOfTier(3));
    if (c.over == Over::SameTier) Put(1, MonsterOfTier(2));
    if (c.over == Over::GiftBox) PutBox(1, MonsterOfTier(1));
    Put(3, MonsterOfTier(1));  // a bystander, never lit

    engine::Vec3 at;
    switch (c.over) {
        case Over::Bin:
            at = BinPoint();
            break;
        case Over::OwnPlace:
            // Slightly off the centre but still within the 0.5 reach of place 0, so the pointer
            // really is over the monster's own place and not over bare ground.
            at = PlacePoint(0) + engine::Vec3(0.1f, 0, 0);
            break;
        case Over::BoardGrass:
            at = {7.3f, 1.6f, 0};
            break;
        case Over::BattleSide:
            at = BattlePoint();
            break;
        // The four remaining cases all aim at place 1 and differ only in what was put there above.
        default:
            at = PlacePoint(1);
    }
    Hold(0);
    MoveTo(at);
    // A second move to the same point changes nothing, and the light must survive it.
    MoveTo(at);
    EXPECT_EQ(Lit(), c.lit);
    EXPECT_EQ(BinLit(), c.bin);
    EXPECT_TRUE(lift().IsHolding());
    EXPECT_FALSE(held->monsterSprite->enabled()) << "the board still draws the held monster";
    EXPECT_FALSE(place(0).IsBadgeShown()) << "the badge stays behind";
    // Place 3 keeps its badge, which shows that lifting one monster hides its own badge and not
    // those of the whole board.
    EXPECT_TRUE(place(3).IsBadgeShown());

    Release();
    Seconds(1);  // a merge's result, a slide
    ExpectAtRest();
    // The check walks the places instead of using `held`, because after a merge the monster
    // standing on a place can be a different object. Whatever ended up there must be drawn by the
    // board again.
    for (game::ParkingPlace* p : board().places)
        if (game::Plane* m = p->GetPlane()) {
            EXPECT_TRUE(m->monsterSprite->enabled()) << "place " << p->index << " shows no monster";
        }
}

// A place lights only if letting go would move, swap or merge the monster. Over a box or its own
// place it would just return, so those rows expect no light. The names become test names and must
// stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Table, HoldOverTest,
                         ::testing::Values(HoldCase{"AnEmptyPlace", Over::EmptyPlace, "1"},
                                           HoldCase{"AMonsterToSwapWith", Over::OtherTier, "1"},
                                           HoldCase{"AMonsterToMergeWith", Over::SameTier, "1"},
                                           HoldCase{"AGiftBoxItWouldGoBackFrom", Over::GiftBox, ""},
                                           HoldCase{"TheBin", Over::Bin, "", true},
                                           HoldCase{"ItsOwnPlace", Over::OwnPlace, ""},
                                           HoldCase{"TheGrass", Over::BoardGrass, ""},
                                           HoldCase{"TheBattleSide", Over::BattleSide, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragLookTest, TheLightMovesWithTheMonsterFromPlaceToPlaceToTheBin) {
    Put(0, MonsterOfTier(1));
    Hold(0);
    // Each move must put out the old light as well as set the new one: "2" after "1" passes only
    // if place 1 has gone dark. The last stop is the monster's own place, which turns the bin off
    // and lights nothing.
    MoveTo(PlacePoint(1));
    EXPECT_EQ(Lit(), "1");
    MoveTo(PlacePoint(2));
    EXPECT_EQ(Lit(), "2");
    MoveTo(BinPoint());
    EXPECT_EQ(Lit(), "");
    EXPECT_TRUE(BinLit());
    MoveTo(PlacePoint(0));
    EXPECT_EQ(Lit(), "");
    EXPECT_FALSE(BinLit());
    Release();
    ExpectAtRest();
    EXPECT_NE(monster(0), nullptr);
}

TEST_F(DragLookTest, TheHeldMonsterIsDrawnLargerAtTheFingerOverTheScreensBars) {
    game::Plane* m = Put(0, MonsterOfTier(1));
    Hold(0);
    const engine::Vec3 at{5.0f, -3.9f, 0};  // over the bottom bar
    MoveTo(at);
    // Waits until the lift has run its full time, so the size measured below is the final one and
    // not a value on the way up.
    Seconds(game::DragLift::kLiftTime + 0.05);
    const engine::UIImage& picture = *lift().picture;
    EXPECT_EQ(picture.sprite, m->monsterSprite->sprite);
    const engine::Vec2 screen = engine.camera().WorldToScreen(at);
    EXPECT_NEAR(picture.transform().localPosition.x, screen.x, 0.5);
    EXPECT_NEAR(picture.transform().localPosition.y, screen.y, 0.5);
    // Height on screen is sprite height times world scale times pixels per unit: a sprite 1 unit
    // tall at scale 0.5 with 100 pixels per unit stands 50 high, and the held picture must be 50
    // times kLiftScale. This needs the headless run, since breathing would alter the scale being
    // read.
    const float standing = m->monsterSprite->sprite->worldSize().y *
                           m->monsterSprite->transform().lossyScale().y * engine.camera().pixelsPerUnit();
    EXPECT_NEAR(picture.size.y, standing * game::DragLift::kLiftScale, 0.5);
    // Its canvas comes after every canvas of the home screen, the panels' included, and before the
    // framework's dialogs and toasts.
    const int layer = picture.canvas()->sortingOrder;
    engine::Scene& s = *engine.scene();
    for (const char* other : {"HomeCanvas", "BoardLabels"}) {
        engine::GameObject* o = s.Find(other);
        ASSERT_NE(o, nullptr) << other;
        EXPECT_GT(layer, o->GetComponent<engine::Canvas>()->sortingOrder) << other;
    }
    // The panel shown last takes the highest of their orders.
    const auto panels = game::Panel::All(s);
    ASSERT_FALSE(panels.empty());
    // Panels take consecutive orders from kFirstPanel, so with five of them the highest is
    // kFirstPanel + 4. The assertion above keeps an empty list from turning this into a weaker
    // check.
    EXPECT_GT(layer, game::draw::kFirstPanel + static_cast<int>(panels.size()) - 1);
    EXPECT_LT(layer, FrameworkObjects::kOverlayCanvasOrder);
    Release();
    ExpectAtRest();
}

TEST_F(DragLookTest, TheBadgeStaysAwayWhileItsMonsterMergesElsewhereAndComesWithTheResult) {
    Put(0, MonsterOfTier(1));
    Put(1, MonsterOfTier(1));
    // Two tier 1 monsters merge on place 1. Until kMergeTime has passed neither place may show a
    // badge; afterwards only place 1 does, with the result on it.
    DragToPlace(0, 1);
    EXPECT_FALSE(place(0).IsBadgeShown()) << "the merging monster's old place still shows its badge";
    EXPECT_FALSE(place(1).IsBadgeShown());
    Seconds(game::Plane::kMergeTime + 0.1);
    EXPECT_TRUE(place(1).IsBadgeShown());
    ExpectAtRest();
}

TEST_F(DragLookTest, APanelOpeningInTheHandLetsTheMonsterGoHomeUnlit) {
    Put(0, MonsterOfTier(1));
    Hold(0);
    MoveTo(PlacePoint(1));
    ASSERT_EQ(Lit(), "1");
    home().career->Show();  // a bonus that waited for another panel
    // Place 2 is empty, so an ordinary drag released here would move the monster. It has to stay
    // on place 0, which shows that the opening panel ended the drag and that later moves are
    // ignored.
    MoveTo(PlacePoint(2));
    Release();
    Frames(1);
    ExpectAtRest();
    ExpectAt(monster(0)->transform().position(), PlacePoint(0) + engine::Vec3(0, monster(0)->halfHeight, 0));
}

// Breathing moves pictures only: these run with a renderer that draws them (nowhere).
class PicturesNowhere final : public engine::RenderBackend {
  public:
    // Draws nothing, but having a renderer at all is what makes the pictures breathe; the headless
    // fixture has none.
    void Render(engine::Engine&) override {}
};

class BreathingLookTest : public testing_support::HomeTest {
  protected:
    BreathingLookTest() : HomeTest(std::make_unique<PicturesNowhere>()) {}
    void SetUp() override { StartHome(); }
};

TEST_F(BreathingLookTest, AMonsterBreathesOnItsPictureWhileItsObjectKeepsItsPlace) {
    game::Plane* m = Put(2, MonsterOfTier(5));
    const engine::Transform& picture = m->monsterSprite->transform();
    // Bottom edge of the picture in world units: its centre minus half its scaled height. A
    // picture 1 unit tall centred at 0.5 has its feet at 0; stretched to 1.04 its centre must rise
    // to 0.52 to keep them there.
    auto feet = [&] {
        return picture.position().y - m->monsterSprite->sprite->worldSize().y * 0.5f * picture.lossyScale().y;
    };
    Frames(1);
    const float restingFeet = feet();
    // Both start outside the range of real scales, so the first sample replaces them. Forty
    // samples 0.1 s apart then follow the breath for four seconds.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 40; ++i) {
        Seconds(0.1);
        const float k = picture.localScale.y;
        lowest = std::min(lowest, k), highest = std::max(highest, k);
        EXPECT_NEAR(feet(), restingFeet, 1e-3) << "the feet leave the pad";
        ExpectAt(m->transform().localPosition, {0, m->halfHeight, 0});
        EXPECT_FLOAT_EQ(m->transform().localScale.y, game::Plane::kScale);
    }
    EXPECT_GT(highest - lowest, 0.02f) << "it does not breathe";
    EXPECT_LT(highest - lowest, 0.1f) << "it breathes too hard";
}

TEST_F(BreathingLookTest, TheBossBreathesOnItsStandAndItsOwnPlaceAndScaleStay) {
    engine::GameObject* boss = engine.scene()->Find("Boss");
    ASSERT_NE(boss, nullptr);
    // The boss breathes through its parent, whose scale changes, so the boss's own local scale
    // stays free for other animations and must not vary here.
    engine::GameObject* stand = boss->parent();
    ASSERT_NE(stand, nullptr);
    const engine::Vec3 scale = boss->transform.localScale;
    float breath = 0;
    for (int i = 0; i < 40; ++i) {
        Seconds(0.1);
        // Keeps the largest distance from scale 1 in either direction, so a stretch and a squash
        // both count as breath.
        breath = std::max(breath, std::fabs(stand->transform.localScale.y - 1));
        ExpectAt(boss->transform.position(), game::home::kBossPosition);
        ExpectAt(boss->transform.localScale, scale);
    }
    EXPECT_GT(breath, 0.01f);
}

// Headless, nothing is seen: the pictures stand as they were built.
TEST_F(DragLookTest, HeadlessNothingBreathes) {
    // Takes the scales as built and compares them over 1.3 seconds. It is the counterpart of the
    // two breathing tests, with the renderer left out.
    game::Plane* m = Put(2, MonsterOfTier(5));
    engine::GameObject* stand = engine.scene()->Find("Boss")->parent();
    const engine::Vec3 picture = m->monsterSprite->transform().localScale, boss = stand->transform.localScale;
    for (int i = 0; i < 10; ++i) {
        Seconds(0.13);
        ExpectAt(m->monsterSprite->transform().localScale, picture);
        ExpectAt(stand->transform.localScale, boss);
    }
}

}  // namespace
