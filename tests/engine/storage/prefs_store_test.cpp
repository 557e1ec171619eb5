/*
 * One set of tests runs twice, once on a store made in memory and once on one opened in a
 * temporary folder. Each StoreMaker carries a factory, which the fixture calls for a new, empty
 * store before every test. The tests then use nothing but the PreferenceStore interface, so a rule
 * added here has to hold for both stores.
 */
#include "engine/storage/prefs_store.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "engine/storage/prefs_store_sqlite.hpp"
#include "tests/support/temp_dir.hpp"

using testing_support::TempDir;

namespace {

// Both stores must behave alike: the memory one stands in for the file one in every unit test.
struct StoreMaker {
    const char* name;
    // Takes the folder so that one signature fits both stores; the memory maker ignores it. A null
    // result is possible, which is why the tests begin by asserting the store.
    std::function<std::unique_ptr<engine::PreferenceStore>(const TempDir&)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the bytes of the struct.
void PrintTo(const StoreMaker& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceStoreContract : public ::testing::TestWithParam<StoreMaker> {
  protected:
    TempDir dir;
    // Must stay below dir: members are initialised in order of declaration, so the maker gets a
    // finished folder, and the store is destroyed before the folder object.
    std::unique_ptr<engine::PreferenceStore> store = GetParam().make(dir);
};

TEST_P(PreferenceStoreContract, MissingKeysAndOtherTypesGiveTheDefault) {
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("none", 7), 7);
    EXPECT_EQ(store->GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("none", "d"), "d");
    store->SetString("text", "12");
    store->SetInt("number", 12);
    // Types are not converted: the text "12" asked for as an int gives -1, and the int 12 asked
    // for as text or float gives "d" and 2.0.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetString("number", "d"), "d");
    EXPECT_EQ(store->GetFloat("number", 2.0f), 2.0f);
    EXPECT_FALSE(store->HasKey("none"));
    EXPECT_TRUE(store->HasKey("text"));
}

TEST_P(PreferenceStoreContract, KeepsExtremesAndOddTextExactly) {
    ASSERT_TRUE(store);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("tiny", 1.17549435e-38f);
    // The length is given because a plain literal would end at the first zero byte. 27 counts the
    // 26 bytes written here and the literal's closing zero, so the text ends in a zero byte as
    // well.
    const std::string odd("zero\0byte \xf0\x9f\x90\x89 'quote\" ;--", 27);
    store->SetString("odd", odd);
    store->SetString("", "empty key");
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(store->GetString("odd"), odd);
    EXPECT_EQ(store->GetString(""), "empty key");
}

TEST_P(PreferenceStoreContract, DeleteOneAndDeleteAll) {
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting an absent key is allowed and leaves the other keys as they were.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("c", 3);  // a set after DeleteAll survives it
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("c"), 3);
    EXPECT_FALSE(store->HasKey("b"));
}

// What the autosave asks before it commits: only a real change since the last save counts.
TEST_P(PreferenceStoreContract, KnowsWhetherAnythingAwaitsASave) {
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->HasUnsavedChanges());
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->SetInt("a", 1);  // the same value again
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->SetFloat("a", 1.0f);  // the same number as another type is a change
    EXPECT_TRUE(store->HasUnsavedChanges());
    ASSERT_TRUE(store->Save());
    // Removing a saved key is a change too, although no value was set.
    store->DeleteKey("a");
    EXPECT_TRUE(store->HasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(StoreMaker{"memory",
                                 [](const TempDir&) { return engine::MakeMemoryPreferenceStore(); }},
                      StoreMaker{"sqlite",
                                 [](const TempDir& d) -> std::unique_ptr<engine::PreferenceStore> {
                                     return engine::OpenSqlitePreferenceStore(d.Path());
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
