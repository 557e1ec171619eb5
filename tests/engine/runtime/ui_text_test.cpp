#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/ui.hpp"

namespace {

// Measures as a real font does in the one way that matters here: bold lettering is wider.
struct BoldWiderMeasurer : engine::TextMeasurer {
    engine::Vec2 Measure(const std::string& text, float) const override {
        return {text.find("<b>") != std::string::npos ? 120.0f : 100.0f, 30};
    }
};

struct MeasuringRenderer : engine::RenderBackend {
    void Render(engine::Engine&) override {}
    const engine::TextMeasurer& textMeasurer() const override { return measurer; }
    BoldWiderMeasurer measurer;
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
    engine::Engine e(std::make_unique<MeasuringRenderer>(), nullptr);
    engine::UIText* text = nullptr;
    e.RegisterScene(0, "Test",
                    [&](engine::Scene& s) { text = s.CreateObject("Text")->AddComponent<engine::UIText>(); });
    e.LoadScene(0);
    text->text = "Not enough coins!";
    text->bold = GetParam().bold;
    text->outline = GetParam().outline;
    EXPECT_FLOAT_EQ(text->PreferredWidth(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Looks, PreferredWidthTest,
                         ::testing::Values(WidthCase{"Plain", false, 0, 100}, WidthCase{"Bold", true, 0, 120},
                                           WidthCase{"BoldOutlined", true, 2, 124}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
