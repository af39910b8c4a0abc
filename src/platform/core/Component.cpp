/*
 * Gives a component its named operations, delayed calls and routines. Bind keeps an operation
 * under a name; the scheduler is given that name and the component's handle, and when the call
 * falls due CallBound runs whatever the name is bound to by then. Cancelling scheduled calls and
 * starting routines use the same handle. The engine is reached through the owner, which must be
 * set before any of these calls.
 */
#include "platform/core/Component.h"

#include <cstdio>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Unanswered.h"

namespace iv {

ComponentRefBase::ComponentRefBase(const Component* component) {
    if (component) handle = component->selfHandle;
}

Component::~Component() {
    IV_ASSERT(!selfHandle.index || HandleTable::Instance().Get(selfHandle) == this,
              "a component's handle stays live, and its own, until the component goes");
    HandleTable::Instance().Remove(selfHandle);
}

Engine& Component::engine() const { return owner->engine(); }

void Component::SetEnabled(bool value) {
    // Setting the value it already has ends here, so the engine hears of real changes only, and
    // the flag is already the new one when it does.
    if (isEnabled == value) return;
    isEnabled = value;
    owner->engine().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return isEnabled && owner->activeInHierarchy(); }

void Component::Bind(std::string_view operationName, std::function<void()> operation) {
    auto it = bound.find(operationName);
    if (!operation) {
        if (it != bound.end()) bound.erase(it);
        return;
    }
    Operation shared =
        std::allocate_shared<std::function<void()>>(RecycledAllocator<std::function<void()>>(), std::move(operation));
    if (it == bound.end())
        bound.emplace(OperationName(operationName), std::move(shared));
    else
        it->second = std::move(shared);
}

bool Component::CallBound(std::string_view operationName) {
    auto it = bound.find(operationName);
    if (it == bound.end()) return false;
    auto operation = it->second;  // the call may rebind
    (*operation)();
    return true;
}

void Component::Invoke(std::string_view operationName, double delaySeconds) {
    // The rate of -1 marks a call that does not repeat.
    InvokeRepeating(operationName, delaySeconds, -1);
}

void Component::Invoke(std::string_view operationName, double delaySeconds, std::function<void()> operation) {
    Bind(operationName, std::move(operation));
    Invoke(operationName, delaySeconds);
}

void Component::InvokeRepeating(std::string_view operationName, double delaySeconds, double rateSeconds) {
    // The name is checked here and again when the call falls due, since Bind can remove it in
    // between.
    if (!HasBound(operationName)) {
        ReportUnanswered("the call \"" + std::string(operationName) + "\" scheduled on \"" + owner->name + "\"");
        return;
    }
    // The due time is absolute game time: at time 12 with a delay of 0.5 the call is due at 12.5.
    engine().scheduler().Add(
        selfHandle, operationName, engine().time().time + delaySeconds, rateSeconds,
        [](Handle self, const std::string& name) {
            // The callback holds a handle, not a pointer: if it no longer resolves, the call is
            // dropped without a report.
            auto* c = static_cast<Component*>(HandleTable::Instance().Get(self));
            if (c && !c->CallBound(name))
                ReportUnanswered("the scheduled call \"" + name + "\" on \"" + c->gameObject().name + "\"");
        });
}

void Component::InvokeRepeating(std::string_view operationName, double delaySeconds, double rateSeconds,
                                std::function<void()> operation) {
    // Binding comes first because the next call refuses an unbound name. A null operation thus
    // removes the name and schedules nothing.
    Bind(operationName, std::move(operation));
    InvokeRepeating(operationName, delaySeconds, rateSeconds);
}

void Component::CancelInvoke(std::string_view operationName) { engine().scheduler().Cancel(selfHandle, operationName); }

void Component::CancelInvoke() { engine().scheduler().CancelAll(selfHandle); }

bool Component::IsInvoking(std::string_view operationName) const {
    return owner->engine().scheduler().IsScheduled(selfHandle, operationName);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // Only the object's state counts here, not the component's own enabled flag. On an inactive
    // object the routine is dropped unstarted and the id is 0.
    if (!owner->activeInHierarchy()) {
        logging::Writef(LogLevel::Warn, "%s is inactive and cannot start a routine", owner->name.c_str());
        return 0;
    }
    return engine().routines().Start(selfHandle, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllCoroutines() { engine().routines().StopAll(selfHandle); }

Vec3 Component::Position() const { return owner->Position(); }
void Component::SetPosition(Vec3 p) { owner->SetPosition(p); }
const std::string& Component::name() const { return owner->name; }
const std::string& Component::tag() const { return owner->tag; }

}  // namespace iv
