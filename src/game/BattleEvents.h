// BattleEvents: what happens in a battle that rules further up need to hear, as typed signals of
// the engine. The rule that makes a thing happen raises its event where it happens; whoever acts
// on it subscribes once (the controller, the bonus generator), so no rule reaches an object
// higher up by its name, and the second player's events will carry their own player number.
//
// A subscription lives as long as the component that made it: a removed subscriber is skipped and
// dropped. Handlers run at once, in the order they subscribed, inside the call that raised the
// event, so a battle plays out in the order of its rules exactly as a direct call would.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "game/EnemyTypes.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Refs.h"

namespace iv {

class Component;
class Engine;

template <class Event>
class Signal {
public:
    using Handler = std::function<void(const Event&)>;

    // `owner` ends the subscription when it is removed.
    void Connect(const Component& owner, Handler handler) {
        Prune();
        slots.push_back({ComponentRefBase(&owner), std::move(handler)});
    }
    void Emit(const Event& event) {
        // The subscribers present now; a handler may subscribe another or end its own owner.
        const size_t count = slots.size();
        bool anyGone = false;
        for (size_t i = 0; i < count; ++i) {
            if (!slots[i].owner.GetBase()) {
                anyGone = true;
                continue;
            }
            const Handler handler = slots[i].handler;  // a new subscriber may move the list
            handler(event);
        }
        if (anyGone) Prune();
    }
    size_t Subscribers() const {
        return static_cast<size_t>(
            std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.owner.GetBase(); }));
    }

private:
    struct Slot {
        ComponentRefBase owner;
        Handler handler;
    };
    void Prune() {
        std::erase_if(slots, [](const Slot& s) { return !s.owner.GetBase(); });
    }
    std::vector<Slot> slots;
};

// A player's bullet destroyed an enemy; its points are already added to the scores.
struct EnemyKilled {
    EnemyType type = EnemyType::Basic;
    int points = 0;
    int player = 1;  // 1 or 2
};
// A player's bullet struck a bonus carrier without being absorbed: a bonus is due.
struct CarrierHit {
    int player = 1;
};
// The last enemy of the wave has left the field: the level is won.
struct WaveCleared {};
// A bullet reached the eagle.
struct EagleDestroyed {};
// A player's tank was destroyed (by a bullet or an enemy's bomb); `lastTank` when no reserve
// tank is left to follow it.
struct PlayerHit {
    int player = 1;
    bool lastTank = false;
};

class BattleEvents : public EngineSystem {
public:
    Signal<EnemyKilled> enemyKilled;
    Signal<CarrierHit> carrierHit;
    Signal<WaveCleared> waveCleared;
    Signal<EagleDestroyed> eagleDestroyed;
    Signal<PlayerHit> playerHit;

    // The events of this engine, made on first use.
    static BattleEvents& Of(Engine& engine);
};

}  // namespace iv
