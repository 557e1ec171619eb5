#include "engine/runtime/utf8.hpp"

namespace engine::utf8 {

CodePoint Decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    int more = 0;
    char32_t cp = 0;
    unsigned low = 0x80, high = 0xBF;  // what the second byte may be: this bounds out overlong
                                       // forms, surrogates and values past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};  // a continuation byte on its own, or a lead that never starts UTF-8
    }
    std::size_t length = 1;
    for (int k = 1; k <= more; ++k, ++length) {
        if (at + length >= text.size()) return {kReplacement, length, false};  // cut short
        const auto b = static_cast<unsigned char>(text[at + length]);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return {kReplacement, length, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length, true};
}

std::size_t PreviousStart(std::string_view text, std::size_t at) {
    // A character is at most 4 bytes; a lead byte is never inside another character, so the start
    // whose character ends right at `at` is the one a walk from the front finds too.
    for (std::size_t back = at < 4 ? at : 4; back > 1; --back)
        if (Decode(text, at - back).length == back) return at - back;
    return at - 1;
}

std::size_t Count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += Decode(text, i).length) ++n;
    return n;
}

std::size_t FirstInvalid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint c = Decode(text, i);
        if (!c.valid) return i;
        i += c.length;
    }
    return std::string_view::npos;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine::utf8
