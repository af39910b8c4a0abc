// A battle for tests: the game's systems on a manual clock (1/60 s per frame), fake services, a
// temporary store, the start-up modules and "3_Game" of the level asked for. Input written
// between frames is seen by the next frame, edges included.
//
//   BattleWorld w;                 // level 1, the battle loaded
//   w.Seconds(3);                  // the first tank has spawned and finished its spawn second
//   w.Hold(Key::Up, 1.0);
#pragma once

#include <memory>
#include <string>

#include "game/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/services/FakeServices.h"
#include "platform/time/Clock.h"
#include "support/TempDir.h"

namespace iv {
class ClassicPlayerMove;
}

namespace iv::test {

struct BattleOptions {
    int level = 1;
    // Draw every frame; otherwise the art is loaded but frames are drawn only when asked (Draw).
    bool render = false;
    // Settings the profile loads at start.
    int joystickType = 2;
    float joystickSize = 1;
    int joystickAppearance = 100;
    std::string nick = "";  // the stored nickname ("ProbeKit" opens the tester console)
    // Let the enemy spawner bring the level's twenty; off, a test's field holds only what it places.
    bool enemies = false;
    // Players on one screen: 2 starts the battle with two tanks.
    int players = 1;
};

class BattleWorld {
public:
    explicit BattleWorld(BattleOptions options = {});
    ~BattleWorld();

    Engine& engine() { return *world; }
    Engine* operator->() { return world.get(); }
    FakeServices& services() { return fakes; }
    RunState& run() { return GameSession::Of(*world).run; }
    BattleState& battle() { return GameSession::Of(*world).battle; }

    void Frame();
    void Seconds(double s);
    template <class Predicate>
    bool FramesUntil(Predicate p, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (p()) return true;
        }
        return false;
    }
    // Pointer events at screen pixels (origin top-left), each followed by one frame.
    void Down(int id, Vec2 screen);
    void Move(int id, Vec2 screen);
    void Up(int id, Vec2 screen);
    // Holds a key for that long, then lets it go.
    void Hold(Key key, double seconds);
    double RealTime() const { return clock.Seconds(); }
    // Draws the current frame (for pixel checks and screenshots).
    void Draw();

    // The player's tank on the field, or null.
    GameObject* Player();
    ClassicPlayerMove* PlayerMove();
    // Runs until a tank is on the field and out of its spawn second (and, if asked, its shield).
    ClassicPlayerMove& WaitForActivePlayer(bool shieldOff = false);
    // Removes every tile of the map, for tests that lay their own.
    void ClearMap();
    // A tile template at a world position.
    GameObject& Place(const std::string& templateName, Vec2 at);
    // A stand-in enemy tank (tag and layer "NPC", body, collider, enemy controller switched off so
    // it stays where it is put) at a whole-unit position.
    GameObject& PlaceEnemy(Vec2 at, int health = 1, const std::string& type = "1");
    // A bullet from a template, fired by "Player" or "NPC", of the given class.
    GameObject& Shoot(const std::string& templateName, Vec2 at, const std::string& shooter, int bulletClass);

private:
    ManualClock clock;
    TempDir dir;
    std::unique_ptr<Engine> world;
    FakeServices fakes;
};

}  // namespace iv::test
