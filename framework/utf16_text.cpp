/*
 * Converts between UTF-8 and UTF-16LE one code point at a time. The two directions treat bad input
 * differently: Utf8ToUtf16Le replaces it and carries on, while Utf16LeToUtf8 gives up on the whole
 * text.
 */
#include "framework/utf16_text.hpp"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Low byte first: 0x20AC is written as AC 20. The unit must fit 16 bits, so callers split larger
// code points beforehand.
void PutUnit(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xff));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// Decodes one code point at text[i], advancing i; malformed or overlong sequences give nullopt
// and skip one byte.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    // The smallest code point that needs this sequence length; a smaller result is overlong. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t least;
    if ((lead & 0xe0) == 0xc0) {
        extra = 1, cp = lead & 0x1f, least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2, cp = lead & 0x0f, least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // A separate index, so a failure leaves `i` just past the lead byte. In E2 82 41 the lead
    // fails at 41, then 82 fails as a stray byte, and 41 still decodes as "A".
    std::size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xc0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3f);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i = j;
    return cp;
}

// Expects a valid code point, as it checks nothing itself. U+20AC takes the three-byte branch and
// becomes E2 82 AC.
void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

}  // namespace

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text, bool* replaced) {
    std::vector<std::uint8_t> out;
    // Enough for any input: no UTF-8 byte, malformed ones included, yields more than two output
    // bytes on average.
    out.reserve(text.size() * 2);
    if (replaced) *replaced = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = kReplacement;
        if (auto decoded = NextCodePoint(text, i)) {
            cp = *decoded;
        } else if (replaced) {
            *replaced = true;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose top ten bits (0x3D) and low ten bits (0x200) give the
            // pair D83D DE00.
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
        // A low surrogate here has no high one before it, since a valid pair is consumed whole
        // below.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char32_t low = bytes[i + 2] | (char32_t{bytes[i + 3]} << 8);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low surrogate; the loop's own step then passes the high one.
            i += 2;
        }
        PutUtf8(out, unit);
    }
    return out;
}
