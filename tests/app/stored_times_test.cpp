// Stored times edited in the save with the shipped key (or damaged into something else that still
// decodes): the game opens its ruby shop, and every later start too, without crashing, and each
// wait reads as over or as at most one period.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/prefs_store_sqlite.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/game_config.hpp"
#include "platform/obscured_store_sqlite.hpp"
#include "tests/support/run_game.hpp"

namespace {

using nlohmann::json;
using testing_support::RunScript;
using testing_support::TempFolder;

struct Edit {
    const char* name;
    double value;
    const char* offer;  // the ruby shop's offer once opened
};

void PrintTo(const Edit& e, std::ostream* os) {
    *os << e.name;
}

json LastDump(const std::string& out) {
    return json::parse(out.substr(out.rfind("\n{") + 1, out.rfind('}') - out.rfind("\n{")));
}

// Every stored time of the preferences set to `value`, as a player's database tool with the
// game's key would, sealing them as the game does.
void EditTimes(const std::filesystem::path& save, double value) {
    auto config = LoadGameConfigFile("data/game_config.json");
    ASSERT_TRUE(config);
    auto store = engine::OpenSqlitePreferenceStore(save, {platform::SqliteObscuredStore::kTable});
    ASSERT_TRUE(store);
    // The save is sealed as the game seals it: a row edited without its key's seal is damage.
    platform::SqliteObscuredStore sealed(store->File(), config->obscuredMacKey,
                                         engine::SqlitePreferenceStore::kTable);
    ASSERT_EQ(sealed.found(), platform::SqliteObscuredStore::Found::Record);
    CPlayerPrefs::SetStore(store.get());
    CPlayerPrefs::SetCipherSettings(config->prefsCipher);
    CPlayerPrefs::useRijndael(true);
    for (const char* key :
         {"rewarded_video_time", "show_ads_time", "offline_earning_time", "speed_x2_time", "clock_latest"})
        CPlayerPrefs::SetDouble(key, value);
    EXPECT_TRUE(CPlayerPrefs::Save());
    CPlayerPrefs::useRijndael(false);
    CPlayerPrefs::SetStore(nullptr);
}

class StoredTimesTest : public ::testing::TestWithParam<Edit> {};

TEST_P(StoredTimesTest, TheRubyShopOpensAndEachWaitIsOverOrAtMostOnePeriod) {
    const std::string dir = TempFolder(std::string("stored-times-") + GetParam().name);
    auto r = RunScript(MERGELINGS_BINARY, dir, "click buy\ndrag-place 0 battle\nwait 1\nquit\n", "--fresh");
    ASSERT_EQ(r.status, 0) << r.err;
    EditTimes(dir + "/save", GetParam().value);

    for (int start = 0; start < 2; ++start) {
        r = RunScript(MERGELINGS_BINARY, dir,
                      "wait 1.1\nclick ruby-shop\nwait 0.5\nexpect panels contains ruby-shop\n"
                      "expect boost.left == 0\ndump\nquit\n");
        ASSERT_EQ(r.status, 0) << GetParam().name << " start " << start << ": " << r.err.substr(0, 2000);
        const json dump = LastDump(r.out);
        EXPECT_EQ(dump["ruby_shop"]["offer"], GetParam().offer) << dump["ruby_shop"];
        if (GetParam().offer == std::string("asleep")) {
            const std::string left = dump["ruby_shop"]["countdown"];
            EXPECT_LE(left, "05:00") << left;
        }
        EXPECT_EQ(dump["offline"], nullptr) << "no time away to pay for";
    }
}

constexpr double kYear5000 = 95'617'584'000.0;

INSTANTIATE_TEST_SUITE_P(Values, StoredTimesTest,
                         ::testing::Values(Edit{"nan", std::numeric_limits<double>::quiet_NaN(), "awake"},
                                           Edit{"inf", std::numeric_limits<double>::infinity(), "awake"},
                                           Edit{"minus_inf", -std::numeric_limits<double>::infinity(),
                                                "awake"},
                                           Edit{"huge", 1e300, "awake"}, Edit{"minus_huge", -1e300, "awake"},
                                           Edit{"past_9999", 253'402'300'800.0 + 86400, "awake"},
                                           Edit{"negative", -3600.0, "awake"},
                                           // A time of the calendar, far ahead: the game's time jumps there
                                           // and runs on, and every wait counts from it.
                                           Edit{"year_5000", kYear5000, "asleep"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
