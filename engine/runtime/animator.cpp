/*
 * Runs a state machine of named clips: Update adds the frame's time, samples the current clip and
 * then lets Evaluate follow transitions whose conditions hold. Setting a trigger or bool evaluates
 * at once, without waiting for a frame. Transitions name their states, and RouteWays turns them
 * into index lists for each state once an addition has made those stale. A state whose ways are
 * all closed is settled, and one that also has nothing to sample or end rests until something from
 * outside wakes it.
 */
#include "engine/runtime/animator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/clock.hpp"
#include "engine/runtime/engine.hpp"

namespace engine {

// A known name only swaps the clip: the state keeps its place, its transitions and, when current,
// its running time.
void Animator::AddState(const std::string& name, Clip clip) {
    const int at = Find(name);
    if (at >= 0) {
        states_[at].clip = std::move(clip);
        if (at == current_) {
            StopResting();  // its new clip may have something to sample or an end
            settled_ = false;
        }
        return;
    }
    index_[name] = static_cast<int>(states_.size());
    states_.push_back({name, std::move(clip), {}});
    waysStale_ = true;
    StopResting();
    if (current_ < 0) current_ = static_cast<int>(states_.size()) - 1;  // the first state is where it starts
}

void Animator::AddTriggerTransition(const std::string& from, const std::string& trigger,
                                    const std::string& to) {
    transitions_.push_back({from, to, trigger, "", false, Transition::Kind::Trigger});
    waysStale_ = true;
    StopResting();
}

void Animator::AddBoolTransition(const std::string& from, const std::string& param, bool value,
                                 const std::string& to) {
    transitions_.push_back({from, to, "", param, value, Transition::Kind::Bool});
    waysStale_ = true;
    StopResting();
}

void Animator::AddExitTransition(const std::string& from, const std::string& to) {
    transitions_.push_back({from, to, "", "", false, Transition::Kind::Exit});
    waysStale_ = true;
    StopResting();
}

// A trigger that no way out of the current state uses stays set, and fires later on reaching a
// state that does, unless ResetTrigger removes it first.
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

// An unknown name is ignored; naming the current state restarts it from 0.
void Animator::Play(const std::string& state) {
    const int at = Find(state);
    if (at >= 0) Enter(at);
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

float Animator::ClipLength(const std::string& state) const {
    const int at = Find(state);
    return at < 0 ? 0 : states_[at].clip.length;
}

int Animator::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

void Animator::Start() {
    Sample();
}

// Rest is kept out of time_ and added from the game clock: time_ 0.2, rested at 10 and asked at
// 13, gives 3.2.
float Animator::StateTime() const {
    return resting() ? time_ + static_cast<float>(engine().time() - restedAt_) : time_;
}

void Animator::StopResting() {
    if (!resting()) return;
    time_ += static_cast<float>(engine().time() - restedAt_);
    SetResting(false);
}

void Animator::Enter(int state) {
    // Must come before the reset below, since it adds the rested time to time_.
    StopResting();
    current_ = state;
    time_ = 0;
    settled_ = false;
    Sample();
}

void Animator::Sample() {
    if (current_ < 0) return;
    const Clip& clip = states_[current_].clip;
    if (!clip.sample) return;
    float t = time_;
    // Length 0.5 at time 1.2: a loop samples 0.2, a single run holds 0.5; a length of 0 passes the
    // time on unchanged.
    if (clip.length > 0) t = clip.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
    clip.sample(*gameObject(), t);
}

void Animator::RouteWays() {
    waysStale_ = false;
    for (State& s : states_) {
        s.ways.clear();
        s.endsByItself = false;
        for (size_t i = 0; i < transitions_.size(); ++i) {
            const Transition& tr = transitions_[i];
            // A way from any state never leads back into the state it leaves.
            if (!(tr.from.empty() ? tr.to != s.name : tr.from == s.name)) continue;
            s.ways.push_back(i);
            s.endsByItself = s.endsByItself || tr.kind == Transition::Kind::Exit;
        }
    }
}

void Animator::Evaluate() {
    if (waysStale_) RouteWays();
    // A few hops at most per call, so that a loop of exits cannot spin.
    for (int hop = 0; hop < 8 && current_ >= 0; ++hop) {
        const Transition* fire = nullptr;
        const State& now = states_[current_];
        // Ways are tried in the order they were added, and the first open one wins.
        for (size_t i : now.ways) {
            const Transition& tr = transitions_[i];
            bool ok = false;
            switch (tr.kind) {
                case Transition::Kind::Trigger:
                    ok = triggers_.count(tr.trigger) > 0;
                    break;
                case Transition::Kind::Bool:
                    ok = GetBool(tr.param) == tr.value;
                    break;
                case Transition::Kind::Exit:
                    // Entering resets time_ to 0, so a still state of length 0 with an exit can be
                    // left in the same call.
                    ok = !now.clip.loop && time_ >= now.clip.length;
                    break;
            }
            if (ok) {
                fire = &tr;
                break;
            }
        }
        if (!fire) {
            settled_ = true;
            // Nothing to sample and no clip to end: only a change from outside can move it on.
            if (!now.clip.sample && !now.endsByItself && !resting()) {
                restedAt_ = engine().time();
                SetResting(true);
            }
            return;
        }
        if (fire->kind == Transition::Kind::Trigger) triggers_.erase(fire->trigger);
        int to = Find(fire->to);
        if (to < 0) {
            // A way into a state that was never added: the animator stands in it all the same,
            // as a still state of that name.
            const std::string name = fire->to;
            // This can reallocate states_, so `now` must not be read after it; the new state also
            // needs its ways routed before the next hop.
            AddState(name);
            RouteWays();
            to = Find(name);
        }
        Enter(to);
    }
}

void Animator::Update() {
    time_ += static_cast<float>(engine().clock().deltaTime);
    Sample();
    // A settled state needs a new look only once a non-looping clip with an exit has run out.
    if (settled_ && !waysStale_ && current_ >= 0) {
        const State& now = states_[current_];
        if (!now.endsByItself || now.clip.loop || time_ < now.clip.length) return;
    }
    Evaluate();
}

}  // namespace engine
