// InputManager: the five held inputs of the player's tank (up, down, left, right, fire), each the
// union of the keyboard or game pad and the on-screen joystick it creates for the battle.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class Joystick;

class InputManager : public IronvaleOnline {
public:
    // The five held inputs of one player's tank.
    struct Keys {
        bool up = false, down = false, left = false, right = false, fire = false;
    };

    bool upKey = false;
    bool downKey = false;
    bool leftKey = false;
    bool rightKey = false;
    bool fireKey = false;
    std::string joystick1;  // templates for the joystick types 1, 2 and 3
    std::string joystick2;
    std::string joystick3;
    // A battle of two: the templates holding both players' joysticks, one for each type.
    std::string twoJoysticks1;
    std::string twoJoysticks2;
    std::string twoJoysticks3;
    ComponentRef<Joystick> scriptJoystick;  // player 1's
    // Player 2's on-screen controls, over the right half of the screen in a battle of two.
    ComponentRef<Joystick> scriptJoystick2;
    // The second player's inputs, in a battle of two.
    Keys player2;

    // Player 1's (the fields above) or player 2's inputs.
    Keys Held(int player) const;

    // The input manager of this engine's battle ("InputManager"), or null outside one.
    static InputManager* Of(Engine& engine);

    void Awake() override;
    void Start() override;  // InstantiateJoystick
    void Update() override;
    void InstantiateJoystick();
};

}  // namespace iv
