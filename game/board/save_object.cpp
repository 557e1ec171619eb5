/*
 * Converts the board to compact JSON text and back. Writing simply emits the fields; reading
 * checks that each named member is there and has the right type. The helpers nest, Records over
 * List over Member and Int32, and whichever finds a fault throws NotABoard, which FromJson catches
 * and turns into nullopt and a reason. Ids and place indexes are checked for type and 32-bit range
 * only, so whether they exist in the game is for the user of the record to settle.
 */
#include "game/board/save_object.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// Insertion order is the format's member order.
using Json = nlohmann::ordered_json;

// Reasons for a text that is not a board, carried out of the reading.
struct NotABoard {
    std::string why;
};

const Json& Member(const Json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw NotABoard{where + " has no \"" + name + "\""};
    return *it;
}

int Int32(const Json& object, const char* name, const std::string& where) {
    const Json& v = Member(object, name, where);
    // A number written with a point or an exponent, even 3.0, parses as floating point and is
    // refused.
    if (v.is_number_integer()) {
        // Unsigned values come out of the parser as such; both kinds must fit 32 bits.
        if (v.is_number_unsigned()) {
            // The test comes before the cast: 3000000000 would turn negative in an int, but here
            // it falls through to the throw.
            if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(v.get<std::uint64_t>());
        } else {
            const auto i = v.get<std::int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return static_cast<int>(i);
        }
    }
    throw NotABoard{where + "'s \"" + name + "\" is not a 32-bit whole number"};
}

const Json& List(const Json& root, const char* name) {
    const Json& v = Member(root, name, "the board");
    if (!v.is_array()) throw NotABoard{std::string("\"") + name + "\" is not a list"};
    return v;
}

// Keeps the list's order. The index goes into `where`, so a reason reads like listPlanes[2] has no
// "flying". One bad record throws away the whole list.
template <class Record, class Read>
std::vector<Record> Records(const Json& root, const char* name, Read read) {
    std::vector<Record> out;
    int i = 0;
    for (const Json& item : List(root, name)) {
        const std::string where = std::string(name) + "[" + std::to_string(i++) + "]";
        if (!item.is_object()) throw NotABoard{where + " is not a record"};
        out.push_back(read(item, where));
    }
    return out;
}

}  // namespace

std::string SaveObject::ToJson() const {
    Json root = Json::object();
    // Started as an array on purpose: a default Json is null, and an empty board would then be
    // written as null, which List refuses.
    Json planes = Json::array();
    for (const PlaneObject& p : listPlanes)
        planes.push_back(
            {{"monsterId", p.monsterId}, {"flying", p.flying}, {"parkingIndex", p.parkingIndex}});
    Json boxes = Json::array();
    for (const BoxObject& b : listBoxes)
        boxes.push_back({{"monsterId", b.monsterId}, {"parkingIndex", b.parkingIndex}});
    root["listPlanes"] = std::move(planes);
    root["listBoxes"] = std::move(boxes);
    return root.dump();
}

std::optional<SaveObject> SaveObject::FromJson(const std::string& text, std::string* why) {
    // With exceptions off, broken text gives a discarded value, tested first below.
    const Json root = Json::parse(text, nullptr, false);
    try {
        if (root.is_discarded()) throw NotABoard{"it is not JSON"};
        if (!root.is_object()) throw NotABoard{"it is not a record"};
        SaveObject save;
        save.listPlanes = Records<PlaneObject>(root, "listPlanes", [](const Json& o, const std::string& w) {
            const Json& flying = Member(o, "flying", w);
            if (!flying.is_boolean()) throw NotABoard{w + "'s \"flying\" is neither true nor false"};
            return PlaneObject{Int32(o, "monsterId", w), flying.get<bool>(), Int32(o, "parkingIndex", w)};
        });
        save.listBoxes = Records<BoxObject>(root, "listBoxes", [](const Json& o, const std::string& w) {
            return BoxObject{Int32(o, "monsterId", w), Int32(o, "parkingIndex", w)};
        });
        return save;
    } catch (const NotABoard& e) {
        if (why) *why = e.why;
        return std::nullopt;
    }
}

}  // namespace game
