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
    void AddBoolTransition(const std::string& from, const std::string& param, bool value, const std::string& to);
    void AddExitTransition(const std::string& from, const std::string& to);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Play(const std::string& state);

    const std::string& CurrentStateName() const { return current_; }
    float StateTime() const { return time_; }
    float ClipLength(const std::string& state) const;
    bool HasState(const std::string& state) const { return states_.count(state) > 0; }

    void Start() override;
    void Update() override;

private:
    struct Transition {
        std::string from, to, trigger, param;
        bool value = false;
        enum class Kind { Trigger, Bool, Exit } kind;
    };
    void Evaluate();
    void Enter(const std::string& state);
    void Sample();

    std::map<std::string, Clip> states_;
    std::vector<std::string> order_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::string current_;
    float time_ = 0;
};

}  // namespace engine
