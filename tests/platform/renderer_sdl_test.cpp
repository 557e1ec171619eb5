/*
 * Builds small scenes, renders them into an offscreen window and checks single pixels or counts of
 * matching pixels in the picture read back. A test adds objects through the helpers, may change
 * the components they return, and calls Draw; what is changed afterwards shows only in the next
 * Draw. The engine, scene, window and renderer belong to the fixture and are shared by the helpers
 * and the test body. Expected values come from arithmetic on a 1280 x 720 logical screen, so
 * positions, sizes and the probed pixels have to be changed together.
 */
#include "platform/renderer_sdl.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/paint/image.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "platform/window_sdl.hpp"
#include "tests/platform/offscreen_sdl_fixture.hpp"

using engine::Color;
using engine::Vec3;
using testing_support::OffscreenTest;

namespace {

// Each channel is fully on or off, so a wrong layer or a missing tint shows up as a large
// difference in some channel.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

class RendererTest : public OffscreenTest {
  protected:
    // Returns the component so that a test can still flip, scale, tint or disable it before
    // drawing. The order of the calls matters too: it is the creation order that decides ties.
    engine::SpriteRenderer* AddSprite(std::shared_ptr<const engine::Sprite> sprite, Vec3 at, int order = 0) {
        auto* o = scene().CreateObject("Sprite");
        o->transform.localPosition = at;
        auto* sr = o->AddComponent<engine::SpriteRenderer>();
        sr->sprite = std::move(sprite);
        sr->sortingOrder = order;
        return sr;
    }
    // Canvas positions are logical pixels from the top left with y pointing down, unlike world
    // positions. The position is the box's centre: at 640 with a width of 200 it covers x 540 to
    // 740.
    engine::UIImage* AddBox(engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size, Color c) {
        auto* o = scene().CreateObject("Box", parent);
        o->transform.localPosition = {at.x, at.y, 0};
        auto* img = o->AddComponent<engine::UIImage>();
        img->size = size;
        img->color = c;
        return img;
    }
    // A sprite of two halves side by side: left red, right blue; 2 x 1 world units.
    static std::shared_ptr<const engine::Sprite> Halves() {
        // 128 x 64 pixels at 64 pixels per unit make 2 x 1 units, which at 80 logical pixels per
        // unit is 160 x 80 on the screen. Drawn at the origin it covers x 560 to 720 and y 320 to
        // 400, with the colours meeting at x = 640.
        engine::Image img(128, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                auto* p = img.pixel(x, y);
                p[0] = x < 64 ? 255 : 0, p[1] = 0, p[2] = x < 64 ? 0 : 255, p[3] = 255;
            }
        auto s = std::make_shared<engine::Sprite>();
        s->image = std::make_shared<const engine::Image>(std::move(img));
        s->pixelsPerUnit = 64;
        return s;
    }
};

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores and must differ from the other cases.
struct OrderCase {
    const char* name;
    int first, second;  // sorting orders, in creation order
    bool secondOnTop;
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second base.
class SortingTest : public RendererTest, public ::testing::WithParamInterface<OrderCase> {};

// Higher sorting orders draw on top; on a tie the object made later does.
TEST_P(SortingTest, HigherOrderThenLaterObjectDrawsOnTop) {
    const OrderCase& c = GetParam();
    AddSprite(Solid(kRed), {0, 0, 0}, c.first);
    AddSprite(Solid(kBlue), {0, 0, 0}, c.second);
    auto img = Draw();
    // Both squares cover the same place, so the centre pixel shows just the one drawn last.
    EXPECT_TRUE(Near(At(img, 640, 360), c.secondOnTop ? Rgb{0, 0, 255} : Rgb{255, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SortingTest,
                         ::testing::Values(OrderCase{"first_higher", 2, 1, false},
                                           OrderCase{"second_higher", -1, 3, true},
                                           OrderCase{"tie", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One world unit is 80 logical pixels, the origin is the screen's centre and y points up.
TEST_F(RendererTest, CameraPutsWorldUnitsOnTheLogicalScreen) {
    // The centre lands at x = 640 + 2 * 80 = 800 and y = 360 - 1 * 80 = 280. The square reaches 40
    // pixels each way, so 37 is inside it and 44 outside.
    AddSprite(Solid(kGreen), {2, 1, 0});  // 1 x 1 unit
    // The centre lands at 640 - 240 = 400 and 360 + 160 = 520. Doubled in size it reaches 80
    // pixels each way, so 76 is inside and 84 outside.
    auto* big = AddSprite(Solid(kRed), {-3, -2, 0});
    big->transform().localScale = {2, 2, 1};
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 800, 280), {0, 255, 0}));
    EXPECT_TRUE(Near(At(img, 800 + 37, 280 - 37), {0, 255, 0}));
    EXPECT_TRUE(Near(At(img, 800 + 44, 280), {0, 0, 0}));
    EXPECT_TRUE(Near(At(img, 400 - 76, 520 + 76), {255, 0, 0}));  // scale 2: 160 pixels wide
    EXPECT_TRUE(Near(At(img, 400 - 84, 520), {0, 0, 0}));
    EXPECT_EQ(renderer->stats().sprites, 2);
}

struct TurnCase {
    const char* name;
    bool flipX;
    float scaleX;
    float rotation;
    int x, y;  // where to look
    bool red;  // the left half, or the right (blue)
};

class TurnTest : public RendererTest, public ::testing::WithParamInterface<TurnCase> {};

// The pivot stays at the centre of the screen, (640, 360), and each case looks 40 pixels away from
// it, halfway into one of the halves.
TEST_P(TurnTest, FlipsAndTurnsAboutThePivot) {
    const TurnCase& c = GetParam();
    auto* sr = AddSprite(Halves(), {0, 0, 0});
    sr->flipX = c.flipX;
    sr->transform().localScale = {c.scaleX, 1, 1};
    // Degrees, counter-clockwise: at 90 the left end, one unit left of the pivot, moves to one
    // unit below it, so red is found at y = 400 and blue at y = 320.
    sr->transform().localRotation = c.rotation;
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, c.x, c.y), c.red ? Rgb{255, 0, 0} : Rgb{0, 0, 255}));
}

// A flip and a negative scale each mirror the picture, so together they cancel out and red is on
// the left again.
INSTANTIATE_TEST_SUITE_P(Cases, TurnTest,
                         ::testing::Values(TurnCase{"plain", false, 1, 0, 600, 360, true},
                                           TurnCase{"flip_x", true, 1, 0, 600, 360, false},
                                           TurnCase{"negative_scale", false, -1, 0, 600, 360, false},
                                           TurnCase{"flip_and_negative_scale", true, -1, 0, 600, 360, true},
                                           // Counter-clockwise: the left half ends up below the centre.
                                           TurnCase{"quarter_turn", false, 1, 90, 640, 400, true},
                                           TurnCase{"quarter_turn_top", false, 1, 90, 640, 320, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, ColourTintsAndAlphaBlends) {
    // Over the black background half opacity halves the tint: red 1 * 0.5 gives 128, green 0.5 *
    // 0.5 gives 64, blue stays 0.
    AddSprite(Solid(kWhite), {0, 0, 0})->color = {1, 0.5f, 0, 0.5f};
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 640, 360), {128, 64, 0}));
}

TEST_F(RendererTest, HiddenSpritesDoNotDraw) {
    auto* parent = scene().CreateObject("Parent");
    // The sprite itself stays active and enabled; only its parent is switched off, which has to
    // hide the child as well.
    AddSprite(Solid(kRed), {0, 0, 0})->gameObject()->SetParent(parent);
    parent->SetActive(false);
    AddSprite(Solid(kRed), {2, 0, 0})->SetEnabled(false);
    AddSprite(Solid(kRed), {-2, 0, 0})->color.a = 0;
    auto img = Draw();
    // The three sprites stand at x = 0, 2 and -2 units, which are the columns 640, 800 and 480.
    for (int x : {480, 640, 800}) EXPECT_TRUE(Near(At(img, x, 360), {0, 0, 0})) << x;
    // A sprite with zero alpha would leave the pixels black even if it were drawn, so the count is
    // what proves that it is skipped.
    EXPECT_EQ(renderer->stats().sprites, 0);
}

TEST_F(RendererTest, CanvasesDrawOverTheWorldByTheirOrder) {
    // The sprite's sorting order is far above both canvas orders, which shows that the two are not
    // compared with each other.
    AddSprite(Solid(kGreen), {0, 0, 0}, 1000);
    // The canvas with the higher order is made first, so creation order alone would put the blue
    // box on top and fail the test.
    AddBox(Canvas(5), {640, 360}, {100, 100}, kRed);
    AddBox(Canvas(1), {640, 360}, {200, 200}, kBlue);
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 640, 360), {255, 0, 0}));
    // 80 pixels from the centre is beyond the red box, which reaches 50, but within the blue one,
    // which reaches 100.
    EXPECT_TRUE(Near(At(img, 640 + 80, 360), {0, 0, 255}));
}

TEST_F(RendererTest, AGroupsOpacityMultipliesThroughEverythingInIt) {
    engine::GameObject* c = Canvas();
    auto* outer = c->AddComponent<engine::UIGroup>();
    AddBox(c, {400, 360}, {100, 100}, kRed);
    engine::UIImage* inner = AddBox(c, {800, 360}, {100, 100}, {1, 0, 0, 0.5f});
    // This group sits on the box's own object and still fades it. The box's alpha, this group and
    // the outer one multiply to 0.5 * 0.5 * 0.5 = 0.125, and 255 * 0.125 is about 32.
    inner->gameObject()->AddComponent<engine::UIGroup>()->alpha = 0.5f;
    outer->alpha = 0.5f;
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 400, 360), {128, 0, 0}));
    EXPECT_TRUE(Near(At(img, 800, 360), {32, 0, 0}));
    outer->alpha = 0;  // faded out: nothing of it draws
    img = Draw();
    EXPECT_TRUE(Near(At(img, 400, 360), {0, 0, 0}));
    EXPECT_TRUE(Near(At(img, 800, 360), {0, 0, 0}));
}

TEST_F(RendererTest, PressedButtonShrinksAndDarkensDisabledOneIsGrey) {
    engine::GameObject* c = Canvas();
    auto* o = scene().CreateObject("Button", c);
    o->transform.localPosition = {400, 360, 0};
    auto* b = o->AddComponent<engine::UIButton>();
    b->sprite = Solid(kRed);
    b->size = {100, 100};
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 400, 360), {255, 0, 0}));
    // The button reaches 50 pixels from its centre, so 48 is just inside at full size; once the
    // pressed button has shrunk, the same pixel is background.
    EXPECT_TRUE(Near(At(img, 400 + 48, 360), {255, 0, 0}));

    // The press is only queued here. Draw runs the frame that takes it in, which is why pressed()
    // is asked afterwards.
    engine->input().QueuePointerDown({400, 360});
    img = Draw();
    ASSERT_TRUE(b->pressed());
    // A range rather than one value: the press must darken the red visibly without turning it
    // nearly black, and the exact shade may be tuned.
    EXPECT_LT(At(img, 400, 360).r, 230);
    EXPECT_GT(At(img, 400, 360).r, 150);
    EXPECT_TRUE(Near(At(img, 400 + 48, 360), {0, 0, 0}));
    // Released before the button is disabled, so that the next picture shows the disabled look
    // with no press still held.
    engine->input().QueuePointerUp({400, 360});

    b->interactable = false;
    img = Draw();
    const Rgb grey = At(img, 400, 360);
    // The sprite is pure red, so equal channels mean that its colour was really taken out and not
    // just dimmed; the last check rules out black, which has equal channels too.
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_GT(grey.r, 40);
}

TEST_F(RendererTest, PlainBoxesHaveRoundedCorners) {
    // The box covers x 540 to 740 and y 310 to 410, so the top left curve is centred on (564,
    // 334). Pixel (541, 311) is about 32 away from that, beyond the radius of 24; (560, 330) is
    // about 6 away.
    AddBox(Canvas(), {640, 360}, {200, 100}, kWhite)->cornerRadius = 24;
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 541, 311), {0, 0, 0}));        // the corner itself is cut away
    EXPECT_TRUE(Near(At(img, 541, 360), {255, 255, 255}));  // the middle of the left edge is not
    EXPECT_TRUE(Near(At(img, 640, 312), {255, 255, 255}));
    EXPECT_TRUE(Near(At(img, 560, 330), {255, 255, 255}));  // inside the corner's curve
}

// A nine-sliced picture keeps its edges as they are drawn; a stretched one smears them.
TEST_F(RendererTest, NineSliceKeepsTheBorderSize) {
    engine::Image framed(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A red frame 8 pixels wide around a blue core of 16 x 16.
            const bool edge = x < 8 || y < 8 || x >= 24 || y >= 24;
            auto* p = framed.pixel(x, y);
            p[0] = edge ? 255 : 0, p[1] = 0, p[2] = edge ? 0 : 255, p[3] = 255;
        }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->image = std::make_shared<const engine::Image>(std::move(framed));
    engine::GameObject* c = Canvas();
    auto* sliced = AddBox(c, {640, 200}, {320, 96}, kWhite);
    sliced->sprite = sprite;
    // Both boxes start at x = 480. Sliced, the frame stays 8 pixels wide, so 3 pixels in is red
    // and 24 pixels in is blue. Stretched, 32 pixels become 320 and the frame grows to 80, so 24
    // pixels in is still red.
    sliced->slice = 8;
    auto* stretched = AddBox(c, {640, 500}, {320, 96}, kWhite);
    stretched->sprite = sprite;
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 480 + 3, 200), {255, 0, 0}, 20));
    EXPECT_TRUE(Near(At(img, 480 + 24, 200), {0, 0, 255}, 20));
    EXPECT_TRUE(Near(At(img, 480 + 24, 500), {255, 0, 0}, 20));
}

// A renderer made before its window measures text at once and draws once it has a target.
TEST_F(RendererTest, DrawsNothingUntilItHasATarget) {
    auto* box = AddBox(Canvas(), {640, 360}, {200, 200}, kRed);
    // Hidden for now, so that the fixture's own renderer leaves a black window and any red found
    // later must come from the late renderer.
    box->gameObject()->SetActive(false);
    platform::SdlRenderer late(nullptr);
    EXPECT_GT(late.textMeasurer().Measure("Wide", 30).x, late.textMeasurer().Measure("i", 30).x * 3);
    Draw();  // the fixture's renderer, without the box
    box->gameObject()->SetActive(true);
    // With no target this must be harmless and leave the window as it was; the same call after
    // SetTarget draws the box.
    late.Render(*engine);
    EXPECT_TRUE(Near(At(*window->ReadPixels(), 640, 360), {0, 0, 0}));
    late.SetTarget(window->renderer());
    late.Render(*engine);
    EXPECT_TRUE(Near(At(*window->ReadPixels(), 640, 360), {255, 0, 0}));
}

TEST_F(RendererTest, LetterboxesIntoAnySize) {
    // The fixture has already opened a window of its default size, so that one is closed first.
    // The framework calls TearDown once more after the test, for the window opened here.
    TearDown();
    Open(640, 640);
    AddBox(Canvas(), {640, 360}, {1280, 720}, kRed);
    auto img = Draw();
    const platform::Letterbox box = renderer->letterbox();
    // The scale is the smaller of 640 / 1280 and 640 / 720. The screen is then 360 pixels high,
    // which leaves (640 - 360) / 2 = 140 for each bar.
    EXPECT_FLOAT_EQ(box.scale, 0.5f);
    EXPECT_FLOAT_EQ(box.offsetX, 0);
    EXPECT_FLOAT_EQ(box.offsetY, 140);
    EXPECT_TRUE(Near(At(img, 320, 100), {0, 0, 0}));    // the bar above
    EXPECT_TRUE(Near(At(img, 320, 320), {255, 0, 0}));  // the screen
    EXPECT_TRUE(Near(At(img, 320, 540), {0, 0, 0}));    // the bar below
}

// Counts the pixels of a rectangle that look like `c`, and the leftmost and rightmost of them.
struct Found {
    // The start values lie beyond any real column, so the first match replaces both. With no match
    // they stay as they are, so check the count before using them.
    int count = 0, left = 1 << 30, right = -1;
};
// The rectangle is half-open: column x1 and row y1 are not looked at. Each colour channel must be
// within the tolerance by itself, and alpha is ignored.
Found Find(const engine::Image& img, int x0, int y0, int x1, int y1, OffscreenTest::Rgb want,
           int tolerance = 60) {
    Found f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = img.pixel(x, y);
            if (std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance &&
                std::abs(p[2] - want.b) <= tolerance) {
                ++f.count;
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
            }
        }
    return f;
}

// The box covers x 240 to 1040 and y 320 to 400, so tests that search for ink by pixel depend on
// these numbers.
engine::UIText* AddText(engine::Scene& s, engine::GameObject* canvas, const std::string& text,
                        engine::TextAlign align) {
    auto* o = s.CreateObject("Text", canvas);
    o->transform.localPosition = {640, 360, 0};
    auto* t = o->AddComponent<engine::UIText>();
    t->text = text;
    t->fontSize = 40;
    t->size = {800, 80};
    t->align = align;
    return t;
}

TEST_F(RendererTest, TextShowsItsTagsColoursAndIcons) {
    ASSERT_TRUE(renderer->fontsReady());
    engine->resources().SetImageGenerator([](std::string_view path) -> std::optional<engine::Image> {
        if (path != "Icons/test") return std::nullopt;
        // The image is copied into the result, because the sprite it comes from is a temporary
        // that ends with this statement.
        return *Solid(kGreen)->image;
    });
    // The number in a sprite tag is an index into this list, so with one entry 0 is the only icon
    // that has a picture.
    renderer->SetInlineIcons({"Icons/test"});
    AddText(scene(), Canvas(), "Hi <color=#ff0000>red</color> <sprite=0> <sprite=7>",
            engine::TextAlign::Center);
    auto img = Draw();
    EXPECT_GT(Find(img, 240, 320, 1040, 400, {255, 255, 255}).count, 80);
    EXPECT_GT(Find(img, 240, 320, 1040, 400, {255, 0, 0}).count, 80);
    const Found icon = Find(img, 240, 320, 1040, 400, {0, 255, 0}, 10);
    EXPECT_GT(icon.count, 40 * 40);  // one icon about a font size across; icon 7 has no picture
    EXPECT_EQ(renderer->stats().icons, 1);
}

struct AlignCase {
    const char* name;
    engine::TextAlign align;
    int minLeft, maxLeft, minRight, maxRight;  // where the text's ink may start and end
};

class AlignTest : public RendererTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, TextSitsWhereItsAlignmentSays) {
    const AlignCase& c = GetParam();
    AddText(scene(), Canvas(), "Mergelings", c.align);
    auto img = Draw();
    // The search starts 40 pixels outside the box on either side, so that text running over its
    // edge is caught. The wide tolerance takes in the softened edges of the letters.
    const Found ink = Find(img, 200, 320, 1080, 400, {255, 255, 255}, 100);
    // Stops here when nothing was drawn, since the edges would then hold only their start values.
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, c.minLeft);
    EXPECT_LE(ink.left, c.maxLeft);
    EXPECT_GE(ink.right, c.minRight);
    EXPECT_LE(ink.right, c.maxRight);
}

// The box is 800 pixels wide around x = 640 (240 .. 1040); the word is about 250 pixels long.
INSTANTIATE_TEST_SUITE_P(Cases, AlignTest,
                         ::testing::Values(AlignCase{"left", engine::TextAlign::Left, 240, 250, 400, 560},
                                           AlignCase{"center", engine::TextAlign::Center, 480, 580, 700, 800},
                                           AlignCase{"right", engine::TextAlign::Right, 720, 880, 1025,
                                                     1040}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, OutlinedTextHasARimOfTheOutlineColour) {
    auto* t = AddText(scene(), Canvas(), "O", engine::TextAlign::Center);
    t->fontSize = 80;
    t->outline = 4;
    t->outlineColor = kBlue;
    auto img = Draw();
    // The tight tolerance leaves out pixels where rim and letter blend, such as a pale blue, so
    // both counts need areas of pure colour.
    EXPECT_GT(Find(img, 540, 300, 740, 420, {0, 0, 255}, 40).count, 200);
    EXPECT_GT(Find(img, 540, 300, 740, 420, {255, 255, 255}, 40).count, 200);
}

}  // namespace
