// Animator state machine and frame display.
#include "platform/render/Animator.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UIImage.h"

namespace iv {

namespace {
// A missing sprite sheet leaves dozens of sprites missing on every animation that shows them:
// each missing name is a warning once, the first few on the console, the rest in the log file.
void ReportMissingSprite(const std::string& spriteName, const std::string& objectName) {
    constexpr size_t kOnTheConsole = 8;
    static std::set<std::string> reported;
    if (!reported.insert(spriteName).second) return;
    // The new name is already counted here, so the eighth still warns and the ninth goes to Debug
    // along with the one closing notice below.
    const LogLevel level = reported.size() <= kOnTheConsole ? LogLevel::Warn : LogLevel::Debug;
    logging::Writef(level, "no sprite \"%s\" (an animation of %s)", spriteName.c_str(), objectName.c_str());
    if (reported.size() == kOnTheConsole + 1) LogWarn("more sprites are missing: their names are in the log file");
}
}  // namespace

namespace {
// Returned by reference when there is no state or frame, so it has to outlive the call.
const std::string kNone;
}

int Animator::GetInteger(const std::string& name) const {
    EnsureStarted();
    auto it = integers.find(name);
    return it == integers.end() ? 0 : it->second;
}

bool Animator::GetBool(const std::string& name) const {
    EnsureStarted();
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

// Starts the machine on first use, so even a getter called before Awake sees the default state. A
// changed controller starts over in the same way, but parameters already present keep their values
// over its defaults.
void Animator::EnsureStarted() const {
    if (started && startedWith == controller) return;
    started = true;
    startedWith = controller;
    if (!controller) {
        state = -1;
        return;
    }
    // Defaults fill only what the template or the game has not set already.
    for (auto& [name, value] : controller->integerDefaults) integers.try_emplace(name, value);
    for (auto& [name, value] : controller->boolDefaults) bools.try_emplace(name, value);
    // Makes the settled snapshot in TakeTransition out of date, as the defaults may have changed
    // what the conditions see.
    ++revision;
    Enter(controller->DefaultStateIndex());
}

void Animator::Enter(int stateIndex) const {
    state = stateIndex;
    stateTime = 0;
}

const std::string& Animator::CurrentStateName() const {
    EnsureStarted();
    return state < 0 ? kNone : controller->states[state].name;
}

float Animator::CurrentStateLength() const {
    EnsureStarted();
    return state < 0 ? 0.0f : controller->states[state].LengthSeconds();
}

int Animator::CurrentFrameIndex() const {
    EnsureStarted();
    if (state < 0) return -1;
    const AnimatorState& s = controller->states[state];
    const int n = static_cast<int>(s.frames.size());
    if (n == 0) return -1;
    // A hair of slack so that a frame boundary reached by summing frame times counts as reached.
    int i = static_cast<int>(std::floor(stateTime * s.framesPerSecond + 1e-6));
    // With four frames, index 5 shows frame 1 when looping and stays on frame 3 otherwise.
    return s.loop ? i % n : std::min(i, n - 1);
}

const std::string& Animator::CurrentFrameName() const {
    int i = CurrentFrameIndex();
    return i < 0 ? kNone : controller->states[state].frames[i];
}

// Restarts the state from time zero even if it is the current one, and shows its frame at once. An
// unknown name returns false and leaves the current state running.
bool Animator::Play(const std::string& stateName) {
    EnsureStarted();
    int i = controller ? controller->StateIndex(stateName) : -1;
    if (i < 0) return false;
    Enter(i);
    ShowFrame();
    return true;
}

// All conditions must hold, so a transition without conditions passes. A parameter never set reads
// as 0 or false.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        switch (c.mode) {
            case ConditionMode::Equals:
                if (GetInteger(c.parameter) != c.value) return false;
                break;
            case ConditionMode::NotEqual:
                if (GetInteger(c.parameter) == c.value) return false;
                break;
            case ConditionMode::Greater:
                if (GetInteger(c.parameter) <= c.value) return false;
                break;
            case ConditionMode::Less:
                if (GetInteger(c.parameter) >= c.value) return false;
                break;
            case ConditionMode::IsTrue:
                if (!GetBool(c.parameter)) return false;
                break;
            case ConditionMode::IsFalse:
                if (GetBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

// stateTime is not wrapped for looping states, so one that has run through once stays finished
// until the next Enter.
bool Animator::StateFinished() const {
    return state >= 0 && stateTime + 1e-6 >= controller->states[state].LengthSeconds();
}

void Animator::TakeTransition() {
    // The outcome depends only on these values, so while they match the last search that found
    // nothing, the transitions need not be searched again.
    const Settled now{true, state, revision, controller.get(), StateFinished()};
    if (now == settled) return;
    settled = now;
    const std::string& current = controller->states[state].name;
    for (auto& t : controller->transitions) {
        // An empty from matches every state except the target itself, which would otherwise
        // restart each time; a state that names itself in both from and to may still re-enter.
        if (t.from.empty() ? t.to == current : t.from != current) continue;
        if (t.afterFinish && !StateFinished()) continue;
        if (!ConditionsHold(t)) continue;
        int target = controller->StateIndex(t.to);
        if (target < 0) {
            logging::Writef(LogLevel::Warn, "%s: animator has no state \"%s\"", name().c_str(), t.to.c_str());
            // A missing target does not end the search: a later transition may still be taken.
            continue;
        }
        Enter(target);
        // The new state must have its own transitions looked at on the next call, whatever the
        // snapshot says.
        settled.valid = false;
        return;  // one transition per frame
    }
}

void Animator::Advance(double seconds) {
    EnsureStarted();
    if (state < 0) return;
    // Time moves first, so a state that ends in this call can be left in it, and the new state's
    // first frame is the one shown. Time past the old state's end is not carried over.
    stateTime += seconds * speed;
    TakeTransition();
    ShowFrame();
}

void Animator::ShowFrame() {
    const int frame = CurrentFrameIndex();
    // The sprite lookup runs only when state or frame changes, so a picture set by other code
    // stays until then.
    if (state == shownState && frame == shownFrame) return;
    shownState = state;
    shownFrame = frame;
    if (frame < 0) return;  // a state without frames leaves the picture as it is
    const std::string& spriteName = controller->states[state].frames[frame];
    SpritePtr sprite;
    // An empty name is a deliberate blank: it clears the picture without a warning, while a name
    // not found clears it and is reported.
    if (!spriteName.empty()) {
        if (auto* render = RenderSystem::Of(engine())) sprite = render->sprites().Find(spriteName);
        if (!sprite) ReportMissingSprite(spriteName, name());
    }
    // The SpriteRenderer comes first; a UIImage is set only on an object without one.
    if (auto* r = GetComponent<SpriteRenderer>()) {
        if (r->sprite == sprite) return;
        r->sprite = sprite;
        r->Changed();
    } else if (auto* image = GetComponent<UIImage>())
        image->sprite = sprite;
}

// Shows the first frame before any time has passed, rather than waiting for the first LateUpdate.
void Animator::Awake() {
    EnsureStarted();
    ShowFrame();
}

void Animator::LateUpdate() {
    // Guard against a second call in one frame (Advance may also be driven by hand).
    if (lastAdvancedFrame == engine().FrameCount()) return;
    lastAdvancedFrame = engine().FrameCount();
    const Time& t = engine().time();
    Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace iv
