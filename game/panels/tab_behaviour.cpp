/*
 * Builds a strip of tab buttons over a shared ground and shows one page at a time. Build makes a
 * button and a page for each entry in the list, in the same order, so one index serves both. A
 * click and a call from code both end in SelectTab, which switches the pages and the buttons'
 * looks and then tells the listeners.
 */
#include "game/panels/tab_behaviour.hpp"

#include <algorithm>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr float kTabWidth = 180;
constexpr float kTabSlice = 20;
constexpr engine::Color kPageColour = engine::Color::Rgba8(255, 250, 240, 150);

}  // namespace

std::string TabBehaviour::ButtonName(const std::string& panelName, const PanelTab& tab) {
    // Panel "shop" with tab "0" gives "shop-tab-0".
    return panelName + "-tab-" + tab.name;
}

TabBehaviour* TabBehaviour::Build(engine::Scene& scene, engine::UIRect& area, const std::string& panelName,
                                  const std::vector<PanelTab>& list) {
    auto* self = area.gameObject()->AddComponent<TabBehaviour>();
    auto& res = scene.engine().resources();
    const engine::Vec2 size = area.size;
    const float stripY = -size.y / 2 + kStripHeight / 2;
    const float pageTop = -size.y / 2 + kStripHeight;
    // Tabs shrink when they would not fit: in an area 600 wide, two tabs keep the full 180, while
    // four get 580 / 4 = 145 and take 598 with their gaps of 6. An empty list counts as one, which
    // avoids dividing by zero.
    const float width =
        std::min(kTabWidth, (size.x - 20) / static_cast<float>(std::max<size_t>(1, list.size())));

    // The pages' ground, which the selected tab joins.
    engine::GameObject* ground = scene.CreateObject("TabPages", area.gameObject());
    // The ground's centre lies halfway between the strip's lower edge and the area's bottom.
    ground->transform.localPosition = {0, (pageTop + size.y / 2) / 2, 0};
    auto* plate = ground->AddComponent<engine::UIImage>();
    plate->size = {size.x, size.y / 2 - pageTop};
    plate->color = kPageColour;
    plate->cornerRadius = 18;

    for (size_t i = 0; i < list.size(); ++i) {
        Tab tab;
        // Centres the strip on the area: two tabs 180 wide land at -93 and 93, and a single tab at
        // 0.
        const float x = (static_cast<float>(i) - (static_cast<float>(list.size()) - 1) / 2) * (width + 6);
        engine::GameObject* o =
            scene.CreateObject("Button." + ButtonName(panelName, list[i]), area.gameObject());
        o->transform.localPosition = {x, stripY, 0};
        tab.button = o->AddComponent<engine::UIButton>();
        tab.button->sprite = res.LoadSprite("UI/tab");
        tab.button->size = {width, kStripHeight};
        tab.button->slice = kTabSlice;
        tab.label = w::AddText(scene, o, "Label", list[i].label, {0, -2}, {width - 16, kStripHeight - 8}, 26);
        tab.label->SetStyle(text_styles::kTabIdle);
        // The index is captured by value, because the loop variable is gone by the time of a
        // click.
        tab.button->onClick.Connect(self, [self, index = static_cast<int>(i)] { self->OnTabClick(index); });

        engine::GameObject* page = scene.CreateObject("Page." + list[i].name, ground);
        tab.page = page->AddComponent<engine::UIRect>();
        tab.page->size = {size.x - 2 * kGap, plate->size.y - 2 * kGap};
        self->tabs.push_back(tab);
    }
    // Every page has existed side by side until now; this hides all but the first. With no tabs it
    // does nothing.
    self->SelectTab(0);
    return self;
}

engine::UIRect* TabBehaviour::Page(int index) const {
    // An index without a tab gives nullptr, which ShopDialog checks for before it adds its lists.
    if (index < 0 || index >= static_cast<int>(tabs.size())) return nullptr;
    return tabs[static_cast<size_t>(index)].page;
}

void TabBehaviour::SelectTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return;
    selected = index;
    auto& res = engine().resources();
    // Every tab is set, not just the old and the new one, so the result does not depend on what
    // was shown before.
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool on = static_cast<int>(i) == index;
        tabs[i].page->gameObject()->SetActive(on);
        tabs[i].button->sprite = res.LoadSprite(on ? "UI/tab_selected" : "UI/tab");
        tabs[i].label->SetStyle(on ? text_styles::kTabSelected : text_styles::kTabIdle);
    }
    // Sent after the switch, so a listener finds the new page already active. Selecting the
    // current tab again sends it too.
    onTabSelected.Emit(index);
}

void TabBehaviour::OnTabClick(int index) {
    // The sound belongs to the click alone, so tabs selected by code stay silent.
    Sound::PlayButtonSound();
    SelectTab(index);
}

}  // namespace game
