#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The one reader of UTF-8 in the game. A malformed sequence (a stray or cut-short byte, an overlong
// form, a surrogate, a code point past U+10FFFF) reads as U+FFFD over its longest valid-looking
// start, at least one byte, and never past the end of the text: so every byte belongs to exactly one
// character, and a text that is not UTF-8 still walks in order to its end.
namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct CodePoint {
    char32_t value = kReplacement;
    std::size_t length = 1;  // bytes taken from the text, 1 to 4
    bool valid = false;      // false when `value` stands in for malformed bytes
};

// The character that starts at byte `at` (< text.size()).
CodePoint Decode(std::string_view text, std::size_t at);

// Where the character ending at byte `at` (> 0) starts, so that stepping back and forth agree.
std::size_t PreviousStart(std::string_view text, std::size_t at);

// How many characters `text` holds.
std::size_t Count(std::string_view text);

// Where the first malformed byte sits; npos when all of `text` is UTF-8.
std::size_t FirstInvalid(std::string_view text);

// `cp` written as UTF-8 at the end of `out` (a surrogate or a value past U+10FFFF as U+FFFD).
void Append(std::string& out, char32_t cp);

}  // namespace engine::utf8
