#include "engine/runtime/animator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/clock.hpp"
#include "engine/runtime/engine.hpp"

namespace engine {

void Animator::AddState(const std::string& name, Clip clip) {
    if (!states_.count(name)) order_.push_back(name);
    states_[name] = std::move(clip);
    if (current_.empty()) current_ = name;  // the first state is where it starts
}

void Animator::AddTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to) {
    transitions_.push_back({from, to, trigger, "", false, Transition::Kind::Trigger});
}

void Animator::AddBoolTransition(const std::string& from, const std::string& param, bool value,
                                 const std::string& to) {
    transitions_.push_back({from, to, "", param, value, Transition::Kind::Bool});
}

void Animator::AddExitTransition(const std::string& from, const std::string& to) {
    transitions_.push_back({from, to, "", "", false, Transition::Kind::Exit});
}

void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
    Evaluate();
}

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
    Evaluate();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state) {
    if (states_.count(state)) Enter(state);
}

float Animator::ClipLength(const std::string& state) const {
    auto it = states_.find(state);
    return it == states_.end() ? 0 : it->second.length;
}

void Animator::Start() { Sample(); }

void Animator::Enter(const std::string& state) {
    current_ = state;
    time_ = 0;
    Sample();
}

void Animator::Sample() {
    auto it = states_.find(current_);
    if (it == states_.end() || !it->second.sample) return;
    const Clip& clip = it->second;
    float t = time_;
    if (clip.length > 0) t = clip.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
    clip.sample(*gameObject(), t);
}

void Animator::Evaluate() {
    // A few hops at most per call, so that a loop of exits cannot spin.
    for (int hop = 0; hop < 8; ++hop) {
        const Transition* fire = nullptr;
        for (const auto& tr : transitions_) {
            if (!tr.from.empty() && tr.from != current_) continue;
            if (tr.to == current_ && tr.from.empty()) continue;
            bool ok = false;
            switch (tr.kind) {
                case Transition::Kind::Trigger: ok = triggers_.count(tr.trigger) > 0; break;
                case Transition::Kind::Bool: ok = GetBool(tr.param) == tr.value; break;
                case Transition::Kind::Exit: {
                    auto it = states_.find(current_);
                    ok = it != states_.end() && !it->second.loop && time_ >= it->second.length;
                    break;
                }
            }
            if (ok) {
                fire = &tr;
                break;
            }
        }
        if (!fire) return;
        if (fire->kind == Transition::Kind::Trigger) triggers_.erase(fire->trigger);
        Enter(fire->to);
    }
}

void Animator::Update() {
    time_ += static_cast<float>(engine().clock().deltaTime);
    Sample();
    Evaluate();
}

}  // namespace engine
