#include "platform/obscured_store_sqlite.hpp"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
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

// A sealed record: "1:<Base64 of the MAC>:<JSON object of the values>", integers as JSON numbers
// and texts as JSON strings. The leading version lets a later form be told apart.
constexpr const char* kRecordForm = "1";
// What the MAC of a record covers besides its JSON, so that no other MAC of the game fits it.
constexpr std::string_view kRecordDomain = "mergelings obscured record";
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

std::string RecordMac(std::span<const std::uint8_t> key, const std::string& json) {
    std::string message(kRecordDomain);
    message.push_back('\0');
    message.append(json);
    return engine::crypto::Base64Encode(engine::crypto::HmacSha256(key, message));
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
                              writing_.clear();
                              changed_ = dropOlderRows_ = false;
                          });
}

SqliteObscuredStore::~SqliteObscuredStore() {
    BeforeCommit();  // the file's own closing commit writes it
    file_->SetCommitHooks({}, {});
}

bool SqliteObscuredStore::ReadRecord(const char* row, Values& into) const {
    const engine::StoredCell* cell = table_.Find(row);
    const auto* stored = cell ? std::get_if<std::string>(cell) : nullptr;
    if (stored == nullptr) return false;
    std::string form, mac, json;
    if (!SplitSealed(*stored, form, mac, json) || form != kRecordForm) return false;
    const std::string expected = RecordMac(macKey_, json);
    if (!engine::crypto::EqualDigests(Bytes(mac), Bytes(expected))) return false;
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

void SqliteObscuredStore::ReadOlderValues() {
    // As that form was read: a value that fails its MAC reads as the caller's default.
    for (const std::string& key : table_.Keys()) {
        const auto* stored = std::get_if<std::string>(table_.Find(key));
        std::string type, mac, text;
        const bool ok =
            stored && SplitSealed(*stored, type, mac, text) && (type == "i" || type == "s") &&
            (type != "i" || ParseInt(text)) &&
            engine::crypto::EqualDigests(Bytes(mac), Bytes(ValueMac(macKey_, key, type[0], text)));
        if (ok) {
            values_.emplace(key, Value{type[0], std::move(text)});
        } else {
            engine::Log().warn(
                "obscured store: the value under \"{}\" was changed outside the game; using the default",
                key);
        }
    }
}

void SqliteObscuredStore::Load() {
    const bool hasRecord = table_.Contains(kRecordKey), hasPrevious = table_.Contains(kPreviousKey);
    if (ReadRecord(kRecordKey, values_)) {
        found_ = Found::Record;
        sealed_ = std::get<std::string>(*table_.Find(kRecordKey));
        return;
    }
    if (ReadRecord(kPreviousKey, values_)) {
        found_ = Found::Previous;
        sealed_ = std::get<std::string>(*table_.Find(kPreviousKey));
        changed_ = true;  // sealed again at the next commit, with this one as the one before it
        engine::Log().warn("obscured store: the saved record was {}; the one saved before it is read",
                           hasRecord ? "damaged" : "missing");
        return;
    }
    if (hasRecord || hasPrevious || prefsTable_.Contains(kSealedMarkKey)) {
        found_ = Found::Damaged;
        engine::Log().error("obscured store: both saved records are {}; nothing of them is read",
                            hasRecord || hasPrevious ? "damaged" : "missing");
        return;
    }
    if (!table_.Empty()) {
        found_ = Found::Migrated;
        ReadOlderValues();
        changed_ = dropOlderRows_ = true;
    }
}

void SqliteObscuredStore::StartAfresh() {
    values_.clear();
    table_.Clear();
    sealed_.clear();
    writing_.clear();
    dropOlderRows_ = false;
    changed_ = true;
}

std::string SqliteObscuredStore::Seal() const {
    // The JSON object of every value, in the order of their keys, written member by member exactly
    // as the JSON library writes the whole object; each member is kept until its value changes.
    std::string json = "{";
    for (const auto& [key, value] : values_) {
        WriteMember(key, value);
        if (json.size() > 1) json.push_back(',');
        json.append(value.member);
    }
    json.push_back('}');
    return std::string(kRecordForm) + kSeparator + RecordMac(macKey_, json) + kSeparator + json;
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
    if (changed_) {
        writing_ = Seal();
        if (dropOlderRows_) table_.Clear();
        if (!sealed_.empty() && sealed_ != writing_) table_.Put(kPreviousKey, sealed_);
        table_.Put(kRecordKey, writing_);
    }
    if (table_.Contains(kRecordKey) && !prefsTable_.Contains(kSealedMarkKey))
        prefsTable_.Put(kSealedMarkKey, std::int64_t{1});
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
