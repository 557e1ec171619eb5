/*
 * Checks the width a label reports and the font size it shrinks to, against measurers with simple
 * made-up metrics, so that expected values can be worked out by hand. Each test builds an engine
 * around a renderer that supplies such a measurer, and loads a one-label scene to get its label.
 * Styles and texts are then set on the label, and the resulting width or font size is read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/ui.hpp"

namespace {

// Measures as a real font does in the one way that matters here: bold lettering is wider.
struct BoldWiderMeasurer : engine::TextMeasurer {
    // Length and font size are ignored, so the result tells only whether the label put the bold
    // tag into the string it had measured.
    engine::Vec2 Measure(const std::string& text, float) const override {
        return {text.find("<b>") != std::string::npos ? 120.0f : 100.0f, 30};
    }
};

// A renderer that draws nothing and measures with `Measurer`.
template <class Measurer>
struct MeasuringRenderer : engine::RenderBackend {
    void Render(engine::Engine&) override {}
    const engine::TextMeasurer& textMeasurer() const override { return measurer; }
    // Held by value because textMeasurer() hands out a reference to it, which stays valid as long
    // as the renderer does.
    Measurer measurer;
};

struct WidthCase {
    const char* name;
    bool bold;
    float outline;
    float width;
};

class PreferredWidthTest : public ::testing::TestWithParam<WidthCase> {};

// A background sized to the text (the toast's) must hold the text as it is drawn.
TEST_P(PreferredWidthTest, IsTheWidthOfTheTextAsDrawn) {
    engine::Engine e(std::make_unique<MeasuringRenderer<BoldWiderMeasurer>>(), nullptr);
    engine::UIText* text = nullptr;
    e.RegisterScene(0, "Test",
                    [&](engine::Scene& s) { text = s.CreateObject("Text")->AddComponent<engine::UIText>(); });
    // The scene's builder runs here and sets the pointer, which is null until then.
    e.LoadScene(0);
    text->text = "Not enough coins!";
    text->bold = GetParam().bold;
    text->outline = GetParam().outline;
    EXPECT_FLOAT_EQ(text->PreferredWidth(), GetParam().width);
}

// The outline counts on both sides: 120 for the bold text plus 2 * 2 gives 124.
INSTANTIATE_TEST_SUITE_P(Looks, PreferredWidthTest,
                         ::testing::Values(WidthCase{"Plain", false, 0, 100}, WidthCase{"Bold", true, 0, 120},
                                           WidthCase{"BoldOutlined", true, 2, 124}),
                         [](const auto& info) { return std::string(info.param.name); });

// Measures as a real font does where the proportional guess of a fit falls short: whole pixels
// and a fixed margin, so the width does not quite follow the font size.
struct RoundingMeasurer : engine::TextMeasurer {
    // A string of 20 characters at size 30 measures 15 * 20 + 3 = 303. Scaling the size by 200 /
    // 303 gives about 19.8, which rounds up to 20 and measures 203, still too wide for a box of
    // 200. A fit must therefore measure again after its first guess.
    engine::Vec2 Measure(const std::string& text, float fontSize) const override {
        return {std::ceil(fontSize) * 0.5f * static_cast<float>(text.size()) + 3, fontSize};
    }
};

using RoundingRenderer = MeasuringRenderer<RoundingMeasurer>;

struct FitCase {
    const char* name;
    std::string text;
    float outline;
    float smallest;
    float fontSize;  // expected; 0: whatever lies inside the box
};

class ShrinkToFitTest : public ::testing::TestWithParam<FitCase> {
  protected:
    // The scene is loaded in the constructor's body, after the members' initializers have run, so
    // the null given to label cannot overwrite the pointer set by the builder.
    ShrinkToFitTest() {
        e.RegisterScene(0, "Test", [&](engine::Scene& s) {
            label = s.CreateObject("Text")->AddComponent<engine::UIText>();
        });
        e.LoadScene(0);
        label->size = {200, 40};
    }
    engine::Engine e{std::make_unique<RoundingRenderer>(), nullptr};
    engine::UIText* label = nullptr;
};

TEST_P(ShrinkToFitTest, KeepsTheTextOutlineIncludedInsideItsBox) {
    const FitCase& c = GetParam();
    engine::TextStyle style{30, engine::Color::White(), true, c.outline, {0, 0, 0, 1}};
    style.shrinkToFit = true;
    style.smallestFont = c.smallest;
    // The style goes first, since SetText fits the new text by the shrinking flag and smallest
    // size that the style brings.
    label->SetStyle(style);
    label->SetText(c.text);
    if (c.fontSize > 0) {
        EXPECT_FLOAT_EQ(label->fontSize, c.fontSize);
    } else {
        EXPECT_LT(label->fontSize, 30);
        EXPECT_LE(label->PreferredWidth(), label->size.x);
        // Without this lower bound of 160 in a box of 200, a fit that made every long text tiny
        // would pass.
        EXPECT_GT(label->PreferredWidth(), label->size.x * 0.8f) << "shrunk much more than it needs";
    }
    // A short text again has its style's size back.
    label->SetText("12");
    EXPECT_FLOAT_EQ(label->fontSize, 30);
}

// In the last case the floor wins over the box: 41 characters at size 14 measure at least 7 * 41 +
// 3 = 290, so the text stays wider than 200.
INSTANTIATE_TEST_SUITE_P(Cases, ShrinkToFitTest,
                         ::testing::Values(FitCase{"ShortStaysAtItsSize", "1,234", 3, 0, 30},
                                           FitCase{"LongShrinks", "999,999aa/second", 0, 0, 0},
                                           FitCase{"LongWithAThickOutlineShrinks", "999,999aa/second", 6, 0,
                                                   0},
                                           FitCase{"NeverBelowTheSmallest",
                                                   "a very long text that will not fit at all", 2, 14, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextStyleTest, ALabelTakesItWholeAndOnlyAShrinkingLabelFitsOnSetText) {
    engine::Engine e(std::make_unique<RoundingRenderer>(), nullptr);
    engine::UIText* label = nullptr;
    e.RegisterScene(
        0, "Test", [&](engine::Scene& s) { label = s.CreateObject("Text")->AddComponent<engine::UIText>(); });
    e.LoadScene(0);
    label->size = {50, 40};
    const engine::TextStyle style{22,   engine::Color::Rgba8(255, 200, 40), true,
                                  2.5f, engine::Color::Rgba8(45, 40, 80),   engine::TextAlign::Left};
    // The style is const and keeps its 22; the label gets 26 from what Sized returns, with the
    // other fields unchanged.
    label->SetStyle(style.Sized(26));
    EXPECT_EQ(label->fontSize, 26);
    EXPECT_EQ(label->color, style.color);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->outline, 2.5f);
    EXPECT_EQ(label->outlineColor, style.outlineColor);
    EXPECT_EQ(label->align, engine::TextAlign::Left);
    EXPECT_FALSE(label->shrinkToFit);
    // At size 26 these 29 characters measure at least 13 * 29 + 3 = 380 against a box of 50, yet
    // the size holds because shrinkToFit is off. The explicit Fit below shrinks the label
    // regardless of that flag.
    label->SetText("far too long for fifty pixels");
    EXPECT_EQ(label->fontSize, 26);
    label->Fit();
    EXPECT_LT(label->fontSize, 26);
}

}  // namespace
