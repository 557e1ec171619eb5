#pragma once
// The engine's busy scene: 60 objects, 20 of them running tweens along a road, 10 waiting in
// routines. bench_engine_frame measures its frame; other benchmarks measure against it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/engine.hpp"

namespace bench {

struct Idle : engine::Component {
    void Update() override { benchmark::DoNotOptimize(this); }
};

struct Waiter : engine::Component {
    engine::Routine Loop() {
        while (true) co_await engine::WaitSeconds(1000);
    }
    void Start() override { StartRoutine(Loop()); }
};

struct Lapper : engine::Component {
    void Start() override { Lap(); }
    void Lap() {
        engine::TweenOptions opt;
        opt.onComplete = [this] { Lap(); };
        engine().tweens().MoveAlongPath(gameObject(), *scene(), "Road", 3.0f, false, opt);
    }
};

inline void BuildBusyScene(engine::Scene& s) {
    s.RegisterPath("Road", engine::ScenePath{{{-6, -2, 0}, {-1, -2, 0}, {-1, 2, 0}, {-6, 2, 0}}, true});
    for (int i = 0; i < 60; ++i) {
        engine::GameObject* o = s.CreateObject("o" + std::to_string(i));
        o->transform.localPosition = {float(i % 10), float(i / 10), 0};
        o->AddComponent<engine::SpriteRenderer>();
        o->AddComponent<Idle>();
        if (i < 20) o->AddComponent<Lapper>();
        if (i >= 20 && i < 30) o->AddComponent<Waiter>();
    }
}

}  // namespace bench
