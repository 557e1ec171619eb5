/*
 * Turns tagged text into styled runs, places the runs in lines and keeps a texture for each piece
 * drawn. ParseRichText splits the text, LayoutRichText measures the runs with fonts from SdlFonts,
 * and SdlTextCache renders them in white so that the drawing code can tint them. Placed runs point
 * back into the parsed lines, which therefore must outlive the layout and stay where they are. The
 * fonts read from file bytes held in memory, so SdlFonts has to outlive each font it hands out.
 */
#include "platform/text_sdl.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "engine/runtime/log.hpp"

namespace platform {
namespace {

// Takes six or eight digits after the '#'; without the last two, alpha is 255. "#ff8000" gives
// 255, 128, 0, 255.
std::optional<engine::Color> ParseHexColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        // Two digits and a terminator, so strtol reads one channel and cannot run on into the
        // next. If it stops before the second digit, the colour is refused.
        char buf[3] = {hex[2 * i], hex[2 * i + 1], 0};
        char* end = nullptr;
        long x = std::strtol(buf, &end, 16);
        if (end != buf + 2) return std::nullopt;
        v[i] = static_cast<int>(x);
    }
    return engine::Color::Rgba8(v[0], v[1], v[2], v[3]);
}

struct Style {
    float size = 1;
    bool bold = false;
    // Unset means the run takes the colour of the widget that draws it.
    std::optional<engine::Color> color;
};

// Opened at the end, so the position is the size. A missing file, a failed size query and a short
// read all give an empty result.
std::vector<unsigned char> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) bytes.clear();
    return bytes;
}

}  // namespace

// Collects plain characters in `pending` and turns them into a run when a tag, a line break or the
// end comes. The result has at least one line, even for empty text. A tag that is unknown or
// malformed stays visible as text.
std::vector<RichLine> ParseRichText(std::string_view text, bool bold) {
    std::vector<RichLine> lines(1);
    std::vector<float> sizes;  // open <size> tags, innermost last
    std::vector<engine::Color> colors;
    int boldDepth = 0;
    std::string pending;
    auto style = [&] {
        // The innermost size replaces the outer ones and is not multiplied: 50% inside 200% is
        // half the base size. Bold counts its open tags instead, since nested ones do not differ.
        Style s;
        s.size = sizes.empty() ? 1.0f : sizes.back();
        s.bold = bold || boldDepth > 0;
        if (!colors.empty()) s.color = colors.back();
        return s;
    };
    // Has to run before a tag changes the style, because the waiting characters belong to the old
    // one. In "ab<b></b>cd" the bold part is empty, so "cd" joins "ab" in a single run.
    auto flush = [&] {
        if (pending.empty()) return;
        Style s = style();
        RichLine& line = lines.back();
        // Neighbours in the same style join, so a line is as few textures as it can be.
        if (!line.empty() && line.back().icon < 0 && line.back().size == s.size &&
            line.back().bold == s.bold && line.back().color == s.color)
            line.back().text += pending;
        else
            line.push_back(RichRun{pending, -1, s.size, s.bold, s.color});
        pending.clear();
    };

    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            flush();
            lines.emplace_back();
            ++i;
            continue;
        }
        if (c == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("sprite=", 0) == 0) {
                    char* end = nullptr;
                    const std::string num(tag.substr(7));
                    long n = std::strtol(num.c_str(), &end, 10);
                    // The whole value must be a number, so "sprite=3x" stays text. Whether the
                    // icon exists is not checked here.
                    if (num.empty() || *end != 0 || n < 0) {
                        known = false;
                    } else {
                        flush();
                        Style s = style();
                        lines.back().push_back(RichRun{"", static_cast<int>(n), s.size, s.bold, s.color});
                    }
                } else if (tag.rfind("size=", 0) == 0 && tag.size() > 6 && tag.back() == '%') {
                    const std::string num(tag.substr(5, tag.size() - 6));
                    char* end = nullptr;
                    float pct = std::strtof(num.c_str(), &end);
                    // Written as !(pct > 0) so that NaN is refused along with zero and negative
                    // sizes.
                    if (*end != 0 || !(pct > 0) || !std::isfinite(pct)) {
                        known = false;
                    } else {
                        flush();
                        sizes.push_back(std::min(pct, 1000.0f) / 100);
                    }
                } else if (tag == "/size") {
                    flush();
                    // A closing tag with nothing open is swallowed without effect; the same goes
                    // for colour and bold.
                    if (!sizes.empty()) sizes.pop_back();
                } else if (tag.rfind("color=", 0) == 0) {
                    auto col = ParseHexColor(tag.substr(6));
                    if (!col) {
                        known = false;
                    } else {
                        flush();
                        colors.push_back(*col);
                    }
                } else if (tag == "/color") {
                    flush();
                    if (!colors.empty()) colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    if (boldDepth > 0) --boldDepth;
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For a refused tag this adds just the '<'; the rest follows as ordinary characters, so a
        // valid tag further on is still found.
        pending += c;
        ++i;
    }
    flush();
    return lines;
}

SdlFonts::SdlFonts(const std::string& regularFile, const std::string& boldFile)
    : regular_(ReadFile(regularFile)), bold_(ReadFile(boldFile)) {
    if (!ok()) {
        engine::Log().error("Cannot read the fonts '{}' and '{}'; texts will not show", regularFile,
                            boldFile);
        return;
    }
    if (TTF_Init() != 0) {
        engine::Log().error("The font library did not start: {}", TTF_GetError());
        // Leaves the regular face empty, the same state as after a file that could not be read.
        regular_.clear();
        return;
    }
    // Remembered so that the destructor calls TTF_Quit only after a successful start.
    ttfStarted_ = true;
}

// Fonts must be closed before the library stops, and while the face bytes they read from still
// exist; members are destroyed after this body, so both hold.
SdlFonts::~SdlFonts() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

// Hands out one font per size, face and outline, still owned by this class. The outline is a
// setting on the font itself, so an outlined font cannot be shared with the plain one.
TTF_Font* SdlFonts::Get(int pixels, bool bold, int outline) {
    if (!ok()) return nullptr;
    pixels = std::clamp(pixels, 1, 1000);
    auto key = std::make_tuple(pixels, bold, outline);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const auto& face = bold ? bold_ : regular_;
    // The memory is not copied, so the face bytes must not change while a font is open. The 1 lets
    // SDL_ttf close the stream together with the font.
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, pixels);
    if (!font)
        engine::Log().error("Cannot open the font at {} pixels: {}", pixels, TTF_GetError());
    else if (outline > 0)
        TTF_SetFontOutline(font, outline);
    // A failure is stored as null too, so the same size is neither tried nor logged again on each
    // frame.
    open_[key] = font;
    return font;
}

// Works in two passes per line: the first sets x and finds the line's height and largest ascent,
// the second sets y, which needs both. Sizes are in pixels after `scale`.
TextLayout LayoutRichText(SdlFonts& fonts, const std::vector<RichLine>& lines, float fontSize, float scale) {
    TextLayout out;
    float top = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const RichLine& line = lines[li];
        const size_t first = out.runs.size();
        float x = 0, ascent = 0, height = 0;
        const int basePx = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
        if (TTF_Font* base = fonts.Get(basePx, false)) {
            // An empty line (or one of icons only) is still one line of the base font high.
            height = static_cast<float>(TTF_FontHeight(base));
            ascent = static_cast<float>(TTF_FontAscent(base));
        } else {
            height = fontSize * scale * 1.2f;
            ascent = fontSize * scale;
        }
        // A line with runs takes its height from them alone, so a line of 50% text is lower than
        // one in the base size.
        if (!line.empty()) height = 0, ascent = 0;
        for (const RichRun& run : line) {
            const int px = std::max(1, static_cast<int>(std::lround(fontSize * run.size * scale)));
            if (run.icon >= 0) {
                // Icons stand a little taller than the text. At 20 pixels the edge is 22 and the
                // gap 2 on each side, so the line moves on by 26.
                const int edge = static_cast<int>(std::lround(px * 1.1f));
                const float gap = std::round(px * 0.08f);
                out.runs.push_back(
                    {&run, x + gap, 0, static_cast<float>(edge), static_cast<float>(edge), edge});
                x += edge + 2 * gap;
                height = std::max(height, static_cast<float>(edge));
                continue;
            }
            TTF_Font* font = fonts.Get(px, run.bold);
            int w = 0, h = 0;
            if (font) {
                TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
                ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(font)));
                height = std::max(height, static_cast<float>(TTF_FontHeight(font)));
            } else {
                // A rough guess without a font: half the size per byte, so characters of several
                // bytes count more than once.
                w = static_cast<int>(px * 0.5f * run.text.size());
                h = static_cast<int>(px * 1.2f);
                height = std::max(height, static_cast<float>(h));
            }
            // Keeps the address of the run in `lines`, not a copy.
            out.runs.push_back({&run, x, 0, static_cast<float>(w), static_cast<float>(h), px});
            x += w;
        }
        // Text sits on one baseline; icons are centred on the line.
        for (size_t r = first; r < out.runs.size(); ++r) {
            PlacedRun& p = out.runs[r];
            if (p.run->icon >= 0) {
                p.y = top + (height - p.h) / 2;
            } else {
                TTF_Font* font = fonts.Get(p.pixels, p.run->bold);
                const float runAscent = font ? static_cast<float>(TTF_FontAscent(font)) : p.h * 0.8f;
                // The run with the largest ascent starts at the top of the line and the others
                // move down by the difference: with ascents of 30 and 15 the smaller one drops by
                // 15.
                p.y = top + std::max(0.0f, ascent - runAscent);
            }
            out.lineOfRun.push_back(static_cast<int>(li));
        }
        out.lineWidths.push_back(x);
        out.lineTops.push_back(top);
        out.width = std::max(out.width, x);
        top += height;
    }
    out.height = top;
    return out;
}

// Measures at scale 1, so the result is in logical units. Only the two numbers leave this method;
// the layout points into the local lines and ends with them.
engine::Vec2 SdlTextMeasurer::Measure(const std::string& richText, float fontSize) const {
    if (!fonts_.ok()) return engine::TextMeasurer::Measure(richText, fontSize);
    auto lines = ParseRichText(richText);
    TextLayout l = LayoutRichText(fonts_, lines, fontSize, 1.0f);
    return {l.width, l.height};
}

// SDL destroys a renderer's textures along with it, so the cache has to go before its renderer
// does.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// The key reads like "24b2|Hi": pixels, face, outline, then the text. Colour is not part of it, as
// one white texture serves every tint. The entry can vanish in EndFrame, so callers should not
// keep it beyond the frame.
const SdlTextCache::Entry& SdlTextCache::Get(const std::string& text, int pixels, bool bold, int outline) {
    if (text.empty()) return none_;
    std::string key;
    key.reserve(text.size() + 16);
    key += std::to_string(pixels);
    key += bold ? 'b' : 'r';
    key += std::to_string(outline);
    key += '|';
    key += text;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* font = fonts_.Get(pixels, bold, outline)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            // The texture gets its own copy of the pixels, so the surface can be freed right after
            // its size is read.
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.w = s->w;
            e.h = s->h;
            SDL_FreeSurface(s);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // A failed rendering is stored as well, with a null texture that callers have to check for. It
    // is not tried again while the entry is in use.
    return entries_.emplace(std::move(key), e).first->second;
}

// Call once per frame, as ages are counted in calls. A text last drawn at 100 passes the check at
// 240, since 100 is not below 60, and goes at 300, where the limit is 120.
void SdlTextCache::EndFrame() {
    ++frame_;
    // Every second, forget what has not been drawn for three seconds.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < frame_ - 180) {
            // Destroyed by hand before the erase, which would otherwise drop the last pointer to
            // the texture.
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
