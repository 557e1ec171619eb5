#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The encrypted preferences keep their texts as UTF-16 little-endian bytes; the game holds UTF-8.

// Bytes of `text` in UTF-16LE without a byte-order mark. Malformed UTF-8 becomes U+FFFD, and
// `replaced` (when given) tells whether that happened.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text, bool* replaced = nullptr);

// UTF-8 text of UTF-16LE bytes; nullopt for an odd byte count or an unpaired surrogate.
std::optional<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes);
