#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace platform {

// One stretch of a line of rich text in one style, or one inline icon.
struct RichRun {
    std::string text;                    // empty for an icon
    int icon = -1;                       // <sprite=N>
    float size = 1;                      // times the base font size (<size=P%>)
    bool bold = false;                   // <b>
    std::optional<engine::Color> color;  // <color=#rrggbb>; none: the widget's colour
};
using RichLine = std::vector<RichRun>;

// Splits text with the tags the game uses into lines of runs. Lines break at '\n'. A tag we do not
// know, or one that is not closed, stays in the text as it stands, so odd text still shows.
std::vector<RichLine> ParseRichText(std::string_view text, bool bold = false);

// The two DejaVu faces, read once, opened at each pixel size (and outline) that is asked for.
class SdlFonts {
  public:
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    SdlFonts(const std::string& regularFile = kRegular, const std::string& boldFile = kBold);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    bool ok() const { return !regular_.empty() && !bold_.empty(); }
    // Null when the faces could not be read.
    _TTF_Font* Get(int pixels, bool bold, int outline = 0);

  private:
    std::vector<unsigned char> regular_, bold_;
    std::map<std::tuple<int, bool, int>, _TTF_Font*> open_;
    bool ttfStarted_ = false;
};

// A run placed in a laid-out block, in the block's pixels (top-left origin).
struct PlacedRun {
    const RichRun* run;
    float x, y, w, h;
    int pixels;  // font size (text) or edge length (icon) in output pixels
};
struct TextLayout {
    std::vector<PlacedRun> runs;
    std::vector<float> lineWidths;
    std::vector<float> lineTops;
    std::vector<int> lineOfRun;
    float width = 0, height = 0;
};

// Places the runs of `lines` for a base font of `fontSize` logical pixels drawn `scale` times larger.
TextLayout LayoutRichText(SdlFonts& fonts, const std::vector<RichLine>& lines, float fontSize, float scale);

// The widget text measurer with the real font's metrics.
class SdlTextMeasurer final : public engine::TextMeasurer {
  public:
    explicit SdlTextMeasurer(SdlFonts& fonts) : fonts_(fonts) {}
    engine::Vec2 Measure(const std::string& richText, float fontSize) const override;

  private:
    SdlFonts& fonts_;
};

// Rendered text, white on transparent (tinted when drawn), kept while it is in use. Texts that
// change every frame (a running balance) are dropped a few seconds after their last use.
class SdlTextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    // Before the first text is drawn.
    void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Null texture when the text cannot be drawn (no font, empty text).
    const Entry& Get(const std::string& text, int pixels, bool bold, int outline);
    void EndFrame();
    size_t size() const { return entries_.size(); }

  private:
    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    long long frame_ = 0;
    Entry none_;
};

}  // namespace platform
