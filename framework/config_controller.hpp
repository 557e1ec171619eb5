#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/game_config.hpp"

// The holder of the framework configuration record (advert pacing, the rewarded video's sleep and
// amount) for the whole run: the first one becomes `instance`, a later copy removes itself.
class ConfigController : public engine::Component {
  public:
    static inline ConfigController* instance = nullptr;

    GameConfig config;  // set when the object is made, from data/game_config.json
    const GameConfig& Config() const { return config; }

    // The record of the run; without a holder (a test that makes none) the record's defaults, under
    // which nothing is paced.
    static const GameConfig& Current();

    // Makes the holder as a root object kept across scene changes, unless there is one already.
    static ConfigController* Build(engine::Scene& scene, const GameConfig& config);

    void Awake() override;
    void OnDestroy() override;
};
