/*
 * Tests the typed layer that turns values into text, encrypts them and hands them to a
 * PreferenceStore. The store, the cipher settings and the encryption switch are static state of
 * CPlayerPrefs, so they are installed before use, and the store is detached again before it is
 * destroyed. Many checks go through CPlayerPrefs for the plain value, and some look straight into
 * the store for what was written. The later tests edit a closed SQLite save by hand and then read
 * it through the same layer.
 */
#include "framework/c_player_prefs.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "engine/storage/prefs_store_sqlite.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/raw_sqlite.hpp"
#include "tests/support/temp_dir.hpp"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Small fixed values so that the expected texts below could be worked out with other tools.
PrefsCipherSettings TestSettings() {
    PrefsCipherSettings s;
    s.salt = 12345;
    // Fills the salt with the bytes 1 to 13. Changing anything in these settings changes the
    // derived keys, and the expected cipher texts would no longer match.
    for (std::uint8_t i = 0; i < 13; ++i) s.derivationSalt[i] = static_cast<std::uint8_t>(i + 1);
    s.iterations = 10;
    return s;
}

// CPlayerPrefs gets a plain pointer and the caller keeps the store, so SetStore(nullptr) has to be
// called before the store goes away.
void InstallEncrypted(engine::PreferenceStore* s) {
    CPlayerPrefs::SetStore(s);
    CPlayerPrefs::SetCipherSettings(TestSettings());
    CPlayerPrefs::useRijndael(true);
}

class EncryptedPrefs : public ::testing::Test {
  protected:
    void SetUp() override { InstallEncrypted(store.get()); }
    // Runs while the members are still alive. Without it CPlayerPrefs would keep a pointer to a
    // destroyed store after the test.
    void TearDown() override {
        CPlayerPrefs::useRijndael(false);
        CPlayerPrefs::SetStore(nullptr);
    }

    LogCapture log;
    std::unique_ptr<engine::PreferenceStore> store = engine::MakeMemoryPreferenceStore();
};

// Stored texts worked out independently (MD5, PBKDF2-HMAC-SHA1 and AES-256-CBC of the UTF-16LE
// text, by other tools): stored progress must keep reading the same in every later version.
TEST_F(EncryptedPrefs, StoresTheKnownCipherTextUnderTheKeyUnchanged) {
    // An int is encrypted as its decimal text, so this key and "other" below hold the same plain
    // text, "1234". Nothing random goes in, which is why exact cipher texts can be expected.
    CPlayerPrefs::SetInt("coins", 1234);
    // The last character needs a surrogate pair, so the name has 10 UTF-16 units, or 20 bytes.
    // These are padded to two AES blocks and give 44 Base64 characters, where the 8 bytes of
    // "1234" fill one block and give 24.
    CPlayerPrefs::SetString("name", "Mergel\xc3\xa4 \xf0\x9f\x90\x89");
    CPlayerPrefs::SetString("other", "1234");
    EXPECT_EQ(store->GetString("coins"), "u8Ung8AS8EL9qvzGMAi95A==");
    EXPECT_EQ(store->GetString("name"), "feFVsArcm8MK8inXbaPN1/1KvyEUgkdhQJZ8A1OUusQ=");
    // Equal texts under different keys differ: each key has its own password.
    EXPECT_EQ(store->GetString("other"), "guSVrgw71PIknabqWUkEkA==");
    EXPECT_EQ(CPlayerPrefs::GetString("name"), "Mergel\xc3\xa4 \xf0\x9f\x90\x89");
}

TEST_F(EncryptedPrefs, EveryTypeReadsBackWhatWasStored) {
    CPlayerPrefs::SetInt("min", INT_MIN);
    CPlayerPrefs::SetInt("max", INT_MAX);
    CPlayerPrefs::SetLong("long", LLONG_MIN);
    CPlayerPrefs::SetBool("flag", true);
    CPlayerPrefs::SetFloat("ruby", 12.75f);
    CPlayerPrefs::SetString("empty", "");
    CPlayerPrefs::SetString("board", R"({"planes":[{"id":3}]})");
    EXPECT_EQ(CPlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(CPlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(CPlayerPrefs::GetLong("long"), LLONG_MIN);
    EXPECT_TRUE(CPlayerPrefs::GetBool("flag", false));
    EXPECT_EQ(CPlayerPrefs::GetFloat("ruby"), 12.75f);
    // A stored empty text is a value: it comes back as "" and not as the default "d".
    EXPECT_EQ(CPlayerPrefs::GetString("empty", "d"), "");
    EXPECT_EQ(CPlayerPrefs::GetString("board"), R"({"planes":[{"id":3}]})");
    // A value that had to be replaced by a default would have left a warning, so the values above
    // were really decrypted.
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
}

TEST_F(EncryptedPrefs, TextThatIsNoUtf8IsStoredWithReplacementCharactersAndAWarning) {
    // \xff cannot occur in UTF-8, and the closing \xc3 begins a two-byte character that is cut
    // off. Each becomes U+FFFD, which is ef bf bd in UTF-8, but the whole text causes one warning,
    // not two.
    CPlayerPrefs::SetString("name", "\xff ok \xc3");
    EXPECT_EQ(CPlayerPrefs::GetString("name"), "\xef\xbf\xbd ok \xef\xbf\xbd");
    EXPECT_EQ(log.Count(spdlog::level::warn), 1);
}

TEST_F(EncryptedPrefs, MissingKeysGiveDefaultsAndStoreNothing) {
    EXPECT_EQ(CPlayerPrefs::GetInt("k", 7), 7);
    // Asked after GetInt on the same key, to show that the default was returned without being
    // stored.
    EXPECT_FALSE(CPlayerPrefs::HasKey("k"));
    EXPECT_TRUE(CPlayerPrefs::GetBool("b", true));
    EXPECT_FALSE(CPlayerPrefs::GetBool("b", false));
    EXPECT_EQ(CPlayerPrefs::GetString("s", "d"), "d");
    EXPECT_EQ(CPlayerPrefs::GetLong("l", -3), -3);
}

TEST_F(EncryptedPrefs, BoolIsTrueOnlyForOne) {
    CPlayerPrefs::SetInt("two", 2);
    CPlayerPrefs::SetBool("no", false);
    // The default here is true, so false shows that 2 was read and judged as "not one" and not
    // treated as damage.
    EXPECT_FALSE(CPlayerPrefs::GetBool("two", true));
    EXPECT_FALSE(CPlayerPrefs::GetBool("no", true));
}

TEST_F(EncryptedPrefs, FloatsKeepSevenSignificantDigitsAndSoDoTheirDefaults) {
    CPlayerPrefs::SetFloat("f", 1234567.89f);
    // As a float the value is 1234567.875, and rounding that to seven digits gives 1234568.
    EXPECT_EQ(CPlayerPrefs::GetFloat("f"), 1234568.0f);
    CPlayerPrefs::SetFloat("big", 3.0e12f);
    EXPECT_EQ(CPlayerPrefs::GetFloat("big"), 3.0e12f);
    // The default is rounded in the same way, so an absent key and a key holding this number read
    // alike.
    EXPECT_EQ(CPlayerPrefs::GetFloat("absent", 0.123456789f), 0.1234568f);
}

TEST_F(EncryptedPrefs, DoublesAreStoredAsPlainExactText) {
    const double t = 1767225600.123;
    CPlayerPrefs::SetDouble("offline_earning_time", t);
    // Encryption is on, yet the text is readable. It also keeps all digits: rounded to seven like
    // a float, the value would have become 1767226000.
    EXPECT_EQ(store->GetString("offline_earning_time"), "1767225600.123");
    EXPECT_EQ(CPlayerPrefs::GetDouble("offline_earning_time"), t);
    EXPECT_EQ(CPlayerPrefs::StringToDouble(CPlayerPrefs::DoubleToString(0.1)), 0.1);
    EXPECT_EQ(CPlayerPrefs::DoubleToString(-2.5e-300), "-2.5e-300");
    EXPECT_EQ(CPlayerPrefs::StringToDouble(""), 0.0);
    store->SetString("empty_time", "");
    // Empty text counts as the number zero, so a stored empty text gives 0.0, while the absent key
    // below gives the default 9.0.
    EXPECT_EQ(CPlayerPrefs::GetDouble("empty_time", 9.0), 0.0);
    EXPECT_EQ(CPlayerPrefs::GetDouble("absent_time", 9.0), 9.0);
}

TEST_F(EncryptedPrefs, EachKeyIsDerivedOncePerRun) {
    // The counter goes on across tests, so differences are compared. The names derive_a and
    // derive_b occur in no other test here, so no key derived earlier can change the count.
    const std::size_t before = CPlayerPrefs::DerivationCount();
    CPlayerPrefs::SetInt("derive_a", 1);
    EXPECT_EQ(CPlayerPrefs::DerivationCount(), before + 1);
    for (int i = 0; i < 5; ++i) {
        CPlayerPrefs::SetInt("derive_a", i);
        CPlayerPrefs::GetInt("derive_a");
    }
    // Five more sets and five gets of the same key have not derived it again.
    EXPECT_EQ(CPlayerPrefs::DerivationCount(), before + 1);
    CPlayerPrefs::GetInt("derive_b");  // absent: nothing to decrypt, nothing derived
    EXPECT_EQ(CPlayerPrefs::DerivationCount(), before + 1);
    CPlayerPrefs::SetInt("derive_b", 2);
    EXPECT_EQ(CPlayerPrefs::DerivationCount(), before + 2);
}

TEST_F(EncryptedPrefs, WithEncryptionOffTheEngineValuesAreUsedAsTheyAre) {
    // SetUp turned encryption on; from here the values go to the store in its own types, a bool as
    // the int 1.
    CPlayerPrefs::useRijndael(false);
    CPlayerPrefs::SetInt("level", 4);
    CPlayerPrefs::SetBool("done", true);
    CPlayerPrefs::SetFloat("ruby", 2.5f);
    // 1LL << 40 is too large for an int. It is read back through CPlayerPrefs alone, so the test
    // does not fix the form in which it is stored.
    CPlayerPrefs::SetLong("long", 1LL << 40);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetInt("done"), 1);
    EXPECT_EQ(store->GetFloat("ruby"), 2.5f);
    EXPECT_EQ(CPlayerPrefs::GetLong("long"), 1LL << 40);
    EXPECT_TRUE(CPlayerPrefs::GetBool("done", false));
}

TEST_F(EncryptedPrefs, TheShippedConfigurationIsReadWhenNoneWasGiven) {
    // nullopt takes the test settings away, so the next SetInt has to load the shipped ones by
    // itself.
    CPlayerPrefs::SetCipherSettings(std::nullopt);
    CPlayerPrefs::SetInt("shipped", 5);
    const std::string lazily = store->GetString("shipped");
    const auto shipped = LoadGameConfigFile(DefaultGameConfigPath());
    ASSERT_TRUE(shipped);
    CPlayerPrefs::SetCipherSettings(shipped->prefsCipher);
    CPlayerPrefs::SetInt("shipped", 5);
    // Equal cipher texts show that the settings loaded on demand are those of the default config
    // file.
    EXPECT_EQ(store->GetString("shipped"), lazily);
    CPlayerPrefs::SetCipherSettings(TestSettings());
    EXPECT_NE(CPlayerPrefs::GetInt("shipped", -1), 5);  // other settings cannot read it
}

// Damaged values written straight into the save file: each reads as the caller's default with one
// warning naming the key and never the value, and the game goes on.
struct Damage {
    const char* name;
    // An SQL expression that is put into the UPDATE as it stands: a text needs its own quotes, and
    // a subquery works too.
    const char* sqlValue;               // new value of the "coins" row
    const char* secret;                 // text that must not show up in the log ("" when none)
    std::function<std::string()> read;  // reads "coins" with a default, as text
    const char* expected;
};

void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class DamagedValue : public ::testing::TestWithParam<Damage> {
  protected:
    void TearDown() override {
        CPlayerPrefs::useRijndael(false);
        CPlayerPrefs::SetStore(nullptr);
    }
    TempDir dir;
};

TEST_P(DamagedValue, ReadsAsTheDefaultWithOneWarningAndTheGameGoesOn) {
    {
        auto store = engine::OpenSqlitePreferenceStore(dir.Path());
        InstallEncrypted(store.get());
        CPlayerPrefs::SetInt("coins", 1234);
        CPlayerPrefs::SetString("other", "1234");
        ASSERT_TRUE(CPlayerPrefs::Save());
        // Detached before the scope ends and destroys the store. The file is then closed when the
        // raw UPDATE changes it.
        CPlayerPrefs::SetStore(nullptr);
    }
    const auto file = dir / engine::SqlitePreferenceStore::kFileName;
    testing_support::RawSqlExec(
        file, std::string("UPDATE prefs SET value = ") + GetParam().sqlValue + " WHERE key = 'coins'");
    // Read back from the file because a case may copy another row's cell, so its text is not known
    // beforehand.
    const std::string stored =
        testing_support::RawSqlText(file, "SELECT value FROM prefs WHERE key = 'coins'").value_or("");

    // A new store has to be opened, so that the edited cell is read from the file.
    auto store = engine::OpenSqlitePreferenceStore(dir.Path());
    ASSERT_TRUE(store);
    InstallEncrypted(store.get());
    // Begins after the opening, so the count below covers the warnings of the two reads and
    // nothing earlier.
    LogCapture log;
    EXPECT_EQ(GetParam().read(), GetParam().expected);
    // The second read is on purpose: it must give the default again without adding to the single
    // warning.
    EXPECT_EQ(GetParam().read(), GetParam().expected);
    ASSERT_EQ(log.Count(spdlog::level::warn), 1) << log.Text();
    const std::string warning = log.Lines().front().text;
    EXPECT_NE(warning.find("\"coins\""), std::string::npos) << warning;
    // An empty text is found in any string, so the search would fail for no reason; the same holds
    // for an empty secret below.
    if (!stored.empty()) {
        EXPECT_EQ(warning.find(stored), std::string::npos) << warning;
    }
    // The decrypted text differs from the cell's own, so it has to be searched for separately.
    if (*GetParam().secret != '\0') {
        EXPECT_EQ(warning.find(GetParam().secret), std::string::npos) << warning;
    }

    EXPECT_EQ(CPlayerPrefs::GetString("other"), "1234");  // the rest of the store is fine
    CPlayerPrefs::SetInt("coins", 99);
    // A new value replaces the damaged one in full: 99 comes back and not the default -7.
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", -7), 99);
    EXPECT_TRUE(CPlayerPrefs::Save());
}

// The readers return text, so that results of different types fit one field. Each has its own
// default, here -7, which tells a fallback from a value that was read.
std::string ReadInt() {
    return std::to_string(CPlayerPrefs::GetInt("coins", -7));
}
std::string ReadLong() {
    return std::to_string(CPlayerPrefs::GetLong("coins", -8));
}
std::string ReadBool() {
    // The default is true, so damage taken for "not one" would show up as false.
    return CPlayerPrefs::GetBool("coins", true) ? "true" : "false";
}
std::string ReadFloat() {
    // std::to_string prints six decimals, so the default 0.5 is expected as "0.500000".
    return std::to_string(CPlayerPrefs::GetFloat("coins", 0.5f));
}
std::string ReadString() {
    return CPlayerPrefs::GetString("coins", "dflt");
}

// The cases cover different stages of reading. 'QUJD' is valid Base64 but gives 3 bytes, while
// AES-CBC needs a multiple of 16. Another key's cipher text fails because each key has its own
// password, and the unquoted 1234 is an integer cell where text is expected. The last three
// decrypt to text that does not suit the type asked for: 99999999999, for one, is above INT_MAX,
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    StraightIntoTheFile, DamagedValue,
    ::testing::Values(Damage{"NotBase64", "'%%not base64%%'", "", ReadInt, "-7"},
                      Damage{"Base64OfNoWholeBlock", "'QUJD'", "", ReadLong, "-8"},
                      Damage{"AnotherKeysCipherText", "(SELECT value FROM prefs WHERE key = 'other')", "1234",
                             ReadFloat, "0.500000"},
                      Damage{"EmptyText", "''", "", ReadBool, "true"},
                      Damage{"IntegerCell", "1234", "1234", ReadString, "dflt"},
                      Damage{"OddUtf16ByteCount", "'D0W6JUsG7S47CWze1spgiw=='", "", ReadString, "dflt"},
                      Damage{"UnpairedSurrogate", "'z9fc4qOCMqLtH0em/E8r5Q=='", "", ReadString, "dflt"},
                      Damage{"DecimalForAnInt", "'r6dfX0bs1/zTDk2JiTZ+oQ=='", "12.5", ReadInt, "-7"},
                      Damage{"IntBeyond32Bits", "'tpgG3B53WS9bw5F37fqWkcCOta2lpYHhPNS6d+4+hYA='",
                             "99999999999", ReadInt, "-7"},
                      Damage{"WordForABool", "'jg7jCydau4u90P6Sz2Ch2A=='", "yes", ReadBool, "true"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
