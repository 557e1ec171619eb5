/*
 * Wires the battle of the home scene onto the objects of its layout and makes the particle effects
 * it uses. BuildHomeBattle loads the slot, goal and boss pictures once and hands them to the
 * RunSlotManager, together with a template that turns the layout's slot marker into a working
 * RunSlot. EffectTemplate returns a function that creates an object with its particles and a
 * Burst, which animates them by age and then removes the whole object.
 */
#include "game/scenes/home_battle.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/config_visuals.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/resources.hpp"
#include "game/art/art_catalog.hpp"
#include "game/battle/run_slot.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_layout.hpp"

namespace game {
namespace {

// Goal and slot pictures exist for every airline level: one more than the upgrades on sale.
int AirlineLevels() {
    const GameConfigs* configs = GameConfigs::intance;
    // With 5 rows in the table this gives 6, so pictures 1 to 6 are loaded; without tables only
    // picture 1 is.
    return configs ? static_cast<int>(configs->shopAirlineLvConfig.dataArray.size()) + 1 : 1;
}

std::vector<std::shared_ptr<const engine::Sprite>> Pictures(engine::Scene& s, const std::string& prefix,
                                                            int first, int count) {
    std::vector<std::shared_ptr<const engine::Sprite>> out;
    for (int i = first; i < first + count; ++i)
        out.push_back(s.engine().resources().LoadSprite(prefix + std::to_string(i)));
    return out;
}

// The effect's particles fly out from its centre, shrink and fade; then it goes.
struct Burst : engine::Component {
    float duration = 0.8f;
    engine::Color tint = engine::Color::White();
    std::vector<engine::SpriteRenderer*> particles;
    std::vector<engine::Vec3> heading;

    void Start() override { drawn = engine().renderer().DrawsPictures(); }

    void Update() override {
        // The share of the lifetime that has passed. The clamp makes the last frame land on
        // exactly 1 however long it was, which the end test below relies on.
        const float k =
            std::clamp(static_cast<float>(age += engine().clock().deltaTime) / duration, 0.0f, 1.0f);
        // Fast at first, then slowing: at half the lifetime a particle has covered 0.75 of its
        // way.
        const float out = 1 - (1 - k) * (1 - k);
        // The particles are only pictures: where nothing is drawn, only the effect's end counts.
        for (size_t i = 0; drawn && i < particles.size(); ++i) {
            engine::GameObject* p = particles[i]->gameObject();
            p->transform.localPosition = heading[i] * out;
            // Shrinks from 1 to 0.45 of full size.
            const float size = 1.0f * (1 - k * 0.55f);
            p->transform.localScale = {size, size, 1};
            // The cube keeps particles bright for long and fades them late: at half time the alpha
            // is still 0.875 of the tint's.
            particles[i]->color = {tint.r, tint.g, tint.b, tint.a * (1 - k * k * k)};
        }
        if (k >= 1) scene()->Destroy(gameObject());
    }

  private:
    double age = 0;
    bool drawn = true;
};

}  // namespace

engine::Template EffectTemplate(const EffectConfig& config) {
    // The configuration is captured by value, so the template stays usable after the caller's
    // object is gone.
    return [config](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("Effect", parent);
        auto* burst = o->AddComponent<Burst>();
        // The lower bound keeps Burst from dividing by a zero duration.
        burst->duration = std::max(0.05f, config.duration);
        burst->tint = engine::Color::Rgba8(config.tint.r, config.tint.g, config.tint.b, config.tint.a);
        const auto picture = s.engine().resources().LoadSprite(config.resource);
        // At least one particle, since the count is also the divisor of the angle below.
        const int count = std::clamp(config.particles, 1, 64);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* p = s.CreateObject("Particle", o);
            auto* r = p->AddComponent<engine::SpriteRenderer>();
            r->sprite = picture;
            r->sortingOrder = draw::kFlyer;
            burst->particles.push_back(r);
            // Two rings, the inner one slower: a puff rather than a circle.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            // With 8 particles they are 45 degrees apart, the even ones reaching 1.6 units and the
            // odd ones 0.8.
            const float reach = i % 2 == 0 ? 1.6f : 0.8f;
            // Each particle gets exactly one heading, in the same order, because Burst reads both
            // lists with one index.
            burst->heading.push_back({std::cos(a) * reach, std::sin(a) * reach, 0});
        }
        return o;
    };
}

RunSlotManager* BuildHomeBattle(engine::Scene& s, const HomeLayout& l) {
    auto* manager = l.slotManager->AddComponent<RunSlotManager>();
    const int levels = AirlineLevels();
    // The picture lists are captured by value and hold shared pointers, so each new slot shares
    // the sprites loaded here.
    manager->slotPrefab = [marker = l.slotTemplate, empty = Pictures(s, "Slots/empty/", 1, levels),
                           full = Pictures(s, "Slots/full/", 1, levels)](engine::Scene& scene,
                                                                         engine::GameObject* parent) {
        engine::GameObject* o = marker(scene, parent);
        auto* slot = o->AddComponent<RunSlot>();
        slot->empty = empty;
        slot->full = full;
        return o;
    };
    manager->earningPerSecTxt = l.earningPerSecTxt;
    manager->goal = l.goal;
    manager->goalSprites = Pictures(s, "Goal/", 1, levels);
    manager->monster = l.boss;
    // Boss pictures are numbered from 0, unlike the slots and goals, which start at 1.
    manager->bossSprites = Pictures(s, "Boss/", 0, ArtCatalog().bossCount);
    if (GameConfigs::intance)
        manager->bossDisappearFx = EffectTemplate(GameConfigs::intance->bossDisappearFx);
    return manager;
}

}  // namespace game
