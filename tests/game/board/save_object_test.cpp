/*
 * Checks the saved board's text in both directions. ToJson has to give one exact text, while
 * FromJson accepts other spacing, another member order and unknown members. A text that is no
 * board gives an empty result, and the reason goes into the string the caller may pass along.
 */
#include "game/board/save_object.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::BoxObject;
using game::PlaneObject;
using game::SaveObject;

TEST(SaveObjectTest, AnEmptyBoardIsTheThirtyTwoCharacterDefault) {
    EXPECT_EQ(SaveObject{}.ToJson(), SaveObject::kEmptyText);
    // Counted out: 12 characters for the quoted "listPlanes", 11 for "listBoxes", two pairs of
    // brackets, two colons, one comma and two braces make 32.
    EXPECT_EQ(std::string(SaveObject::kEmptyText).size(), 32u);
    EXPECT_EQ(SaveObject::FromJson(SaveObject::kEmptyText), SaveObject{});
}

TEST(SaveObjectTest, WritesTheMembersInTheirOrderWithoutSpaces) {
    SaveObject save;
    // The values are given by position: monster id, flying, parking index. A box has no flying
    // flag, just id and index.
    save.listPlanes = {{112, true, 4}, {7, false, 0}};
    save.listBoxes = {{6, 1}};
    const std::string text =
        R"({"listPlanes":[{"monsterId":112,"flying":true,"parkingIndex":4},)"
        R"({"monsterId":7,"flying":false,"parkingIndex":0}],"listBoxes":[{"monsterId":6,"parkingIndex":1}]})";
    EXPECT_EQ(save.ToJson(), text);
    EXPECT_EQ(SaveObject::FromJson(text), save);
}

TEST(SaveObjectTest, ReadsAnyMemberOrderAndPassesOverMembersItDoesNotKnow) {
    const auto save = SaveObject::FromJson(
        R"({ "version": 3, "listBoxes": [ {"parkingIndex": 2, "monsterId": 9, "colour": "red"} ],)"
        R"( "listPlanes": [ {"parkingIndex": -1, "flying": false, "monsterId": -2147483648} ] })");
    // An empty result must end the test here, because the next lines look inside it.
    ASSERT_TRUE(save);
    // The lowest 32-bit number and the index -1 both come through: reading checks that a number
    // fits, not that the board has such a monster or place.
    EXPECT_EQ(save->listPlanes, (std::vector<PlaneObject>{{-2147483648, false, -1}}));
    EXPECT_EQ(save->listBoxes, (std::vector<BoxObject>{{9, 2}}));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct NotABoard {
    const char* name;
    const char* text;
    const char* why;  // part of the reason given
};

class SaveObjectDamaged : public ::testing::TestWithParam<NotABoard> {};

TEST_P(SaveObjectDamaged, IsRefusedWithItsReason) {
    std::string why;
    EXPECT_FALSE(SaveObject::FromJson(GetParam().text, &why));
    // Only a part has to match, so the wording around it may change; on a failure the whole reason
    // is printed.
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

// The bad_utf8 text is an ordinary string because a raw one would keep \xff as four characters.
// Its bad byte sits in an unknown member, which shows that even passed-over members must be valid.
// The index 2147483648 is one more than 32 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, SaveObjectDamaged,
    ::testing::Values(
        NotABoard{"empty", "", "not JSON"},
        NotABoard{"cut_short", R"({"listPlanes":[{"monsterId":1,"fly)", "not JSON"},
        NotABoard{"bad_utf8", "{\"listPlanes\":[],\"listBoxes\":[],\"x\":\"\xff\"}", "not JSON"},
        NotABoard{"a_list", "[]", "not a record"}, NotABoard{"a_number", "42", "not a record"},
        NotABoard{"no_boxes", R"({"listPlanes":[]})", "has no \"listBoxes\""},
        NotABoard{"planes_not_a_list", R"({"listPlanes":{},"listBoxes":[]})", "\"listPlanes\" is not a list"},
        NotABoard{"record_not_an_object", R"({"listPlanes":[3],"listBoxes":[]})",
                  "listPlanes[0] is not a record"},
        NotABoard{"id_as_text",
                  R"({"listPlanes":[{"monsterId":"5","flying":false,"parkingIndex":0}],"listBoxes":[]})",
                  "\"monsterId\" is not a 32-bit whole number"},
        NotABoard{"id_with_fraction",
                  R"({"listPlanes":[{"monsterId":5.5,"flying":false,"parkingIndex":0}],"listBoxes":[]})",
                  "\"monsterId\" is not a 32-bit whole number"},
        NotABoard{"index_past_32_bits",
                  R"({"listPlanes":[],"listBoxes":[{"monsterId":6,"parkingIndex":2147483648}]})",
                  "listBoxes[0]'s \"parkingIndex\" is not a 32-bit whole number"},
        NotABoard{"flying_as_number",
                  R"({"listPlanes":[{"monsterId":5,"flying":1,"parkingIndex":0}],"listBoxes":[]})",
                  "\"flying\" is neither true nor false"},
        NotABoard{"missing_index", R"({"listPlanes":[],"listBoxes":[{"monsterId":6}]})",
                  "listBoxes[0] has no \"parkingIndex\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
