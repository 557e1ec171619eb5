#include "platform/obscured_store_sqlite.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "engine/storage/prefs_store_sqlite.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/raw_sqlite.hpp"
#include "tests/support/temp_dir.hpp"

using platform::SqliteObscuredStore;
using testing_support::LogCapture;
using testing_support::RawSqlExec;
using testing_support::RawSqlText;
using testing_support::TempDir;

namespace {

const std::vector<std::uint8_t> kMacKey(32, 0x5a);

// One save file holding both stores, as the game opens it.
struct SaveFolder {
    explicit SaveFolder(const TempDir& dir, std::vector<std::uint8_t> key = kMacKey)
        : prefs(engine::OpenSqlitePreferenceStore(dir.Path(), {SqliteObscuredStore::kTable})),
          obscured(prefs->File(), std::move(key)) {}
    std::unique_ptr<engine::SqlitePreferenceStore> prefs;
    SqliteObscuredStore obscured;
};

class ObscuredStore : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return dir / engine::SqlitePreferenceStore::kFileName; }
    std::string StoredText(const std::string& key) const {
        return RawSqlText(File(), "SELECT value FROM obscured WHERE key = '" + key + "'").value_or("");
    }

    TempDir dir;
    LogCapture log;
};

TEST_F(ObscuredStore, KeepsItsValuesAcrossRunsApartFromThePreferenceKeys) {
    {
        SaveFolder save(dir);
        save.obscured.SetInt("boss_hit_c", -42);
        save.obscured.SetString("adsbuyplane", "638712345678901234");
        save.prefs->SetInt("boss_hit_c", 7);  // same key, other store
        ASSERT_TRUE(save.prefs->Save());
        save.prefs->DeleteAll();
        ASSERT_TRUE(save.prefs->Save());
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.GetInt("boss_hit_c", 0), -42);
    EXPECT_EQ(save.obscured.GetString("adsbuyplane", "0"), "638712345678901234");
    EXPECT_FALSE(save.prefs->HasKey("boss_hit_c"));
    EXPECT_EQ(save.obscured.GetInt("missing", 10), 10);
    EXPECT_EQ(save.obscured.GetString("adsbuyplane"), "638712345678901234");
    EXPECT_EQ(save.obscured.GetInt("adsbuyplane", 3), 3);  // a text is no integer
    save.obscured.DeleteKey("boss_hit_c");
    EXPECT_FALSE(save.obscured.HasKey("boss_hit_c"));
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
}

// A value set again as it stands is not written again; what is stored stays the latest value set.
TEST_F(ObscuredStore, SettingValuesAgainKeepsTheLatest) {
    {
        SaveFolder save(dir);
        save.obscured.SetInt("coin3", 5);
        ASSERT_TRUE(save.prefs->Save());
        const std::string first = StoredText("coin3");
        ASSERT_FALSE(first.empty());
        save.obscured.SetInt("coin3", 5);
        save.obscured.SetInt("coin3", 6);
        save.obscured.SetInt("coin3", 5);
        save.obscured.SetString("coin4", "5");  // the same text, another type
        save.obscured.SetString("coin4", "5");
        ASSERT_TRUE(save.prefs->Save());
        EXPECT_EQ(StoredText("coin3"), first);
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.GetInt("coin3", 0), 5);
    EXPECT_EQ(save.obscured.GetString("coin4"), "5");
    save.obscured.DeleteKey("coin3");
    save.obscured.SetInt("coin3", 5);  // gone, so written anew
    EXPECT_EQ(save.obscured.GetInt("coin3", 0), 5);
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
}

struct Tampering {
    const char* name;
    // SQL that edits the stored row of key 'plane_price_v3' (int 500) behind the game's back.
    const char* sql;
};

void PrintTo(const Tampering& c, std::ostream* os) {
    *os << c.name;
}

class ObscuredTampering : public ObscuredStore, public ::testing::WithParamInterface<Tampering> {};

TEST_P(ObscuredTampering, ReadsAsTheDefaultWithOneWarningNamingTheKeyButNotTheValue) {
    {
        SaveFolder save(dir);
        save.obscured.SetInt("plane_price_v3", 500);
        save.obscured.SetInt("plane_price_v4", 999999);
        ASSERT_TRUE(save.prefs->Save());
    }
    RawSqlExec(File(), GetParam().sql);
    const std::string edited = StoredText("plane_price_v3");

    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.GetInt("plane_price_v3", 100), 100);
    EXPECT_EQ(save.obscured.GetInt("plane_price_v3", 100), 100);
    EXPECT_EQ(save.obscured.GetString("plane_price_v3", "d"), "d");
    ASSERT_EQ(log.Count(spdlog::level::warn), 1);
    const std::string warning = log.Lines().front().text;
    EXPECT_NE(warning.find("plane_price_v3"), std::string::npos);
    if (!edited.empty()) {
        EXPECT_EQ(warning.find(edited), std::string::npos);
    }
    EXPECT_EQ(warning.find("500"), std::string::npos);
    EXPECT_EQ(save.obscured.GetInt("plane_price_v4", 0), 999999);  // its neighbour is untouched

    save.obscured.SetInt("plane_price_v3", 600);  // the game goes on and the key heals
    EXPECT_EQ(save.obscured.GetInt("plane_price_v3", 100), 600);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ObscuredTampering,
    ::testing::Values(
        Tampering{
            "ValueRaised",
            "UPDATE obscured SET value = replace(value, ':500', ':50000') WHERE key = 'plane_price_v3'"},
        Tampering{"TypeLetterChanged",
                  "UPDATE obscured SET value = 's' || substr(value, 2) WHERE key = 'plane_price_v3'"},
        Tampering{"CopiedFromAnotherKey",
                  "UPDATE obscured SET value = (SELECT value FROM obscured WHERE key = 'plane_price_v4') "
                  "WHERE key = 'plane_price_v3'"},
        Tampering{"PlainNumber", "UPDATE obscured SET value = 50000 WHERE key = 'plane_price_v3'"},
        Tampering{"PlainText", "UPDATE obscured SET value = '50000' WHERE key = 'plane_price_v3'"},
        Tampering{"MacCut",
                  "UPDATE obscured SET value = substr(value, 1, 10) || ':500' WHERE key = 'plane_price_v3'"},
        Tampering{"Blob", "UPDATE obscured SET value = x'00ff00ff' WHERE key = 'plane_price_v3'"},
        Tampering{"Empty", "UPDATE obscured SET value = '' WHERE key = 'plane_price_v3'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObscuredStore, ValuesWrittenWithAnotherKeyDoNotCheckOut) {
    {
        SaveFolder save(dir, std::vector<std::uint8_t>(32, 0x01));
        save.obscured.SetInt("boss_sp_index", 4);
        ASSERT_TRUE(save.prefs->Save());
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.GetInt("boss_sp_index", 0), 0);
    EXPECT_EQ(log.Count(spdlog::level::warn), 1);
}

}  // namespace
