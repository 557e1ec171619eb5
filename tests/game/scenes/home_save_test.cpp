// The saved board: what SaveGame writes, what LoadGame makes of it (also of a damaged text), and
// when the board and the rest of the store reach the disk.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/storage/prefs_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/board/save_object.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using game::HomeController;
using game::SaveObject;
using Utils = Quorlan::Utils;

class HomeSaveTest : public testing_support::HomeTest {
  protected:
    HomeSaveTest() { Utils::SetReturnedPlane(); }  // the guide is done: no guide hands, no tutorial buys

    // The text the store holds for the board now.
    static std::string Stored() { return CPlayerPrefs::GetString(SaveObject::kKey, "(none)"); }
    static void Store(const std::string& text) { CPlayerPrefs::SetString(SaveObject::kKey, text); }

    // The game closes (and saves) and starts again on the same stores, as a new run.
    void Restart() {
        home().OnApplicationQuit();
        RestartServices();
        StartHome();
    }

    // Lines of a level other than about pictures (the fixture has no art: every picture is missing).
    static int Lines(const testing_support::LogCapture& log, spdlog::level::level_enum level) {
        int n = 0;
        for (const auto& l : log.Lines())
            n += l.level == level && l.text.find("No picture for") == std::string::npos;
        return n;
    }
    static int Warnings(const testing_support::LogCapture& log) { return Lines(log, spdlog::level::warn); }
    // Whether the offline check has logged its line: the seconds away and the earning rate.
    static bool OfflineChecked(const testing_support::LogCapture& log) {
        static const std::regex line(R"(-?\d+ \S+)");
        for (const auto& l : log.Lines())
            if (l.level == spdlog::level::info && std::regex_match(l.text, line)) return true;
        return false;
    }
    // Runs frames until the offline check has run, at most `limit` seconds; the game time it ran at.
    double TimeOfOfflineCheck(const testing_support::LogCapture& log, double limit = 5) {
        for (int frame = 0; frame < limit * 60; ++frame) {
            if (OfflineChecked(log)) return engine.time();
            Frames(1);
        }
        return -1;
    }

    std::string Monsters() const {
        std::string s;
        for (game::ParkingPlace* p : board().places) {
            if (game::Plane* m = p->GetPlane())
                s += std::to_string(m->monsterId) + (m->flying ? "f " : " ");
            else if (game::GiftBox* b = p->GetBox())
                s += "box" + std::to_string(b->planeIndex) + " ";
            else
                s += "- ";
        }
        return s;
    }
};

// ---- round trips ----

struct Board {
    const char* name;
    int places;
    int slots;
    std::vector<int> monsters;  // per place: 0 none, > 0 a monster, < 0 a box of that monster
    std::vector<int> flying;    // places whose monster is out on the road
};

class RoundTrip : public HomeSaveTest, public ::testing::WithParamInterface<Board> {};

TEST_P(RoundTrip, RestoresTheSameBoardAndWritesTheSameText) {
    const Board& b = GetParam();
    Utils::SetNumOfPlaces(b.places);
    Utils::SetNumOfSlot(b.slots);
    StartHome();
    for (size_t i = 0; i < b.monsters.size(); ++i) {
        if (b.monsters[i] > 0) Put(static_cast<int>(i), b.monsters[i]);
        if (b.monsters[i] < 0) PutBox(static_cast<int>(i), -b.monsters[i]);
    }
    for (int i : b.flying) monster(i)->StartFly();
    home().SaveGame();
    const std::string before = Stored();
    const std::string board = Monsters();

    Restart();
    Seconds(0.5 * static_cast<double>(b.flying.size()));  // every flyer sent off again, no box open yet
    EXPECT_EQ(Monsters(), board);
    home().SaveGame();
    EXPECT_EQ(Stored(), before);
    ExpectBoardSound();
}

INSTANTIATE_TEST_SUITE_P(Boards, RoundTrip,
                         ::testing::Values(Board{"empty", 4, 2, {}, {}},
                                           Board{"monsters_round_a_box", 4, 2, {10, -20, 30}, {}},
                                           Board{"full", 4, 2, {10, 21, 150, 11}, {}},
                                           Board{"boxes_only", 4, 2, {-50, 0, 0, -10}, {}},
                                           Board{"three_flyers", 7, 3, {0, 20, 0, 0, 30, 0, 10}, {4, 1, 6}},
                                           Board{"flyer_beside_box", 6, 2, {-11, 40, 0, 0, 0, 41}, {5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeSaveTest, ABoxRecordHoldsTheMonsterIdPlusOne) {
    StartHome();
    PutBox(1, 50);
    Put(0, 10);
    home().SaveGame();
    EXPECT_EQ(Stored(), R"({"listPlanes":[{"monsterId":10,"flying":false,"parkingIndex":0}],)"
                        R"("listBoxes":[{"monsterId":51,"parkingIndex":1}]})");
}

TEST_F(HomeSaveTest, ARestoredBoxOpensThreeSecondsAfterStartAndBecomesItsMonsterHalfASecondLater) {
    Store(R"({"listPlanes":[],"listBoxes":[{"monsterId":51,"parkingIndex":1}]})");
    StartHome();
    ASSERT_NE(box(1), nullptr);
    EXPECT_EQ(box(1)->planeIndex, 50);
    Seconds(2.9);
    EXPECT_FALSE(box(1)->opened);
    Seconds(0.7);  // opening at 3 s, the monster half a second later
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->monsterId, 50);
}

TEST_F(HomeSaveTest, FlyersAreSentOffInPlaceOrderHalfASecondApartAndTheOfflineCheckFollows) {
    Utils::SetNumOfPlaces(7);
    Utils::SetNumOfSlot(3);
    testing_support::LogCapture log;
    Store(
        R"({"listPlanes":[{"monsterId":20,"flying":true,"parkingIndex":1},)"
        R"({"monsterId":30,"flying":true,"parkingIndex":4},{"monsterId":10,"flying":true,"parkingIndex":6}],)"
        R"("listBoxes":[]})");
    const double start = engine.time();
    StartHome();
    std::vector<double> sent(7, -1);
    double check = -1;
    while (engine.time() - start < 2.5) {
        for (int i : {1, 4, 6})
            if (sent[i] < 0 && monster(i)->flying) sent[i] = engine.time() - start;
        if (check < 0 && OfflineChecked(log)) check = engine.time() - start;
        Frames(1);
    }
    // Each is sent off in the first frame at or after its moment (frames are 1/60 s).
    EXPECT_NEAR(sent[1], 0, 2.0 / 60);
    EXPECT_NEAR(sent[4], 0.5, 2.0 / 60);
    EXPECT_NEAR(sent[6], 1.0, 2.0 / 60);
    EXPECT_NEAR(check, 1.5, 2.0 / 60);
}

TEST_F(HomeSaveTest, WithoutFlyersTheOfflineCheckRunsOnTheFirstFrameAfterStart) {
    testing_support::LogCapture log;
    Store(R"({"listPlanes":[{"monsterId":20,"flying":false,"parkingIndex":1}],"listBoxes":[]})");
    StartHome();
    EXPECT_NEAR(TimeOfOfflineCheck(log), 2.0 / 60, 1e-6);
}

TEST_F(HomeSaveTest, AFreshInstallReadsTheDefaultAndWritesExactlyIt) {
    StartHome();
    EXPECT_EQ(MonsterCount(), 0);
    EXPECT_EQ(Stored(), SaveObject::kEmptyText);  // written at the end of the first frame
    EXPECT_FALSE(prefs->HasUnsavedChanges());
}

// ---- damaged texts ----

struct Damaged {
    const char* name;
    const char* text;
};

class DamagedBoard : public HomeSaveTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedBoard, StartsEmptyKeepsTheTextAndWarnsOnce) {
    testing_support::LogCapture log;
    Store(GetParam().text);
    StartHome();
    EXPECT_EQ(MonsterCount(), 0);
    EXPECT_EQ(CPlayerPrefs::GetString(HomeController::kDamagedBoardKey), GetParam().text);
    EXPECT_EQ(Stored(), SaveObject::kEmptyText);
    EXPECT_EQ(Warnings(log), 1) << log.Text();
    EXPECT_EQ(Lines(log, spdlog::level::err), 0) << log.Text();
    home().OnBuyClick();  // the game goes on
    EXPECT_NE(monster(0), nullptr);

    Restart();  // the damage is not found again
    EXPECT_EQ(Warnings(log), 1) << log.Text();
    EXPECT_EQ(MonsterCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedBoard,
    ::testing::Values(Damaged{"not_json", "listPlanes: none"},
                      Damaged{"cut_short", R"({"listPlanes":[{"mon)"}, Damaged{"a_list", "[1,2]"},
                      Damaged{"empty", ""},
                      Damaged{"wrong_type",
                              R"({"listPlanes":[{"monsterId":"ten","flying":false,"parkingIndex":0}],)"
                              R"("listBoxes":[]})"},
                      Damaged{"boxes_not_a_list", R"({"listPlanes":[],"listBoxes":7})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeSaveTest, AValueThatCannotBeDecodedIsKeptAsTheStoreHoldsIt) {
    testing_support::LogCapture log;
    prefs->SetString(SaveObject::kKey, "not base64 at all!");  // behind the cipher's back
    prefs->SetString(HomeController::kDamagedBoardKey, "an earlier one");
    StartHome();
    EXPECT_EQ(MonsterCount(), 0);
    EXPECT_EQ(prefs->GetString(std::string(HomeController::kDamagedBoardKey) + "_2"), "not base64 at all!");
    EXPECT_EQ(prefs->GetString(HomeController::kDamagedBoardKey), "an earlier one");
    EXPECT_EQ(Stored(), SaveObject::kEmptyText);
    EXPECT_NE(log.Text().find("kept under \"saved_list_planes_damaged_2\""), std::string::npos) << log.Text();
}

TEST_F(HomeSaveTest, RecordsThatCannotStandAreSkippedEachWithAWarning) {
    testing_support::LogCapture log;
    Store(R"({"listPlanes":[{"monsterId":20,"flying":false,"parkingIndex":1},)"  // kept
          R"({"monsterId":30,"flying":false,"parkingIndex":1},)"    // place taken: the first wins
          R"({"monsterId":999,"flying":false,"parkingIndex":2},)"   // no such monster
          R"({"monsterId":10,"flying":false,"parkingIndex":4},)"    // no such place
          R"({"monsterId":10,"flying":false,"parkingIndex":-1}],)"  // nor this
          R"("listBoxes":[{"monsterId":51,"parkingIndex":1},)"      // a monster stands there
          R"({"monsterId":0,"parkingIndex":3},)"                    // a box of monster -1
          R"({"monsterId":12,"parkingIndex":0},{"monsterId":31,"parkingIndex":0}]})");  // the first wins
    StartHome();
    EXPECT_EQ(Monsters(), "box11 20 - - ");
    EXPECT_EQ(Warnings(log), 7) << log.Text();
    home().SaveGame();
    EXPECT_EQ(Stored(), R"({"listPlanes":[{"monsterId":20,"flying":false,"parkingIndex":1}],)"
                        R"("listBoxes":[{"monsterId":12,"parkingIndex":0}]})");
}

TEST_F(HomeSaveTest, FlyersBeyondTheSlotCountAreRestoredStanding) {
    testing_support::LogCapture log;
    Store(
        R"({"listPlanes":[{"monsterId":10,"flying":true,"parkingIndex":0},)"
        R"({"monsterId":20,"flying":true,"parkingIndex":1},{"monsterId":30,"flying":true,"parkingIndex":2}],)"
        R"("listBoxes":[]})");
    StartHome();
    EXPECT_NEAR(TimeOfOfflineCheck(log), 1.0 + 1.0 / 60, 1.5 / 60);  // after the two that fly
    Seconds(1);
    EXPECT_EQ(Monsters(), "10f 20f 30 - ");
    EXPECT_EQ(Warnings(log), 1) << log.Text();
}

// ---- saving while things happen ----

// Called back, a monster gives its slot up at once and flies home for a while; the slot may be
// taken again before it lands. A kill then must not bring it back flying in that slot's place.
TEST_F(HomeSaveTest, AMonsterOnItsWayHomeIsSavedStandingAndComesBackSo) {
    testing_support::LogCapture log;
    Utils::SetNumOfSlot(1);
    StartHome();
    Put(0, 10);
    Put(1, 20);
    monster(0)->StartFly();
    Seconds(1);
    monster(0)->OnClickOnFlyingPlaneSlot();
    monster(1)->StartFly();
    Frames(1);
    ASSERT_TRUE(monster(0)->flying && monster(0)->flyPlane && monster(0)->flyPlane->returning)
        << "still on its way home";
    EXPECT_EQ(Stored(), R"({"listPlanes":[{"monsterId":10,"flying":false,"parkingIndex":0},)"
                        R"({"monsterId":20,"flying":true,"parkingIndex":1}],"listBoxes":[]})");

    RestartServices();  // killed: no quit, no save of its own
    StartHome();
    Seconds(1);
    EXPECT_EQ(Monsters(), "10 20f - - ");
    EXPECT_EQ(Warnings(log), 0) << log.Text();
}

TEST_F(HomeSaveTest, ASaveDuringAMergeWritesItsResultOnTheTargetPlace) {
    Utils::SetUnlockedPlaneLevel(TierCount());  // no new-monster panel
    StartHome();
    Put(0, 10);
    Put(1, 11);
    Put(2, 20);
    DragToPlace(0, 1);
    const game::Plane* merging = monster(0);
    ASSERT_TRUE(merging && merging->IsMerging());
    const int result = place(1).PendingResult();
    EXPECT_EQ(GameConfigs::intance->monsterIdToMonsterData.at(result).tier, 2);
    // The end of the drop's frame wrote it already; a pause now writes the same.
    const std::string text =
        R"({"listPlanes":[{"monsterId":)" + std::to_string(result) +
        R"(,"flying":false,"parkingIndex":1},{"monsterId":20,"flying":false,"parkingIndex":2}],)"
        R"("listBoxes":[]})";
    EXPECT_EQ(Stored(), text);
    engine.Pause(true);
    EXPECT_EQ(Stored(), text);
    engine.Pause(false);
    Seconds(game::Plane::kMergeTime);
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->monsterId, result);
    EXPECT_EQ(Stored(), text);

    // Killed in the middle: the result stands where the merge put it.
    Store(text);
    RestartServices();
    StartHome();
    EXPECT_EQ(Monsters(), "- " + std::to_string(result) + " 20 - ");
}

// The end of a frame gathers the board only when something it is made of has changed: each kind of
// change must say so, or the store would keep the board as it was. Every frame after the change
// the store must hold the board as a save now would write it.
enum class BoardChange { Buy, Merge, Send, CallBack, Sell, Move, Swap, BoxOpened, BoxArrives };

void PrintTo(BoardChange c, std::ostream* os) {
    static const char* const names[] = {"Buy",  "Merge", "Send",      "CallBack",  "Sell",
                                        "Move", "Swap",  "BoxOpened", "BoxArrives"};
    *os << names[static_cast<int>(c)];
}

class BoardChanges : public HomeSaveTest, public ::testing::WithParamInterface<BoardChange> {
  protected:
    // Runs `seconds` of frames, the stored board checked after each.
    void FramesSaved(double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            Frames(1);
            ASSERT_EQ(Stored(), home().CollectBoard()->ToJson()) << "frame " << frame;
        }
    }
};

TEST_P(BoardChanges, EveryFrameEndsWithTheBoardStored) {
    Utils::SetUnlockedPlaneLevel(TierCount());  // no new-monster panel
    StartHome();
    Put(0, 10);
    Put(1, 11);
    Put(2, 20);
    Frames(1);
    const std::string before = Stored();
    ASSERT_EQ(before, home().CollectBoard()->ToJson());
    switch (GetParam()) {
        case BoardChange::Buy:
            home().CheckAndSpawnNewPlane(MonsterOfTier(1), false, true);
            break;
        case BoardChange::Merge:
            DragToPlace(0, 1);
            break;
        case BoardChange::Send:
            DragTo(2, BattlePoint());
            break;
        case BoardChange::CallBack:
            DragTo(2, BattlePoint());
            FramesSaved(1);
            Tap(monster(2)->transform().position());
            break;
        case BoardChange::Sell:
            DragTo(0, BinPoint());
            break;
        case BoardChange::Move:
            DragToPlace(0, 3);
            break;
        case BoardChange::Swap:
            DragToPlace(0, 2);
            break;
        case BoardChange::BoxOpened:
            PutBox(3, 10);
            FramesSaved(0.1);
            Tap(box(3)->transform().position());
            break;
        case BoardChange::BoxArrives:
            home().SpawnABox(10, &place(3));
            break;
    }
    FramesSaved(4);  // long enough for a merge's result, a box's monster and a way home
    if (GetParam() != BoardChange::CallBack) {  // one called back is home again
        EXPECT_NE(Stored(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoardChanges,
                         ::testing::Values(BoardChange::Buy, BoardChange::Merge, BoardChange::Send,
                                           BoardChange::CallBack, BoardChange::Sell, BoardChange::Move,
                                           BoardChange::Swap, BoardChange::BoxOpened,
                                           BoardChange::BoxArrives),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The board and the coins still waiting for their paced save: one commit, at the end of the frame.
TEST_F(HomeSaveTest, AFrameThatChangesTheBoardCommitsItWithTheWaitingCoins) {
    StartHome();
    Put(0, 10);
    Seconds(2);
    CurrencyController::AddCoin({5, 0}, false);  // saved: the last save is long ago
    Seconds(0.1);
    CurrencyController::AddCoin({7, 0}, false);  // waits in memory
    Frames(1);
    EXPECT_EQ(obscured->GetInt("coin0"), 5);
    EXPECT_TRUE(CurrencyController::HasPendingCoin());
    EXPECT_FALSE(prefs->HasUnsavedChanges());

    DragToPlace(0, 3);
    EXPECT_EQ(Stored(),
              R"({"listPlanes":[{"monsterId":10,"flying":false,"parkingIndex":3}],"listBoxes":[]})");
    EXPECT_EQ(obscured->GetInt("coin0"), 12);
    EXPECT_FALSE(CurrencyController::HasPendingCoin());
    EXPECT_FALSE(prefs->HasUnsavedChanges()) << "committed in the frame of the drop";
}

// The preference store as the disk sees it: what each commit held of the board, the rubies and
// the level.
class CommitLog final : public engine::PreferenceStore {
  public:
    struct Commit {
        std::string board;
        float rubies;
        int level;
    };
    explicit CommitLog(std::unique_ptr<engine::PreferenceStore> inner) : inner_(std::move(inner)) {}

    int GetInt(const std::string& k, int d) override { return inner_->GetInt(k, d); }
    float GetFloat(const std::string& k, float d) override { return inner_->GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) override {
        return inner_->GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override { inner_->SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner_->SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner_->SetString(k, v); }
    bool HasKey(const std::string& k) override { return inner_->HasKey(k); }
    void DeleteKey(const std::string& k) override { inner_->DeleteKey(k); }
    void DeleteAll() override { inner_->DeleteAll(); }
    bool HasUnsavedChanges() const override { return inner_->HasUnsavedChanges(); }
    bool Save() override {
        commits.push_back({CPlayerPrefs::GetString(SaveObject::kKey, ""),
                           CurrencyController::GetBalance(CurrencyController::kRuby),
                           Utils::GetPlayerLevel()});
        return inner_->Save();
    }

    std::vector<Commit> commits;

  private:
    std::unique_ptr<engine::PreferenceStore> inner_;
};

// An action that pays or earns in the middle of a frame reaches the disk whole: no commit holds
// its price or its reward without the board it made.
enum class MidFrameAction { BuyForRubies, MergeThatLevelsUp };

void PrintTo(MidFrameAction a, std::ostream* os) {
    *os << (a == MidFrameAction::BuyForRubies ? "BuyForRubies" : "MergeThatLevelsUp");
}

class OneMomentPerCommit : public HomeSaveTest, public ::testing::WithParamInterface<MidFrameAction> {};

TEST_P(OneMomentPerCommit, NoCommitHoldsThePaymentWithoutTheBoardItMade) {
    auto* log = new CommitLog(std::move(prefs));
    prefs.reset(log);
    RestartServices();
    const bool rubies = GetParam() == MidFrameAction::BuyForRubies;
    if (rubies) {
        Utils::SetUnlockedPlaneLevel(2);  // the highest tier is sold for rubies
        CPlayerPrefs::SetFloat(CurrencyController::CURRENCIES[CurrencyController::kRuby], 100);
    } else {
        Utils::SetUnlockedPlaneLevel(TierCount());  // no new-monster panel
        Utils::SetXPPoint(Utils::GetPassLevelPoint() - 1);
    }
    StartHome();
    Put(0, 10);
    Put(1, 11);
    Frames(1);
    const std::string before = Stored();
    log->commits.clear();
    if (rubies)
        home().CheckAndSpawnNewPlane(MonsterOfTier(2), false, false);
    else
        DragToPlace(0, 1);
    Frames(1);
    ASSERT_NE(Stored(), before);
    auto paid = [&](const CommitLog::Commit& c) { return rubies ? c.rubies < 100 : c.level == 2; };
    bool committed = false;
    for (const CommitLog::Commit& c : log->commits) {
        committed |= paid(c);
        EXPECT_EQ(paid(c), c.board != before)
            << "a commit of rubies " << c.rubies << " and level " << c.level << " with the board " << c.board;
    }
    EXPECT_TRUE(committed) << "committed by the end of the frame";
}

INSTANTIATE_TEST_SUITE_P(Actions, OneMomentPerCommit,
                         ::testing::Values(MidFrameAction::BuyForRubies, MidFrameAction::MergeThatLevelsUp));

TEST_F(HomeSaveTest, AnyOtherChangeIsCommittedHalfASecondLater) {
    StartHome();
    Frames(1);
    CPlayerPrefs::SetInt("e_point", 3);
    Seconds(HomeController::kCommitDelay - 2.0 / 60);
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    Frames(4);
    EXPECT_FALSE(prefs->HasUnsavedChanges());
}

TEST_F(HomeSaveTest, CoinsThatStopArrivingAreSavedAndCommittedOnceTheirSecondIsOver) {
    StartHome();
    Seconds(2);
    CurrencyController::AddCoin({5, 0}, false);
    const double saved = engine.time();
    Frames(1);
    CurrencyController::AddCoin({7, 0}, false);
    while (engine.time() - saved <= 1.0) {
        EXPECT_EQ(obscured->GetInt("coin0"), 5);
        Frames(1);
    }
    EXPECT_EQ(obscured->GetInt("coin0"), 12);
}

// ---- pause, resume, quit ----

TEST_F(HomeSaveTest, AQuitOrPauseBeforeTheBoardIsRestoredLeavesTheSavedBoardAlone) {
    const std::string text =
        R"({"listPlanes":[{"monsterId":20,"flying":false,"parkingIndex":1}],"listBoxes":[]})";
    Store(text);
    engine.LoadScene(0);  // built, but its first frame has not run
    engine.Pause(true);
    home().OnApplicationQuit();
    EXPECT_EQ(Stored(), text);
    engine.Pause(false);
    StartHome();
    EXPECT_EQ(Monsters(), "- 20 - - ");
}

TEST_F(HomeSaveTest, PauseSavesStampsAndCommitsResumeTriesAnAdvertHalfASecondLaterAndChecksAtOnce) {
    std::vector<double> adverts;
    InstallServices(engine, {.isInterstitialLoaded = [] { return true; },
                             .showInterstitial = [&] { adverts.push_back(engine.time()); }});
    testing_support::LogCapture log;
    StartHome();
    Seconds(1);
    Put(2, 30);  // not yet written: no frame has ended since
    device.Shift(100);
    engine.Pause(true);
    EXPECT_EQ(Stored(),
              R"({"listPlanes":[{"monsterId":30,"flying":false,"parkingIndex":2}],"listBoxes":[]})");
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("offline_earning"), CUtils::GetCurrentTime());
    EXPECT_FALSE(prefs->HasUnsavedChanges()) << "a game in the background may be killed";

    device.Shift(90);
    log.Clear();
    const double resumed = engine.time();
    engine.Pause(false);
    EXPECT_NE(log.Text().find("On Application Pause\n90 0\n"), std::string::npos) << log.Text();
    Seconds(HomeController::kInterstitialDelay - 1.0 / 60);
    EXPECT_TRUE(adverts.empty());
    Frames(2);
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_NEAR(adverts[0] - resumed, HomeController::kInterstitialDelay, 1.5 / 60);
}

TEST_F(HomeSaveTest, QuitSavesTheBoardAndStamps) {
    StartHome();
    Put(1, 21);
    device.Shift(50);
    home().OnApplicationQuit();
    EXPECT_EQ(Stored(),
              R"({"listPlanes":[{"monsterId":21,"flying":false,"parkingIndex":1}],"listBoxes":[]})");
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("offline_earning"), CUtils::GetCurrentTime());
}

}  // namespace
