#include "platform/obscured_store_sqlite.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/crypto.hpp"
#include "engine/storage/prefs_store_sqlite.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/raw_sqlite.hpp"
#include "tests/support/temp_dir.hpp"

using platform::SqliteObscuredStore;
using testing_support::LogCapture;
using testing_support::RawSqlExec;
using testing_support::RawSqlText;
using testing_support::TempDir;
using Found = SqliteObscuredStore::Found;

namespace {

const std::vector<std::uint8_t> kMacKey(32, 0x5a);

// One save file holding both stores, as the game opens it.
struct SaveFolder {
    explicit SaveFolder(const TempDir& dir, std::vector<std::uint8_t> key = kMacKey)
        : prefs(engine::OpenSqlitePreferenceStore(dir.Path(), {SqliteObscuredStore::kTable})),
          obscured(prefs->File(), std::move(key), engine::SqlitePreferenceStore::kTable) {}
    std::unique_ptr<engine::SqlitePreferenceStore> prefs;
    SqliteObscuredStore obscured;
};

class ObscuredStore : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return dir / engine::SqlitePreferenceStore::kFileName; }
    std::optional<std::string> Row(const std::string& key) const {
        return RawSqlText(File(), "SELECT value FROM obscured WHERE key = '" + key + "'");
    }
    std::string Rows() const {
        return RawSqlText(File(),
                          "SELECT group_concat(key, ',') FROM (SELECT key FROM obscured ORDER BY key)")
            .value_or("");
    }
    // Two commits: a price of 400, then of 500 (its neighbour stays 999999 throughout).
    void SaveTwoRecords() {
        SaveFolder save(dir);
        save.obscured.SetInt("plane_price_v3", 400);
        save.obscured.SetInt("plane_price_v4", 999999);
        save.obscured.SetString("adsbuyplane", "638712345678901234");
        ASSERT_TRUE(save.prefs->Save());
        save.obscured.SetInt("plane_price_v3", 500);
        ASSERT_TRUE(save.prefs->Save());
    }

    TempDir dir;
    LogCapture log;
};

TEST_F(ObscuredStore, KeepsItsValuesAcrossRunsApartFromThePreferenceKeys) {
    {
        SaveFolder save(dir);
        EXPECT_EQ(save.obscured.found(), Found::Nothing);
        save.obscured.SetInt("boss_hit_c", -42);
        save.obscured.SetString("adsbuyplane", "638712345678901234");
        save.prefs->SetInt("boss_hit_c", 7);  // same key, other store
        ASSERT_TRUE(save.prefs->Save());
        save.prefs->DeleteAll();
        ASSERT_TRUE(save.prefs->Save());
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.found(), Found::Record);
    EXPECT_EQ(save.obscured.GetInt("boss_hit_c", 0), -42);
    EXPECT_EQ(save.obscured.GetString("adsbuyplane", "0"), "638712345678901234");
    EXPECT_FALSE(save.prefs->HasKey("boss_hit_c"));
    EXPECT_EQ(save.obscured.GetInt("missing", 10), 10);
    EXPECT_EQ(save.obscured.GetInt("adsbuyplane", 3), 3);  // a text is no integer
    save.obscured.DeleteKey("boss_hit_c");
    EXPECT_FALSE(save.obscured.HasKey("boss_hit_c"));
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
}

// Every value lives in one sealed record, and the moment committed before it stands beside it with
// its preference table: there is no row of one value to delete.
TEST_F(ObscuredStore, KeepsOneSealedRecordAndTheOneBeforeIt) {
    SaveTwoRecords();
    EXPECT_EQ(Rows(), "previous,previous_prefs,record");
    EXPECT_NE(Row("previous")->find("\"plane_price_v3\":400"), std::string::npos) << *Row("previous");
    EXPECT_NE(Row("record")->find("\"plane_price_v3\":500"), std::string::npos) << *Row("record");
    const auto before = Row("previous");
    {
        // A commit that changes nothing leaves both as they are.
        SaveFolder save(dir);
        save.obscured.SetInt("plane_price_v3", 500);
        ASSERT_TRUE(save.prefs->Save());
    }
    EXPECT_EQ(Row("previous"), before);
    {
        // A commit that changes a preference alone is a moment of its own: the one before is 500.
        SaveFolder save(dir);
        save.prefs->SetInt("other", 1);
        ASSERT_TRUE(save.prefs->Save());
    }
    EXPECT_NE(Row("previous")->find("\"plane_price_v3\":500"), std::string::npos) << *Row("previous");
    EXPECT_EQ(Row("previous_prefs")->find("\"other\""), std::string::npos) << *Row("previous_prefs");
    // And a save whose preference table was emptied still says that a record was sealed.
    EXPECT_TRUE(RawSqlText(File(), "SELECT value FROM prefs WHERE key = 'obscured.sealed'").has_value());
}

// A value set again as it stands seals nothing new; what is stored stays the latest value set.
TEST_F(ObscuredStore, SettingValuesAgainKeepsTheLatest) {
    {
        SaveFolder save(dir);
        save.obscured.SetInt("coin3", 5);
        ASSERT_TRUE(save.prefs->Save());
        const auto first = Row("record");
        ASSERT_TRUE(first.has_value());
        save.obscured.SetInt("coin3", 5);
        save.obscured.SetInt("coin3", 6);
        save.obscured.SetInt("coin3", 5);
        save.obscured.SetString("coin4", "5");  // the same text, another type
        save.obscured.SetString("coin4", "5");
        ASSERT_TRUE(save.prefs->Save());
        EXPECT_NE(Row("record"), first);
        const auto second = Row("record");
        save.obscured.SetString("coin4", "5");
        ASSERT_TRUE(save.prefs->Save());
        EXPECT_EQ(Row("record"), second);
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.GetInt("coin3", 0), 5);
    EXPECT_EQ(save.obscured.GetString("coin4"), "5");
    EXPECT_EQ(save.obscured.GetInt("coin4", 0), 0);  // a text is no integer
    save.obscured.DeleteKey("coin3");
    save.obscured.SetInt("coin3", 5);  // gone, so written anew
    EXPECT_EQ(save.obscured.GetInt("coin3", 0), 5);
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
}

// A commit seals again only the values that changed since the last; the record must still be the
// one JSON object of every value, keys in order, exactly as the JSON library writes it whole (odd
// texts included), and read back as it was set.
TEST_F(ObscuredStore, ARecordSealedValueByValueIsTheWholeObjectAsTheLibraryWritesIt) {
    const auto jsonOf = [&] {
        const std::string row = *Row("record");
        return row.substr(row.find(':', row.find(':') + 1) + 1);  // after "1:<mac>:"
    };
    const std::string odd = std::string("quote \" back\\ tab\t nul") + '\0' + "\xff\xfe end \xc3\xa9";
    {
        SaveFolder save(dir);
        save.obscured.SetInt("coin0", 7);
        save.obscured.SetInt("coin1", -2147483647 - 1);
        save.obscured.SetString("adsbuyplane", "638712345678901234");
        save.obscured.SetString("odd \"key\"\n", odd);
        ASSERT_TRUE(save.prefs->Save());
        const std::string first = jsonOf();
        EXPECT_EQ(first, nlohmann::json::parse(first).dump()) << first;
        // One value changes, one goes, one comes: only those are written anew.
        save.obscured.SetInt("coin0", 8);
        save.obscured.DeleteKey("coin1");
        save.obscured.SetInt("boss_hit_c", 3);
        ASSERT_TRUE(save.prefs->Save());
        const std::string second = jsonOf();
        EXPECT_EQ(second, nlohmann::json::parse(second).dump()) << second;
        EXPECT_EQ(second, R"({"adsbuyplane":"638712345678901234","boss_hit_c":3,"coin0":8,"odd \"key\"\n":)" +
                              nlohmann::json::parse(first)["odd \"key\"\n"].dump() + "}");
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.found(), Found::Record);
    EXPECT_EQ(save.obscured.GetInt("coin0", 0), 8);
    EXPECT_FALSE(save.obscured.HasKey("coin1"));
    EXPECT_EQ(save.obscured.GetInt("boss_hit_c", 0), 3);
    // A stray byte was written as the replacement character, as the library writes it.
    EXPECT_EQ(save.obscured.GetString("odd \"key\"\n"),
              nlohmann::json::parse(
                  nlohmann::json(odd).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                  .get<std::string>());
}

struct Damage {
    const char* name;
    const char* sql;  // done to the save file behind the game's back
};

void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class ObscuredDamagedRecord : public ObscuredStore, public ::testing::WithParamInterface<Damage> {};

// A damaged or missing record falls back to the one before it, whole: never a default, never one
// value of the damaged record.
TEST_P(ObscuredDamagedRecord, ReadsTheRecordBeforeItWholeAndSealsAgain) {
    SaveTwoRecords();
    RawSqlExec(File(), GetParam().sql);
    {
        SaveFolder save(dir);
        EXPECT_EQ(save.obscured.found(), Found::Previous);
        EXPECT_EQ(save.obscured.GetInt("plane_price_v3", 100), 400);
        EXPECT_EQ(save.obscured.GetInt("plane_price_v4", 0), 999999);
        EXPECT_EQ(save.obscured.GetString("adsbuyplane", "0"), "638712345678901234");
        ASSERT_EQ(log.Count(spdlog::level::warn), 1);
        EXPECT_EQ(log.Lines().front().text.find("500"), std::string::npos) << "no value is told";
        save.obscured.SetInt("plane_price_v3", 600);
        ASSERT_TRUE(save.prefs->Save());
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.found(), Found::Record);
    EXPECT_EQ(save.obscured.GetInt("plane_price_v3", 100), 600);
    EXPECT_NE(Row("previous")->find("\"plane_price_v3\":400"), std::string::npos) << "the good one stays";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, ObscuredDamagedRecord,
    ::testing::Values(
        Damage{"ValueRaised",
               "UPDATE obscured SET value = replace(value, ':500', ':50000') WHERE key = 'record'"},
        Damage{
            "ValueRemoved",
            "UPDATE obscured SET value = replace(value, '\"plane_price_v3\":500,', '') WHERE key = 'record'"},
        Damage{"RowDeleted", "DELETE FROM obscured WHERE key = 'record'"},
        Damage{"OtherForm", "UPDATE obscured SET value = '3' || substr(value, 2) WHERE key = 'record'"},
        Damage{"OlderForm", "UPDATE obscured SET value = '1' || substr(value, 2) WHERE key = 'record'"},
        Damage{"MacCut",
               "UPDATE obscured SET value = substr(value, 1, 10) || substr(value, 46) WHERE key = 'record'"},
        Damage{"CutShort",
               "UPDATE obscured SET value = substr(value, 1, length(value) - 3) WHERE key = 'record'"},
        Damage{"PlainNumber", "UPDATE obscured SET value = 50000 WHERE key = 'record'"},
        Damage{"Blob", "UPDATE obscured SET value = x'00ff00ff' WHERE key = 'record'"},
        Damage{"Empty", "UPDATE obscured SET value = '' WHERE key = 'record'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two moments, each of coins and preferences together: a price of 400 with 4 places and board
// "one", then 500 with 6 places and board "two".
class ObscuredDamagedMoment : public ObscuredStore, public ::testing::WithParamInterface<Damage> {
  protected:
    void SaveTwoMoments() {
        SaveFolder save(dir);
        save.obscured.SetInt("plane_price_v3", 400);
        save.prefs->SetInt("num_of_places", 4);
        save.prefs->SetString("saved_list_planes", "one");
        save.prefs->SetFloat("ruby", 2.5f);
        ASSERT_TRUE(save.prefs->Save());
        save.obscured.SetInt("plane_price_v3", 500);
        save.prefs->SetInt("num_of_places", 6);
        save.prefs->SetString("saved_list_planes", "two");
        save.prefs->SetString("tutorial", "done");
        ASSERT_TRUE(save.prefs->Save());
    }
    static void ExpectTheFirstMoment(SaveFolder& save) {
        EXPECT_EQ(save.obscured.GetInt("plane_price_v3", 0), 400);
        EXPECT_EQ(save.prefs->GetInt("num_of_places", 0), 4);
        EXPECT_EQ(save.prefs->GetString("saved_list_planes", ""), "one");
        EXPECT_EQ(save.prefs->GetFloat("ruby", 0), 2.5f);
        EXPECT_FALSE(save.prefs->HasKey("tutorial"));
        EXPECT_FALSE(save.prefs->HasKey("added"));
    }
};

// The record or any row of the preferences it covers damaged, deleted or added: coins and
// preferences both go back to the moment before, never the coins of one moment with the board of
// another, never a default.
TEST_P(ObscuredDamagedMoment, GoesBackToTheMomentBeforeWhole) {
    SaveTwoMoments();
    RawSqlExec(File(), GetParam().sql);
    {
        SaveFolder save(dir);
        EXPECT_EQ(save.obscured.found(), Found::Previous);
        ExpectTheFirstMoment(save);
        EXPECT_EQ(log.Count(spdlog::level::warn), 1);
        EXPECT_EQ(log.Count(spdlog::level::err), 0);
        ASSERT_TRUE(save.prefs->Save());
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.found(), Found::Record);
    ExpectTheFirstMoment(save);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, ObscuredDamagedMoment,
    ::testing::Values(
        Damage{"RecordDeleted", "DELETE FROM obscured WHERE key = 'record'"},
        Damage{
            "RecordMacByte",
            "UPDATE obscured SET value = substr(value, 1, 5) || (CASE substr(value, 6, 1) WHEN 'A' THEN 'B' "
            "ELSE 'A' END) || substr(value, 7) WHERE key = 'record'"},
        Damage{"PlacesRaised", "UPDATE prefs SET value = 8 WHERE key = 'num_of_places'"},
        Damage{"PlacesAsText", "UPDATE prefs SET value = '6' WHERE key = 'num_of_places'"},
        Damage{"BoardDeleted", "DELETE FROM prefs WHERE key = 'saved_list_planes'"},
        Damage{"BoardCut", "UPDATE prefs SET value = 'tw' WHERE key = 'saved_list_planes'"},
        Damage{"FlagDeleted", "DELETE FROM prefs WHERE key = 'tutorial'"},
        Damage{"RowAdded", "INSERT INTO prefs VALUES ('added', 1)"},
        Damage{"AllPrefsDeleted", "DELETE FROM prefs"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save written before the record covered the preferences reads whole as it is, and is sealed in
// the new form at the next commit.
TEST_F(ObscuredStore, ReadsARecordOfTheOlderFormThatCoveredNoPreferences) {
    { SaveFolder save(dir); }
    const std::string json = R"({"coin0":7,"plane_price_v3":400})";
    std::string message = "mergelings obscured record";
    message += '\0';
    message += json;
    const std::string record =
        "1:" + engine::crypto::Base64Encode(engine::crypto::HmacSha256(kMacKey, message)) + ":" + json;
    RawSqlExec(File(),
               "CREATE TABLE IF NOT EXISTS obscured (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    RawSqlExec(File(), "INSERT INTO obscured VALUES ('record', '" + record + "')");
    RawSqlExec(File(),
               "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    RawSqlExec(File(), "INSERT INTO prefs VALUES ('obscured.sealed', 1), ('num_of_places', 6)");
    {
        SaveFolder save(dir);
        EXPECT_EQ(save.obscured.found(), Found::Record);
        EXPECT_EQ(save.obscured.GetInt("coin0", 0), 7);
        EXPECT_EQ(save.prefs->GetInt("num_of_places", 0), 6);
        ASSERT_TRUE(save.prefs->Save());
    }
    EXPECT_EQ(Row("record")->substr(0, 2), "2:");
    // Sealed anew, its preferences are covered: a damaged one is found.
    RawSqlExec(File(), "UPDATE prefs SET value = 4 WHERE key = 'num_of_places'");
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.found(), Found::Damaged);
    EXPECT_EQ(log.Count(spdlog::level::err), 1);
}

class ObscuredDamagedBoth : public ObscuredStore, public ::testing::WithParamInterface<Damage> {};

// Neither record checks out: nothing is read, nothing is written over them, and the error says so.
TEST_P(ObscuredDamagedBoth, ReadsNothingAndLeavesTheFileAsItIs) {
    SaveTwoRecords();
    RawSqlExec(File(), GetParam().sql);
    const auto record = Row("record"), previous = Row("previous");
    {
        SaveFolder save(dir);
        EXPECT_EQ(save.obscured.found(), Found::Damaged);
        EXPECT_EQ(save.obscured.GetInt("plane_price_v3", 100), 100);
        EXPECT_FALSE(save.obscured.HasKey("plane_price_v4"));
        EXPECT_EQ(log.Count(spdlog::level::err), 1);
        save.prefs->SetInt("other", 1);
        ASSERT_TRUE(save.prefs->Save());
    }
    EXPECT_EQ(Row("record"), record);
    EXPECT_EQ(Row("previous"), previous);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, ObscuredDamagedBoth,
    ::testing::Values(
        Damage{"BothRaised", "UPDATE obscured SET value = replace(value, ':999999', ':9999999')"},
        Damage{"BothDeleted", "DELETE FROM obscured"},
        Damage{"RecordEmptiedPreviousDeleted",
               "UPDATE obscured SET value = '' WHERE key = 'record'; DELETE FROM obscured WHERE key = "
               "'previous'"},
        Damage{"PrefsAndTheMomentBefore",
               "INSERT INTO prefs VALUES ('added', 1); DELETE FROM obscured WHERE key = 'previous_prefs'"},
        Damage{"OlderFormPutInstead",
               "DELETE FROM obscured; INSERT INTO obscured VALUES ('plane_price_v3', 'i:AAAA:1')"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObscuredStore, RecordsSealedWithAnotherKeyDoNotCheckOut) {
    {
        SaveFolder save(dir, std::vector<std::uint8_t>(32, 0x01));
        save.obscured.SetInt("boss_sp_index", 4);
        ASSERT_TRUE(save.prefs->Save());
    }
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.found(), Found::Damaged);
    EXPECT_EQ(save.obscured.GetInt("boss_sp_index", 0), 0);
}

TEST_F(ObscuredStore, StartingAfreshDropsBothRecords) {
    SaveTwoRecords();
    {
        SaveFolder save(dir);
        save.obscured.StartAfresh();
        EXPECT_FALSE(save.obscured.HasKey("plane_price_v3"));
        save.obscured.SetInt("coins", 5);
        ASSERT_TRUE(save.prefs->Save());
    }
    EXPECT_EQ(Rows(), "record");
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.GetInt("coins", 0), 5);
    EXPECT_FALSE(save.obscured.HasKey("plane_price_v4"));
}

// A save of the older form, one row per value under its own MAC: its values are read and sealed
// into one record at the next commit; one value that does not check out is damage to the whole
// save, never its default.
class ObscuredOlderForm : public ObscuredStore {
  protected:
    void WriteOlderRows(const std::string& extraRow = "") {
        auto older = [](const std::string& key, char type, const std::string& text) {
            std::string message = key;
            message += '\0';
            message += type;
            message += '\0';
            message += text;
            return std::string(1, type) + ":" +
                   engine::crypto::Base64Encode(engine::crypto::HmacSha256(kMacKey, message)) + ":" + text;
        };
        { SaveFolder save(dir); }
        RawSqlExec(
            File(),
            "CREATE TABLE IF NOT EXISTS obscured (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        RawSqlExec(File(), "INSERT INTO obscured VALUES ('boss_hit_c', '" + older("boss_hit_c", 'i', "12") +
                               "'), ('adsbuyplane', '" + older("adsbuyplane", 's', "63871") + "')");
        if (!extraRow.empty())
            RawSqlExec(File(),
                       "INSERT INTO obscured VALUES ('edited', '" + older("edited", 'i', "5") + "1')");
    }
};

TEST_F(ObscuredOlderForm, IsReadAndSealedIntoOneRecord) {
    WriteOlderRows();
    {
        SaveFolder save(dir);
        EXPECT_EQ(save.obscured.found(), Found::Migrated);
        EXPECT_EQ(save.obscured.GetInt("boss_hit_c", 0), 12);
        EXPECT_EQ(save.obscured.GetString("adsbuyplane"), "63871");
        EXPECT_EQ(log.Count(spdlog::level::warn) + log.Count(spdlog::level::err), 0);
        ASSERT_TRUE(save.prefs->Save());
    }
    EXPECT_EQ(Rows(), "record");
    SaveFolder save(dir);
    EXPECT_EQ(save.obscured.found(), Found::Record);
    EXPECT_EQ(save.obscured.GetInt("boss_hit_c", 0), 12);
}

TEST_F(ObscuredOlderForm, WithOneValueEditedIsDamagedAndLeftAsItIs) {
    WriteOlderRows("edited");
    const std::string rows = Rows();
    {
        SaveFolder save(dir);
        EXPECT_EQ(save.obscured.found(), Found::Damaged);
        EXPECT_FALSE(save.obscured.HasKey("boss_hit_c"));
        EXPECT_EQ(save.obscured.GetInt("edited", 7), 7);
        EXPECT_EQ(log.Count(spdlog::level::err), 1);
        save.prefs->SetInt("other", 1);
        ASSERT_TRUE(save.prefs->Save());
    }
    EXPECT_EQ(Rows(), rows);
}

}  // namespace
