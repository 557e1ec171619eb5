#include "platform/obscured_store_sqlite.hpp"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/runtime/log.hpp"
#include "engine/storage/crypto.hpp"
#include "engine/storage/stored_cell.hpp"

namespace platform {

namespace {

// A sealed record: "2:<Base64 of the MAC>:<JSON object of the values>", integers as JSON numbers
// and texts as JSON strings. Its MAC covers the preference table's text (PrefsText) too, which is
// not stored with it: the table itself is. The leading version lets a form be told apart.
constexpr const char* kRecordForm = "2";
// The older form "1": the same, its MAC over the values alone. Still read, sealed anew as "2".
constexpr const char* kOlderRecordForm = "1";
// What the MAC of a record covers besides its JSON, so that no other MAC of the game fits it.
constexpr std::string_view kRecordDomain = "mergelings obscured record";
constexpr std::string_view kMomentDomain = "mergelings saved moment";
// The older form, one row per value: "<type>:<Base64 of the MAC>:<text>".
constexpr char kSeparator = ':';

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string OlderRecordMac(std::span<const std::uint8_t> key, const std::string& json) {
    std::string message(kRecordDomain);
    message.push_back('\0');
    message.append(json);
    return engine::crypto::Base64Encode(engine::crypto::HmacSha256(key, message));
}

// The MAC of one saved moment: its preference table and its values.
std::string RecordMac(std::span<const std::uint8_t> key, const std::string& prefs, const std::string& json) {
    std::string message(kMomentDomain);
    message.reserve(message.size() + prefs.size() + json.size() + 2);
    message.push_back('\0');
    message.append(prefs);
    message.push_back('\0');
    message.append(json);
    return engine::crypto::Base64Encode(engine::crypto::HmacSha256(key, message));
}

// A preference cell in the text of its table: an integer as a JSON number, a text as a JSON string
// (["b", Base64] when it is not UTF-8), a floating-point number as ["d", its shortest exact text].
nlohmann::json CellJson(const engine::StoredCell& cell) {
    if (const auto* i = std::get_if<std::int64_t>(&cell)) return *i;
    if (const auto* d = std::get_if<double>(&cell)) {
        char buf[40];
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        return nlohmann::json::array({"d", std::string(buf, ec == std::errc() ? ptr : buf)});
    }
    const auto& text = std::get<std::string>(cell);
    try {
        (void)nlohmann::json(text).dump();  // throws on bytes that are not UTF-8
        return text;
    } catch (const nlohmann::json::exception&) {
        return nlohmann::json::array({"b", engine::crypto::Base64Encode(Bytes(text))});
    }
}

std::optional<engine::StoredCell> CellOf(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer() && !j.is_number_unsigned()) return std::int64_t{j.get<std::int64_t>()};
    if (j.is_number_unsigned() &&
        j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(j.get<std::uint64_t>());
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) return std::nullopt;
    const std::string tag = j[0].get<std::string>(), text = j[1].get<std::string>();
    if (tag == "d") {
        double d = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
        return d;
    }
    if (tag == "b") {
        auto bytes = engine::crypto::Base64Decode(text);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    return std::nullopt;
}

// The older form's MAC: over the key, so that a value copied under another key does not check out.
std::string ValueMac(std::span<const std::uint8_t> macKey, const std::string& key, char type,
                     const std::string& text) {
    std::string message;
    message.reserve(key.size() + text.size() + 4);
    message.append(key).push_back('\0');
    message.push_back(type);
    message.push_back('\0');
    message.append(text);
    return engine::crypto::Base64Encode(engine::crypto::HmacSha256(macKey, message));
}

// "<head>:<mac>:<rest>" split at its first two separators; false when it has not that shape.
bool SplitSealed(const std::string& stored, std::string& head, std::string& mac, std::string& rest) {
    const std::size_t first = stored.find(kSeparator);
    if (first == std::string::npos) return false;
    const std::size_t second = stored.find(kSeparator, first + 1);
    if (second == std::string::npos) return false;
    head = stored.substr(0, first);
    mac = stored.substr(first + 1, second - first - 1);
    rest = stored.substr(second + 1);
    return true;
}

}  // namespace

SqliteObscuredStore::SqliteObscuredStore(std::shared_ptr<engine::SqliteSaveFile> file,
                                         std::vector<std::uint8_t> macKey, const std::string& prefsTable)
    : file_(std::move(file)),
      table_(file_->GetTable(kTable)),
      prefsTable_(file_->GetTable(prefsTable)),
      macKey_(std::move(macKey)) {
    if (macKey_.empty()) throw std::invalid_argument("the obscured store needs a MAC key");
    Load();
    file_->SetCommitHooks([this] { BeforeCommit(); },
                          [this] {
                              if (writing_.empty()) return;
                              sealed_ = std::move(writing_);
                              sealedPrefs_ = std::move(writingPrefs_);
                              writing_.clear();
                              writingPrefs_.clear();
                              changed_ = dropOlderRows_ = false;
                          });
}

SqliteObscuredStore::~SqliteObscuredStore() {
    BeforeCommit();  // the file's own closing commit writes it
    file_->SetCommitHooks({}, {});
}

bool SqliteObscuredStore::ReadRecord(const char* row, const std::string& prefs, Values& into,
                                     bool* older) const {
    const engine::StoredCell* cell = table_.Find(row);
    const auto* stored = cell ? std::get_if<std::string>(cell) : nullptr;
    if (stored == nullptr) return false;
    std::string form, mac, json;
    if (!SplitSealed(*stored, form, mac, json)) return false;
    std::string expected;
    if (form == kRecordForm) {
        expected = RecordMac(macKey_, prefs, json);
    } else if (form == kOlderRecordForm) {
        expected = OlderRecordMac(macKey_, json);
    } else {
        return false;
    }
    if (!engine::crypto::EqualDigests(Bytes(mac), Bytes(expected))) return false;
    if (older) *older = form == kOlderRecordForm;
    // The MAC vouches for the text; the shape is checked all the same, so that no value is ever
    // half read.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) return false;
    Values values;
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            values.emplace(key, Value{'s', value.get<std::string>()});
        } else if (value.is_number_integer() && !value.is_number_unsigned() &&
                   value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            values.emplace(key, Value{'i', std::to_string(value.get<std::int64_t>())});
        } else if (value.is_number_unsigned() &&
                   value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())) {
            values.emplace(key, Value{'i', std::to_string(value.get<std::uint64_t>())});
        } else {
            return false;
        }
    }
    into = std::move(values);
    return true;
}

std::string SqliteObscuredStore::PrefsText() const {
    // Every row, in the order of their keys: the same table gives the same text.
    nlohmann::json rows = nlohmann::json::object();
    for (const std::string& key : prefsTable_.Keys()) rows[key] = CellJson(*prefsTable_.Find(key));
    return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool SqliteObscuredStore::RestorePrefs(const std::string& text) {
    const nlohmann::json rows = nlohmann::json::parse(text, nullptr, false);
    if (!rows.is_object()) return false;
    std::vector<std::pair<std::string, engine::StoredCell>> cells;
    for (const auto& [key, value] : rows.items()) {
        auto cell = CellOf(value);
        if (!cell) return false;
        cells.emplace_back(key, std::move(*cell));
    }
    prefsTable_.Clear();
    for (auto& [key, cell] : cells) prefsTable_.Put(key, std::move(cell));
    return true;
}

bool SqliteObscuredStore::ReadOlderValues() {
    // One value that fails its MAC is damage to the whole save, never a default.
    for (const std::string& key : table_.Keys()) {
        const auto* stored = std::get_if<std::string>(table_.Find(key));
        std::string type, mac, text;
        const bool ok =
            stored && SplitSealed(*stored, type, mac, text) && (type == "i" || type == "s") &&
            (type != "i" || ParseInt(text)) &&
            engine::crypto::EqualDigests(Bytes(mac), Bytes(ValueMac(macKey_, key, type[0], text)));
        if (!ok) {
            values_.clear();
            engine::Log().error(
                "obscured store: the value under \"{}\" was changed outside the game; "
                "nothing of the save is read",
                key);
            return false;
        }
        values_.emplace(key, Value{type[0], std::move(text)});
    }
    return true;
}

void SqliteObscuredStore::Load() {
    const bool hasRecord = table_.Contains(kRecordKey), hasPrevious = table_.Contains(kPreviousKey);
    const std::string prefs = PrefsText();
    bool older = false;
    if (ReadRecord(kRecordKey, prefs, values_, &older)) {
        found_ = Found::Record;
        sealedPrefs_ = prefs;
        if (older) {
            // Sealed anew over the preferences too at the next commit; until then it stands as the
            // moment before, in the form that can be gone back to.
            sealed_ = Seal(prefs);
            changed_ = true;
        } else {
            sealed_ = std::get<std::string>(*table_.Find(kRecordKey));
        }
        return;
    }
    // The moment before, whole: its preference table comes back with its values.
    const engine::StoredCell* prefsCell = table_.Find(kPreviousPrefsKey);
    const std::string* before = prefsCell ? std::get_if<std::string>(prefsCell) : nullptr;
    Values values;
    bool read = false;
    if (before && ReadRecord(kPreviousKey, *before, values, &older) && !older) {
        read = RestorePrefs(*before);
        if (read) sealedPrefs_ = *before;
    } else if (ReadRecord(kPreviousKey, prefs, values, &older) && older) {
        read = true;  // an older save's record before covered no preferences: they stay as found
        sealedPrefs_ = prefs;
    }
    if (read) {
        values_ = std::move(values);
        found_ = Found::Previous;
        sealed_ = Seal(sealedPrefs_);
        changed_ = true;  // sealed again at the next commit, with this one as the one before it
        engine::Log().warn("obscured store: the saved record was {}; the moment saved before it is read",
                           hasRecord ? "damaged, or the preferences it covers" : "missing");
        return;
    }
    if (hasRecord || hasPrevious || prefsTable_.Contains(kSealedMarkKey)) {
        found_ = Found::Damaged;
        engine::Log().error("obscured store: both saved records are {}; nothing of them is read",
                            hasRecord || hasPrevious ? "damaged" : "missing");
        return;
    }
    if (!table_.Empty()) {
        if (!ReadOlderValues()) {
            found_ = Found::Damaged;
            return;
        }
        found_ = Found::Migrated;
        changed_ = dropOlderRows_ = true;
    }
}

void SqliteObscuredStore::StartAfresh() {
    found_ = Found::Nothing;
    values_.clear();
    table_.Clear();
    sealed_.clear();
    sealedPrefs_.clear();
    writing_.clear();
    writingPrefs_.clear();
    dropOlderRows_ = false;
    changed_ = true;
}

std::string SqliteObscuredStore::Seal(const std::string& prefs) const {
    // The JSON object of every value, in the order of their keys, written member by member exactly
    // as the JSON library writes the whole object; each member is kept until its value changes.
    std::string json = "{";
    for (const auto& [key, value] : values_) {
        WriteMember(key, value);
        if (json.size() > 1) json.push_back(',');
        json.append(value.member);
    }
    json.push_back('}');
    return std::string(kRecordForm) + kSeparator + RecordMac(macKey_, prefs, json) + kSeparator + json;
}

void SqliteObscuredStore::WriteMember(const std::string& key, const Value& value) {
    // Texts come from the game, but a stray byte must not make the dump throw.
    const auto text = [](const std::string& s) {
        return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (value.keyLength == 0) {
        value.member = text(key) + ':';
        value.keyLength = value.member.size();
    }
    if (value.member.size() > value.keyLength) return;  // written since it last changed
    // An integer as the library writes one: its plain decimal digits.
    value.member += value.type == 'i' ? std::to_string(*ParseInt(value.text)) : text(value.text);
}

void SqliteObscuredStore::BeforeCommit() {
    // Nothing is sealed over a damaged save until the game starts afresh: it is put aside as found.
    if (found_ == Found::Damaged || (!changed_ && !file_->HasUnsavedChanges())) return;
    // The mark is one of the rows the record covers: it is there before they are read.
    if (!prefsTable_.Contains(kSealedMarkKey)) prefsTable_.Put(kSealedMarkKey, std::int64_t{1});
    std::string prefs = PrefsText();
    if (!changed_ && prefs == sealedPrefs_) return;
    writing_ = Seal(prefs);
    writingPrefs_ = std::move(prefs);
    if (dropOlderRows_) table_.Clear();
    if (!sealed_.empty() && sealed_ != writing_) {
        table_.Put(kPreviousKey, sealed_);
        table_.Put(kPreviousPrefsKey, sealedPrefs_);
    }
    table_.Put(kRecordKey, writing_);
}

void SqliteObscuredStore::Set(const std::string& key, char type, std::string text) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, Value{type, std::move(text)});
    } else {
        Value& value = it->second;
        if (value.type == type && value.text == text) return;  // nothing to seal again
        value.type = type;
        value.text = std::move(text);
        value.member.resize(value.keyLength);  // its key stays as written
    }
    changed_ = true;
}

int SqliteObscuredStore::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != 'i') return defaultValue;
    return *ParseInt(it->second.text);
}

void SqliteObscuredStore::SetInt(const std::string& key, int value) {
    Set(key, 'i', std::to_string(value));
}

std::string SqliteObscuredStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != 's') return defaultValue;
    return it->second.text;
}

void SqliteObscuredStore::SetString(const std::string& key, const std::string& value) {
    Set(key, 's', value);
}

bool SqliteObscuredStore::HasKey(const std::string& key) {
    return values_.contains(key);
}

void SqliteObscuredStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) changed_ = true;
}

}  // namespace platform
