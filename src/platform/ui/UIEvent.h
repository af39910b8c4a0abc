// A list of listeners a widget calls (a button's onClick, a slider's onValueChanged): functions,
// or operations bound by name on a scene object (Component::Bind), as scene files wire them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Refs.h"

namespace iv {

template <class... Args>
class UIEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { listeners.push_back(std::move(listener)); }
    // Calls the operation bound under this name on the target's components; a target destroyed
    // by then is skipped.
    void AddOperation(ObjectRef target, std::string operation) {
        listeners.push_back([target, operation](Args...) {
            if (GameObject* o = target.Get()) o->SendMessage(operation);
        });
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }
    // Listeners may add or remove listeners; the call uses the list as it was.
    void Invoke(Args... args) const {
        auto copy = listeners;
        for (auto& l : copy) l(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners;
};

}  // namespace iv
