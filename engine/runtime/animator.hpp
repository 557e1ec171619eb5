#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/object.hpp"

namespace engine {

// A small state machine of code-defined clips. States are named; triggers and bools move between
// them; a state with an exit moves on by itself once its clip has played.
class Animator : public Component {
  public:
    struct Clip {
        float length = 0;  // seconds; 0 for a still state
        bool loop = false;
        std::function<void(GameObject&, float t)> sample;  // t in seconds since the state began
    };

    void AddState(const std::string& name) { AddState(name, Clip()); }
    void AddState(const std::string& name, Clip clip);
    // `from` empty: from any state.
    void AddTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to);
    void AddBoolTransition(const std::string& from, const std::string& param, bool value,
                           const std::string& to);
    void AddExitTransition(const std::string& from, const std::string& to);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Play(const std::string& state);

    const std::string& CurrentStateName() const;
    float StateTime() const;
    float ClipLength(const std::string& state) const;
    bool HasState(const std::string& state) const { return index_.count(state) > 0; }

    void Start() override;
    void Update() override;

  private:
    struct State {
        std::string name;
        Clip clip;
        // The transitions that may leave it (its own and those from any state), in the order
        // they were added; worked out again after an addition.
        std::vector<size_t> ways;
        bool endsByItself = false;  // one of its ways is taken at the end of its clip
    };
    struct Transition {
        std::string from, to, trigger, param;
        bool value = false;
        enum class Kind { Trigger, Bool, Exit } kind;
    };
    void Evaluate();
    void Enter(int state);
    void Sample();
    int Find(const std::string& name) const;
    void RouteWays();
    void StopResting();

    // The current state is kept by its place, so that a frame looks nothing up by name.
    std::vector<State> states_;
    std::map<std::string, int> index_;
    std::vector<Transition> transitions_;
    bool waysStale_ = false;
    // The ways out of the current state were last found closed: until the state changes, a
    // trigger or bool is set (each looks again at once), or its clip ends, none can open.
    bool settled_ = false;
    double restedAt_ = 0;  // game time when it began to rest (a still state with its ways closed)
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    int current_ = -1;
    float time_ = 0;
};

}  // namespace engine
