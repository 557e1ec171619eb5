/*
 * Converts text between UTF-8 and UTF-16 little-endian bytes. Encoding goes through any input and
 * flags malformed parts, while decoding is strict and gives up at the first bad unit.
 */
#include "framework/utf16_text.hpp"

#include "engine/runtime/utf8.hpp"

namespace {

void PutUnit(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xff));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text, bool* replaced) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2);
    if (replaced) *replaced = false;
    for (std::size_t i = 0; i < text.size();) {
        const engine::utf8::CodePoint c = engine::utf8::Decode(text, i);
        i += c.length;
        if (!c.valid && replaced) *replaced = true;
        char32_t cp = c.value;
        if (cp >= 0x10000) {
            // Beyond U+FFFF a code point takes two units of ten bits each: U+1F600 leaves 0xF600,
            // which gives 0xD83D and then 0xDE00.
            cp -= 0x10000;
            PutUnit(out, 0xD800 + (cp >> 10));
            PutUnit(out, 0xDC00 + (cp & 0x3ff));
        } else {
            PutUnit(out, cp);
        }
    }
    return out;
}

std::optional<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t unit = bytes[i] | (char32_t{bytes[i + 1]} << 8);
        // A low surrogate is consumed together with its high one below, so one met here has no
        // partner.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char32_t low = bytes[i + 2] | (char32_t{bytes[i + 3]} << 8);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step skips the high one.
            i += 2;
        }
        engine::utf8::Append(out, unit);
    }
    return out;
}
