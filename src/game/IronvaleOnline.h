// IronvaleOnline: the base of the game's behaviours. It reaches the four application modules of
// its engine (Modules), caches the engine components of its own object, and offers the step log,
// substring counting, message boxes and the run's game state.
#pragma once

#include <string>

#include "game/GameSession.h"
#include "game/GameTypes.h"
#include "game/Modules.h"
#include "platform/core/Engine.h"

namespace iv {

class AppModule;
class AudioModule;
class AuthorizationModule;
class UserProfileModule;
class Animator;
class Rigidbody2D;
class Canvas;
class AudioSource;
class Camera;

class IronvaleOnline : public Component {
public:
    // The module registry of this behaviour's engine; empty slots where the start-up scene did
    // not run.
    ModuleSlot<AppModule, &Modules::app> sApp{*this};
    ModuleSlot<AuthorizationModule, &Modules::authorization> sAuthorization{*this};
    ModuleSlot<AudioModule, &Modules::audio> sAudio{*this};
    ModuleSlot<UserProfileModule, &Modules::userProfile> sUserProfile{*this};

    // Cached at creation; empty when the object has no such component.
    ComponentRef<Animator> comAnimator;
    ComponentRef<Rigidbody2D> comRigidbody2D;
    ComponentRef<Canvas> comCanvas;
    ComponentRef<AudioSource> comAudioSource;
    ComponentRef<Camera> comMainCamera;

    // The creation step. Behaviours with their own creation step override it.
    void Awake() override;
    void SetVariablesForTheMainComponents();

    // Appends one "s: mm:ss message" line to the step log of the application module; the log
    // starts over once it holds more than 20 entries.
    void Log(const std::string& message);
    static int SubStringCount(const std::string& source, const std::string& value);
    // The box made (null when none could be), for a caller that tells it more.
    GameObject* ShowMessage(MessageTypes type, const std::string& text);

    // The game state of this engine's run and of its current battle.
    RunState& Run() const { return GameSession::Of(engine()).run; }
    BattleState& Battle() const { return GameSession::Of(engine()).battle; }
};

}  // namespace iv
