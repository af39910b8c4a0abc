// Plays an AnimatorController on its object: holds the integer and bool parameters ("intTankState",
// "animationState", "blnCancel", "RunAnimation", "state", ...), follows the controller's
// transitions once per frame (in its LateUpdate, so after every Update of the frame) and shows the
// playing frame on the object's SpriteRenderer, or its UIImage when it has no SpriteRenderer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/RecycledAllocator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Sprite.h"

namespace iv {

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;               // multiplies the passing of time
    bool useUnscaledTime = false;  // true keeps animating while the time scale is 0

    void SetInteger(const std::string& name, int value) { Set(integers, name, value); }
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { Set(bools, name, value); }
    bool GetBool(const std::string& name) const;

    // The playing state; valid from creation on (the controller's default state until the first
    // transition). Empty name and zero length without a controller.
    const std::string& CurrentStateName() const;
    // Seconds the playing state takes to play through once (frames / frames per second).
    float CurrentStateLength() const;
    // Seconds spent in the playing state so far.
    double CurrentStateTime() const { return stateTime; }
    int CurrentFrameIndex() const;
    // Sprite name of the frame on show ("" for none).
    const std::string& CurrentFrameName() const;
    // Jumps to a state at its start, whatever the parameters say; false when there is none.
    bool Play(const std::string& stateName);
    // Moves the animation on by seconds of its own time and shows the result; the engine calls it
    // every frame.
    void Advance(double seconds);

    void Awake() override;
    void LateUpdate() override;

private:
    template <class Map, class Value>
    void Set(Map& map, const std::string& name, Value value) {
        auto [it, added] = map.try_emplace(name, value);
        if (!added && it->second == value) return;
        it->second = value;
        ++revision;
    }
    void EnsureStarted() const;
    void Enter(int stateIndex) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool StateFinished() const;
    void TakeTransition();
    void ShowFrame();

    mutable bool started = false;
    mutable int state = -1;
    mutable double stateTime = 0;
    mutable std::shared_ptr<const AnimatorController> startedWith;
    // In recycled blocks: every tank and explosion has an animator.
    template <class Value>
    using Parameters =
        std::map<std::string, Value, std::less<>, RecycledAllocator<std::pair<const std::string, Value>>>;
    mutable Parameters<int> integers;
    mutable Parameters<bool> bools;
    // Bumped when a parameter changes. A frame that finds no transition to take finds none
    // again while the state, the parameters and whether the state has played through stay.
    mutable uint64_t revision = 0;
    struct Settled {
        bool valid = false;
        int state = -1;
        uint64_t revision = 0;
        const AnimatorController* controller = nullptr;
        bool finished = false;
        bool operator==(const Settled&) const = default;
    } settled;
    int64_t lastAdvancedFrame = -1;
    int shownState = -2;
    int shownFrame = -2;
};

}  // namespace iv
