#include "engine/runtime/scroll_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/input.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// A view 300 high over ten items of 100, 110 apart (1090 in all), in the middle of a canvas.
class ScrollViewTest : public testing_support::EngineTest {
  protected:
    ScrollViewTest() {
        engine::GameObject* root = scene().CreateObject("Canvas");
        root->AddComponent<engine::Canvas>();
        root->transform.localPosition = {640, 360, 0};
        view = engine::ScrollView::Build(scene(), root, "List", {0, 0}, {400, 300});
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* o = scene().CreateObject("Item" + std::to_string(i), view->content);
            o->transform.localPosition = {0, 50 + 110.0f * static_cast<float>(i), 0};
            o->AddComponent<engine::UIRect>()->size = {380, 100};
            items.push_back(o);
        }
        view->contentHeight = 110 * 9 + 100;
        view->Refresh();
        Frames(1);
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    engine::ScrollView* view = nullptr;
    std::vector<engine::GameObject*> items;
};

using Ints = std::vector<int>;

TEST_F(ScrollViewTest, ShowsOnlyTheItemsWhollyInsideAndStaysWithinTheList) {
    EXPECT_EQ(Shown(), (Ints{0, 1}));  // the third reaches 320, past the view's 300
    view->SetOffset(25);
    EXPECT_EQ(Shown(), (Ints{1, 2}));
    view->SetOffset(-50);
    EXPECT_EQ(view->offset(), 0);
    view->SetOffset(5000);
    EXPECT_EQ(view->offset(), 790);
    EXPECT_EQ(Shown(), (Ints{8, 9}));
    // An item's box on the canvas follows the offset.
    const engine::Rect r = items[9]->GetComponent<engine::UIRect>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.y + r.h, 360 + 150);
}

TEST_F(ScrollViewTest, RevealScrollsTheLeastThatShowsTheItem) {
    view->Reveal(items[4]);  // 440..540: its bottom at the view's bottom
    EXPECT_EQ(view->offset(), 240);
    view->Reveal(items[3]);  // already inside
    EXPECT_EQ(view->offset(), 240);
    view->Reveal(items[1]);  // 110..210: its top at the view's top
    EXPECT_EQ(view->offset(), 110);
}

TEST_F(ScrollViewTest, FollowsADragAndTheWheelOnlyOverIt) {
    auto& in = engine.input();
    in.QueuePointerDown({640, 400});
    Frames(1);
    in.QueuePointerMove({640, 250});
    Frames(1);
    EXPECT_EQ(view->offset(), 150);
    in.QueuePointerMove({640, 100});
    Frames(1);
    EXPECT_EQ(view->offset(), 300);
    in.QueuePointerUp({640, 100});
    Frames(1);

    in.QueueWheel({640, 360}, 1);  // rolled away: back up the list
    Frames(1);
    EXPECT_EQ(view->offset(), 300 - view->wheelStep);
    in.QueueWheel({100, 100}, -3);  // elsewhere on the screen
    Frames(2);
    EXPECT_EQ(view->offset(), 300 - view->wheelStep);
}

TEST_F(ScrollViewTest, TheIndicatorShowsWhichPartOfTheListIsInView) {
    const engine::UIImage& bar = *view->indicator;
    const engine::Rect v = view->CanvasRect();
    auto expectBar = [&](float top, const char* when) {
        const engine::Rect r = bar.CanvasRect();
        EXPECT_NEAR(r.h, 300.0f * 300 / 1090, 0.01) << when;  // the view's share of the list
        EXPECT_NEAR(r.y - v.y, top, 0.01) << when;
        EXPECT_LE(r.x + r.w, v.x + v.w) << when;  // inside the view, at its right edge
        EXPECT_GE(r.x, v.x + v.w - 10) << when;
    };
    ASSERT_TRUE(bar.gameObject()->activeInHierarchy());
    expectBar(0, "at the top");
    view->SetOffset(395);  // half way
    expectBar((300 - 300.0f * 300 / 1090) / 2, "half way");
    view->SetOffset(790);
    expectBar(300 - 300.0f * 300 / 1090, "at the bottom");

    view->contentHeight = 5000;  // a long list's bar keeps a length to see
    view->Refresh();
    EXPECT_EQ(bar.size.y, engine::ScrollView::kIndicatorMinLength);
    view->contentHeight = 250;  // all in view: nothing to show
    view->Refresh();
    EXPECT_FALSE(bar.gameObject()->activeSelf());
}

// A press on an item's button: a tap clicks it; a press that travels farther than the drag
// threshold moves the list instead, and the button does not click, also when the whole gesture
// comes in one frame.
struct GestureCase {
    const char* name;
    std::vector<float> moves;  // the pointer's heights above the press, one frame each
    bool oneFrame;             // every move and the release queued with the press
    int clicks;
    float offset;
};

class ScrollGestureTest : public ScrollViewTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ScrollGestureTest, OnAButton) {
    const GestureCase& c = GetParam();
    auto* button = scene().CreateObject("Buy", items[1])->AddComponent<engine::UIButton>();
    button->size = {120, 60};
    int clicks = 0;
    button->onClick.Connect(nullptr, [&] { ++clicks; });
    const engine::Rect r = button->CanvasRect();
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    auto& in = engine.input();
    in.QueuePointerDown(at);
    if (!c.oneFrame) Frames(1);
    engine::Vec2 last = at;
    for (float up : c.moves) {
        last = at - engine::Vec2{0, up};
        in.QueuePointerMove(last);
        if (!c.oneFrame) Frames(1);
    }
    in.QueuePointerUp(last);
    Frames(1);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(view->offset(), c.offset);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ScrollGestureTest,
                         ::testing::Values(GestureCase{"Tap", {}, false, 1, 0},
                                           GestureCase{"Wobble", {4, -6, 10}, false, 1, 0},
                                           GestureCase{"Drag", {6, 40, 120}, false, 0, 120},
                                           GestureCase{"DragBack", {30, 60, 0}, false, 0, 0},
                                           GestureCase{"Flick", {50, 90}, true, 0, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, AShortListDoesNotMove) {
    view->contentHeight = 200;
    view->SetOffset(100);
    EXPECT_EQ(view->offset(), 0);
    EXPECT_EQ(view->MaxOffset(), 0);
}

}  // namespace
