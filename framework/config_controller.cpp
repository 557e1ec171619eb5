/*
 * Gives the framework its configuration through one component that outlives scene changes. Build
 * makes it, Awake claims `instance`, OnDestroy releases it, and Current falls back to a default
 * record while there is none.
 */
#include "framework/config_controller.hpp"

#include "engine/runtime/single_instance.hpp"

const GameConfig& ConfigController::Current() {
    static const GameConfig kDefaults;
    return instance ? instance->config : kDefaults;
}

ConfigController* ConfigController::Build(engine::Scene& scene, const GameConfig& config) {
    // A repeated call ignores `config` and keeps the first record.
    if (instance) return instance;
    ConfigController* holder = nullptr;
    scene.Build([&] {
        engine::GameObject* o = scene.CreateObject("ConfigController");
        holder = o->AddComponent<ConfigController>();
        holder->config = config;
        scene.DontDestroyOnLoad(o);
    });
    return holder;
}

void ConfigController::Awake() {
    engine::ClaimInstance(instance, this);
}

void ConfigController::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}
