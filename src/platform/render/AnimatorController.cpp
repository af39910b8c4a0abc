// Animator controller construction helpers.
#include "platform/render/AnimatorController.h"

namespace iv {

// Fills and searches the tables an animator plays from; the building calls return the controller
// itself, so they chain. State names in transitions are not checked here, so a transition may be
// added before the state it leads to.
AnimatorController& AnimatorController::AddState(AnimatorState state) {
    states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& name, std::vector<std::string> frames,
                                                 float framesPerSecond, bool loop) {
    return AddState(AnimatorState{name, std::move(frames), framesPerSecond, loop});
}

AnimatorController& AnimatorController::AddInteger(const std::string& parameter, int initial) {
    integerDefaults[parameter] = initial;
    return *this;
}

AnimatorController& AnimatorController::AddBool(const std::string& parameter, bool initial) {
    boolDefaults[parameter] = initial;
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

// The table {0, Idle}, {1, Run} adds two transitions from any state, one for parameter == 0 and
// one for parameter == 1. A default set earlier is kept; otherwise the parameter starts at 0.
AnimatorController& AnimatorController::MapInteger(const std::string& parameter,
                                                   const std::vector<std::pair<int, std::string>>& table) {
    if (!integerDefaults.count(parameter)) integerDefaults[parameter] = 0;
    for (auto& [value, state] : table)
        transitions.push_back({"", state, {{parameter, ConditionMode::Equals, value}}, false});
    return *this;
}

AnimatorController& AnimatorController::MapBool(const std::string& parameter, const std::string& whenTrue,
                                                const std::string& whenFalse) {
    if (!boolDefaults.count(parameter)) boolDefaults[parameter] = false;
    transitions.push_back({"", whenTrue, {{parameter, ConditionMode::IsTrue, 0}}, false});
    transitions.push_back({"", whenFalse, {{parameter, ConditionMode::IsFalse, 0}}, false});
    return *this;
}

// Points into states, so a later AddState may leave the pointer dangling.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    int i = StateIndex(name);
    return i < 0 ? nullptr : &states[i];
}

// Of two states with the same name the first is found.
int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    // A default name that matches no state falls back to the first state, so -1 comes back only
    // when there are no states at all.
    int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace iv
