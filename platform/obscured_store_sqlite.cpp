#include "platform/obscured_store_sqlite.hpp"

#include <charconv>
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

// Stored form: "<type>:<Base64 of the MAC>:<text>", the type being 'i' (32-bit integer) or 's'.
constexpr char kSeparator = ':';

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

SqliteObscuredStore::SqliteObscuredStore(std::shared_ptr<engine::SqliteSaveFile> file,
                                         std::vector<std::uint8_t> macKey)
    : file_(std::move(file)), table_(file_->GetTable(kTable)), macKey_(std::move(macKey)) {
    if (macKey_.empty()) throw std::invalid_argument("the obscured store needs a MAC key");
}

std::string SqliteObscuredStore::Mac(const std::string& key, char type, const std::string& text) const {
    // The key is part of the message, so a value copied under another key does not check out.
    std::string message;
    message.reserve(key.size() + text.size() + 4);
    message.append(key).push_back('\0');
    message.push_back(type);
    message.push_back('\0');
    message.append(text);
    return engine::crypto::Base64Encode(engine::crypto::HmacSha256(macKey_, message));
}

const SqliteObscuredStore::Verified* SqliteObscuredStore::Read(const std::string& key) {
    auto it = checked_.find(key);
    if (it == checked_.end()) {
        const engine::StoredCell* cell = table_.Find(key);
        if (cell == nullptr) return nullptr;
        std::optional<Verified> verified;
        if (const auto* stored = std::get_if<std::string>(cell)) {
            const std::size_t first = stored->find(kSeparator);
            const std::size_t second =
                first == std::string::npos ? first : stored->find(kSeparator, first + 1);
            if (first == 1 && second != std::string::npos && ((*stored)[0] == 'i' || (*stored)[0] == 's')) {
                Verified candidate{(*stored)[0], stored->substr(second + 1)};
                const std::string mac = stored->substr(first + 1, second - first - 1);
                const std::string expected = Mac(key, candidate.type, candidate.text);
                const bool intOk = candidate.type != 'i' || ParseInt(candidate.text).has_value();
                if (intOk &&
                    engine::crypto::EqualDigests(
                        std::span(reinterpret_cast<const std::uint8_t*>(mac.data()), mac.size()),
                        std::span(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size()))) {
                    verified = std::move(candidate);
                }
            }
        }
        it = checked_.emplace(key, std::move(verified)).first;
    }
    if (!it->second) {
        if (warned_.insert(key).second) {
            engine::Log().warn(
                "obscured store: the value under \"{}\" was changed outside the game; using the default",
                key);
        }
        return nullptr;
    }
    return &*it->second;
}

void SqliteObscuredStore::Write(const std::string& key, char type, std::string text) {
    // The same value again (the coin groups that did not change) is already stored as it would be,
    // unless its row went meanwhile.
    if (auto it = checked_.find(key); it != checked_.end() && it->second && it->second->type == type &&
                                      it->second->text == text && table_.Contains(key))
        return;
    std::string stored;
    stored.reserve(text.size() + 48);
    stored.push_back(type);
    stored.push_back(kSeparator);
    stored.append(Mac(key, type, text));
    stored.push_back(kSeparator);
    stored.append(text);
    table_.Put(key, std::move(stored));
    checked_.insert_or_assign(key, Verified{type, std::move(text)});
    warned_.erase(key);
}

int SqliteObscuredStore::GetInt(const std::string& key, int defaultValue) {
    const Verified* v = Read(key);
    if (v == nullptr || v->type != 'i') return defaultValue;
    return *ParseInt(v->text);
}

void SqliteObscuredStore::SetInt(const std::string& key, int value) {
    Write(key, 'i', std::to_string(value));
}

std::string SqliteObscuredStore::GetString(const std::string& key, const std::string& defaultValue) {
    const Verified* v = Read(key);
    if (v == nullptr || v->type != 's') return defaultValue;
    return v->text;
}

void SqliteObscuredStore::SetString(const std::string& key, const std::string& value) {
    Write(key, 's', value);
}

bool SqliteObscuredStore::HasKey(const std::string& key) {
    return table_.Contains(key);
}

void SqliteObscuredStore::DeleteKey(const std::string& key) {
    table_.Erase(key);
    checked_.erase(key);
    warned_.erase(key);
}

}  // namespace platform
