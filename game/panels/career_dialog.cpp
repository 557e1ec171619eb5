/*
 * Fills the career panel's two pages and refreshes them when the panel opens. Build attaches the
 * component, hands the stats page to StatsInfo and lays out the monster book as a grid with one
 * cell per tier. ShowDialog selects the stats tab and updates both pages. The book's pictures
 * start without sprites; UpdateMonsterBook loads them and colours each by the tier reached,
 * relying on tierPictures holding tier 1 at index 0.
 */
#include "game/panels/career_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog_widgets.hpp"
#include "game/panels/stats_info.hpp"
#include "game/panels/tab_behaviour.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

// A tier not reached yet: its monster as a dark shape.
constexpr engine::Color kLocked = engine::Color::Rgba8(40, 34, 70);

}  // namespace

std::vector<PanelTab> CareerDialog::Tabs() {
    return {{"stats", "Stats"}, {"monsters", "Monsters"}};
}

void CareerDialog::Build(engine::Scene& scene, Panel& panel) {
    if (panel.emptyState) panel.emptyState->SetActive(false);
    auto* self = panel.gameObject()->AddComponent<CareerDialog>();
    self->tab = panel.tab;
    engine::UIRect* stats = self->tab ? self->tab->Page(kStatsTab) : nullptr;
    engine::UIRect* book = self->tab ? self->tab->Page(kMonstersTab) : nullptr;
    // The component stays on the panel without stats or pictures, and ShowDialog copes with both
    // being absent.
    if (!stats || !book) {
        engine::Log().error("The career panel has no pages for its stats and its monsters");
        return;
    }
    self->statsInfo = StatsInfo::Build(scene, *stats);
    self->BuildMonsterBook(scene, *book);
}

void CareerDialog::BuildMonsterBook(engine::Scene& scene, engine::UIRect& page) {
    const GameConfigs* configs = GameConfigs::intance;
    const int n = configs ? configs->MaxTier() : 0;
    if (n <= 0) return;
    // As many columns as keep the cells square on the page's shape.
    const engine::Vec2 size = page.size;
    // Example: 30 tiers on a page of 600 by 500 give the root of 36, so 6 columns, then 5 rows and
    // cells of 100. Rounding up and the minimum of 1 keep the divisor below from being zero.
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * size.x / size.y))));
    const int rows = (n + cols - 1) / cols;
    const float cell = std::min(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
    for (int t = 1; t <= n; ++t) {
        const int i = t - 1, row = i / cols, col = i % cols;
        const int inRow = std::min(cols, n - row * cols);  // the last row is centred too
        // Counted from the middle of the row: three cells lie at -1, 0 and +1 cell widths.
        const float x = (static_cast<float>(col) - (static_cast<float>(inRow) - 1) / 2) * cell;
        const float y = (static_cast<float>(row) - (static_cast<float>(rows) - 1) / 2) * cell;
        engine::GameObject* o = scene.CreateObject("Tier" + std::to_string(t), page.gameObject());
        // The picture sits 0.08 of a cell above the centre and the number 0.44 below the picture,
        // so the number's middle is 0.36 below the centre and both stay inside the cell.
        o->transform.localPosition = {x, y - cell * 0.08f, 0};
        auto* picture = o->AddComponent<engine::UIImage>();
        picture->size = {cell * 0.78f, cell * 0.78f};
        picture->preserveAspect = true;
        engine::UIText* number = w::AddText(scene, o, "Tier", std::to_string(t), {0, cell * 0.44f},
                                            {cell, cell * 0.24f}, std::clamp(cell * 0.2f, 12.0f, 22.0f));
        number->bold = true;
        tierPictures.push_back(picture);
    }
}

void CareerDialog::ShowDialog() {
    if (tab) tab->SelectTab(kStatsTab);
    if (statsInfo) statsInfo->UpdateInfo();
    UpdateMonsterBook();
}

void CareerDialog::UpdateMonsterBook() {
    const int reached = Quorlan::Utils::GetUnlockedPlaneLevel();
    const GameConfigs* configs = GameConfigs::intance;
    for (size_t i = 0; i < tierPictures.size(); ++i) {
        engine::UIImage* picture = tierPictures[i];
        // The pictures are fetched the first time the book is opened, not with the scene.
        if (!picture->sprite && configs) {
            // The map is keyed by tier, one more than the index. A tier with no monsters keeps an
            // empty sprite and is looked up again on the next call.
            const auto faces = configs->tierToMonsterData.find(static_cast<int>(i) + 1);
            if (faces != configs->tierToMonsterData.end() && !faces->second.empty())
                picture->sprite =
                    engine().resources().LoadSprite("Monsters/" + std::to_string(faces->second.front().id));
        }
        // With tier 3 reached, indices 0 to 2 are white and index 3, tier 4, is the first dark
        // one.
        picture->color = static_cast<int>(i) < reached ? engine::Color::White() : kLocked;
    }
}

}  // namespace game
