// Shared enumerations of the battle: facings, tank animation states and message kinds.
#pragma once

#include <cstdint>

namespace iv {

// The facing of a tank and the flight direction of a bullet.
enum class Directions { Up = 0, Down = 1, Left = 2, Right = 3 };

// The units digit of every tank's animator parameter "intTankState".
enum class TankStates {
    Spawn = 0,
    IdleUp = 1,
    IdleDown = 2,
    IdleLeft = 3,
    IdleRight = 4,
    MoveUp = 5,
    MoveDown = 6,
    MoveLeft = 7,
    MoveRight = 8
};

// The kind of a message box.
enum class MessageTypes { Standart = 0, ClassicGameComplete = 1, Update = 2, Invitation2Players = 3 };

// Who fired a bullet: a player's bullets strike enemies, an enemy's strike the player.
enum class Shooter : uint8_t { None = 0, Player = 1, NPC = 2 };

}  // namespace iv
