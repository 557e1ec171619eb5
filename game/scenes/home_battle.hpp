#pragma once
#include "engine/runtime/scene.hpp"

struct EffectConfig;

namespace game {

class RunSlotManager;
struct HomeLayout;

// The battle of the home scene over the home screen's layout: the slot manager on its object, with
// the slot template, the goal and the boss with their pictures, the earnings text and the puff the
// beaten boss vanishes in.
RunSlotManager* BuildHomeBattle(engine::Scene& scene, const HomeLayout& layout);

// The configured effect as a template: its particles burst from where it is put, fade and go.
engine::Template EffectTemplate(const EffectConfig& config);

}  // namespace game
