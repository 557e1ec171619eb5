/*
 * Estimates the size of one line of rich text without a font, adding up widths under whatever size
 * tag is in force.
 */
#include "engine/runtime/render.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/runtime/utf8.hpp"

namespace engine {

Vec2 TextMeasurer::Measure(const std::string& text, float fontSize) const {
    float size = fontSize, width = 0, tallest = fontSize;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (tag.rfind("sprite=", 0) == 0) width += size;
                if (tag.rfind("size=", 0) == 0) {
                    float pct = std::strtof(tag.c_str() + 5, nullptr);
                    // The percentage is of fontSize, not of an enclosing tag: at 20, size=150
                    // gives 30 and so a height of 36. Zero, negative or non-numeric values fall
                    // back to fontSize.
                    size = fontSize * (pct > 0 ? pct / 100 : 1);
                    tallest = std::max(tallest, size);
                }
                if (tag == "/size") size = fontSize;
                i = close + 1;
                continue;
            }
        }
        // One glyph per UTF-8 code point.
        i += utf8::Decode(text, i).length;
        width += size * 0.5f;
    }
    return {width, tallest * 1.2f};
}

}  // namespace engine
