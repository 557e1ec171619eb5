#pragma once
#include <optional>
#include <string>
#include <vector>

namespace game {

// One monster of the saved board.
struct PlaneObject {
    int monsterId = 0;
    bool flying = false;  // out on the road when saved: it is sent off again after the restore
    int parkingIndex = 0;
    bool operator==(const PlaneObject&) const = default;
};

// One gift box of the saved board. `monsterId` is the id of the monster inside plus one.
struct BoxObject {
    int monsterId = 0;
    int parkingIndex = 0;
    bool operator==(const BoxObject&) const = default;
};

// The saved board: its monsters and its gift boxes, each in place order. Kept as one compact JSON
// text under kKey, the members in the order of the fields, no white space.
struct SaveObject {
    static constexpr const char* kKey = "saved_list_planes";
    // The text of an empty board, which is also what a fresh install reads.
    static constexpr const char* kEmptyText = R"({"listPlanes":[],"listBoxes":[]})";

    std::vector<PlaneObject> listPlanes;
    std::vector<BoxObject> listBoxes;

    std::string ToJson() const;
    // The record in `text`, or nullopt with the reason in `why` when the text is not a board:
    // it does not parse, or a member the format names is missing or of another type (32-bit whole
    // numbers, and true or false for `flying`). Members it does not name are passed over.
    static std::optional<SaveObject> FromJson(const std::string& text, std::string* why = nullptr);

    bool operator==(const SaveObject&) const = default;
};

}  // namespace game
