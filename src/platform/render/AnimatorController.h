// The state machine of one template's animation: states that play frame sequences and the
// transitions between them, chosen by the animator's integer and bool parameters. Shared, read
// only, by every animator made from the template.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace iv {

enum class ConditionMode { Equals, NotEqual, Greater, Less, IsTrue, IsFalse };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Equals;
    int value = 0;  // compared with integer parameters; unused for IsTrue / IsFalse
};

struct AnimatorTransition {
    std::string from;  // state name; empty means from any state (never to the state itself)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool afterFinish = false;                   // also wait until the from state has played through once
};

struct AnimatorState {
    std::string name;
    std::vector<std::string> frames;  // sprite names in the library; "" shows no picture
    float framesPerSecond = 10;
    bool loop = true;  // a state that does not loop holds its last frame
    // Seconds the state takes to play through once.
    float LengthSeconds() const {
        return frames.empty() || framesPerSecond <= 0 ? 0.0f : static_cast<float>(frames.size()) / framesPerSecond;
    }
};

class AnimatorController {
public:
    std::string defaultState;  // the state an animator starts in; the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // the first that applies wins
    std::map<std::string, int> integerDefaults;
    std::map<std::string, bool> boolDefaults;

    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddState(const std::string& name, std::vector<std::string> frames, float framesPerSecond,
                                 bool loop = true);
    AnimatorController& AddInteger(const std::string& parameter, int initial = 0);
    AnimatorController& AddBool(const std::string& parameter, bool initial = false);
    AnimatorController& AddTransition(AnimatorTransition transition);
    // From any state: parameter == value enters the state named beside it.
    AnimatorController& MapInteger(const std::string& parameter, const std::vector<std::pair<int, std::string>>& table);
    // From any state: the bool parameter enters whenTrue or whenFalse.
    AnimatorController& MapBool(const std::string& parameter, const std::string& whenTrue,
                                const std::string& whenFalse);

    const AnimatorState* FindState(const std::string& name) const;
    int StateIndex(const std::string& name) const;  // -1 when there is none
    int DefaultStateIndex() const;
};

}  // namespace iv
