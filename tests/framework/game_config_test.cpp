/*
 * Loads the game's configuration with LoadGameConfigFile and checks what its callers rely on: a
 * filled result, or an empty one with the reason in the error string. Altered copies are made by
 * parsing the shipped JSON, changing one place and writing it to a temporary directory, so a
 * refusal can be put down to that one change. The shipped file must load for this to hold, which
 * the first test makes sure of.
 */
#include "framework/game_config.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.hpp"

namespace {

TEST(GameConfigFileTest, TheShippedFileLoads) {
    std::string error;
    const auto file = LoadGameConfigFile(DefaultGameConfigPath(), &error);
    ASSERT_TRUE(file) << error;
    // The two identifiers are compared exactly, the numbers below only with bounds, so the numbers
    // can be tuned in the shipped file without touching this test.
    EXPECT_EQ(file->adNetwork.appKey, "5be7a4c0");
    EXPECT_EQ(file->adNetwork.userId, "zorbaLink");
    EXPECT_GT(file->config.adPeriod, 0);
    EXPECT_GT(file->config.rewardedVideoPeriod, 0);
    EXPECT_GT(file->config.rewardedVideoAmount, 0);
    EXPECT_GE(file->prefsCipher.iterations, 1000);
    EXPECT_GE(file->obscuredMacKey.size(), 32u);
    EXPECT_GT(file->localAdNetwork.fillRate, 0);
    EXPECT_GT(file->localAdNetwork.videoSeconds, 0);
}

struct Breakage {
    const char* name;
    const char* pointer;  // JSON pointer of the field to replace (or remove, when value is null)
    // Since null stands for removal, a case cannot put a literal null into the field.
    nlohmann::json value;
    const char* mentioned;  // what the error must name
};

// GoogleTest finds this by the argument's type and prints the case's name on a failure; without it
// the struct would appear as raw bytes.
void PrintTo(const Breakage& c, std::ostream* os) {
    *os << c.name;
}

class BrokenGameConfig : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenGameConfig, IsRefusedWithAnErrorNamingTheField) {
    std::ifstream in(DefaultGameConfigPath());
    nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json::json_pointer ptr(GetParam().pointer);
    if (GetParam().value.is_null()) {
        // "/GameConfig/adPeriod" splits into the parent "/GameConfig" and the key "adPeriod". For
        // "/adNetwork" the parent is the document itself, so the whole section goes.
        doc[ptr.parent_pointer()].erase(ptr.back());
    } else {
        // The pointer may also end in an array index: "/preferenceCipher/derivationSalt/4"
        // replaces the fifth byte and leaves the length as it was.
        doc[ptr] = GetParam().value;
    }
    testing_support::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is loaded below.
    std::ofstream(dir / "game_config.json") << doc.dump();
    std::string error;
    EXPECT_FALSE(LoadGameConfigFile(dir / "game_config.json", &error));
    EXPECT_NE(error.find(GetParam().mentioned), std::string::npos) << error;
}

// The large numbers sit just past a limit: 4294967296 is 2^32, one more than 32 bits hold, and
// 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. The ULL suffix keeps
// the latter positive in the JSON.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrokenGameConfig,
    ::testing::Values(
        Breakage{"MissingSection", "/adNetwork", nullptr, "adNetwork"},
        Breakage{"MissingField", "/GameConfig/adPeriod", nullptr, "GameConfig.adPeriod"},
        Breakage{"NegativePeriod", "/GameConfig/rewardedVideoPeriod", -1, "GameConfig.rewardedVideoPeriod"},
        Breakage{"TextForNumber", "/preferenceCipher/iterations", "1000", "preferenceCipher.iterations"},
        Breakage{"NoIterations", "/preferenceCipher/iterations", 0, "preferenceCipher.iterations"},
        Breakage{"SaltBeyond32Bits", "/preferenceCipher/salt", 4294967296LL, "preferenceCipher.salt"},
        // Beyond 64 bits signed, a number once wrapped round to -1: another cipher, unreadable saves.
        Breakage{"SaltBeyond64Bits", "/preferenceCipher/salt", 18446744073709551615ULL,
                 "preferenceCipher.salt"},
        Breakage{"PeriodBeyond64Bits", "/GameConfig/adPeriod", 9223372036854775808ULL, "GameConfig.adPeriod"},
        Breakage{"TwelveByteSalt", "/preferenceCipher/derivationSalt",
                 nlohmann::json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), "derivationSalt"},
        Breakage{"SaltByteTooBig", "/preferenceCipher/derivationSalt/4", 256, "derivationSalt"},
        Breakage{"MacKeyNotHex", "/obscuredStore/macKey", "zz", "obscuredStore.macKey"},
        Breakage{"MacKeyTooShort", "/obscuredStore/macKey", "00ff", "obscuredStore.macKey"},
        Breakage{"EmptyAppKey", "/adNetwork/appKey", "", "adNetwork.appKey"},
        Breakage{"FillRateAboveOne", "/localAdNetwork/fillRate", 1.5, "localAdNetwork.fillRate"},
        Breakage{"NoVideoLength", "/localAdNetwork/videoSeconds", nullptr, "localAdNetwork.videoSeconds"},
        Breakage{"LoadTimeAsText", "/localAdNetwork/loadSeconds", "3", "localAdNetwork.loadSeconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// This section may be absent as a whole, but once it is there its fields are required: the
// "NoVideoLength" case above removes a single one and is refused.
TEST(GameConfigFileTest, ACopyWithoutTheLocalNetworksSettingsKeepsItsDefaults) {
    std::ifstream in(DefaultGameConfigPath());
    nlohmann::json doc = nlohmann::json::parse(in);
    doc.erase("localAdNetwork");
    testing_support::TempDir dir;
    std::ofstream(dir / "game_config.json") << doc.dump();
    std::string error;
    const auto file = LoadGameConfigFile(dir / "game_config.json", &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->localAdNetwork.fillRate, LocalAdNetworkConfig{}.fillRate);
}

TEST(GameConfigFileTest, AFileThatIsNoJsonIsRefused) {
    testing_support::TempDir dir;
    std::ofstream(dir / "game_config.json") << "{ \"GameConfig\": ";
    std::string error;
    EXPECT_FALSE(LoadGameConfigFile(dir / "game_config.json", &error));
    // The search is case-sensitive, so the name game_config.json in the message would not satisfy
    // it.
    EXPECT_NE(error.find("JSON"), std::string::npos);
    EXPECT_FALSE(LoadGameConfigFile(dir / "absent.json", &error));
    EXPECT_NE(error.find("absent.json"), std::string::npos);
}

}  // namespace
