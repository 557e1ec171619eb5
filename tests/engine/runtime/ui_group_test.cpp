/*
 * Checks how groups on an object and its ancestors act together on the buttons below them, first
 * for opacity and then for pointer input. The fixture stacks two buttons of the same size at the
 * same spot on two canvases, and each click handler adds to its own counter. A tap aimed at the
 * upper button therefore shows by the counters which one received it.
 */
#include <gtest/gtest.h>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A button on a low canvas, and over it a high canvas whose group holds a button of its own in a
// nested group.
class UIGroupTest : public EngineTest {
  protected:
    UIGroupTest() {
        GameObject* low = scene().CreateObject("low");
        low->AddComponent<Canvas>()->sortingOrder = 1;
        beneath = AddButton(low, "beneath");

        GameObject* high = scene().CreateObject("high");
        high->AddComponent<Canvas>()->sortingOrder = 2;
        outer = high->AddComponent<UIGroup>();
        GameObject* card = scene().CreateObject("card", high);
        inner = card->AddComponent<UIGroup>();
        over = AddButton(card, "over");
        beneath->onClick.Connect(beneath, [this] { ++beneathClicks; });
        over->onClick.Connect(over, [this] { ++overClicks; });
    }
    // Each button gets the same local position and size, so the two overlap fully and only the
    // canvases' sortingOrder tells them apart.
    UIButton* AddButton(GameObject* parent, const char* name) {
        GameObject* o = scene().CreateObject(name, parent);
        o->transform.localPosition = {640, 360, 0};
        auto* b = o->AddComponent<UIButton>();
        b->size = {200, 100};
        return b;
    }

    UIButton *beneath = nullptr, *over = nullptr;
    UIGroup *outer = nullptr, *inner = nullptr;
    int beneathClicks = 0, overClicks = 0;
};

TEST_F(UIGroupTest, OpacityMultipliesThroughNestedGroupsAndLeavesOwnColoursAlone) {
    over->color.a = 0.8f;
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    // The two groups give 0.5 * 0.5 = 0.25; had the button's own 0.8 been counted, this would be
    // 0.2.
    EXPECT_FLOAT_EQ(GroupAlpha(over->gameObject()), 0.25f);
    EXPECT_FLOAT_EQ(over->color.a, 0.8f);
    EXPECT_FLOAT_EQ(GroupAlpha(beneath->gameObject()), 1);
    inner->SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_FLOAT_EQ(GroupAlpha(over->gameObject()), 0.5f);
}

TEST_F(UIGroupTest, AGroupThatLetsThePointerThroughSendsPressesToWhatLiesBeneath) {
    testing_support::TapOn(engine, *over);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(beneathClicks, 0);

    // Set on the outer group only: the inner one, nearer to the button, keeps its flag, so this
    // shows that an ancestor's setting reaches through a nested group.
    outer->letsPointerThrough = true;
    EXPECT_FALSE(over->TakesPointer());
    EXPECT_TRUE(over->raycastTarget);  // its own flag stays as built
    testing_support::TapOn(engine, *over);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(beneathClicks, 1);

    outer->letsPointerThrough = false;
    EXPECT_TRUE(over->TakesPointer());
    testing_support::TapOn(engine, *over);
    EXPECT_EQ(overClicks, 2);
}

}  // namespace
