// EnemyTypes: the four kinds of enemy tank and what each is worth. The table is the one place
// that says so: the tank sets itself up from its row, the kill adds the row's points, the tally
// shows them.
#pragma once

#include <cstdint>
#include <string_view>

namespace iv {

enum class EnemyType : uint8_t { Basic = 1, Fast = 2, FastBullet = 3, Heavy = 4 };

struct EnemyTypeRow {
    EnemyType type;
    std::string_view code;  // the type as the level data and the spawner write it: "1" ... "4"
    int corrective;         // 10 x type: the tens of the animator state value
    int health;             // hits it takes
    float speedFactor;      // of the base tank speed
    float bulletFactor;     // of the base bullet speed
    int armour;             // 1000 for the heavy tank: the thousands show its health
    int points;             // what its kill adds to the scores
};

inline constexpr EnemyTypeRow kEnemyTypes[] = {
    {EnemyType::Basic, "1", 10, 1, 2, 1.0f, 0, 100},
    {EnemyType::Fast, "2", 20, 1, 4, 1.0f, 0, 200},
    {EnemyType::FastBullet, "3", 30, 1, 2, 1.5f, 0, 300},
    {EnemyType::Heavy, "4", 40, 4, 2, 1.0f, 1000, 400},
};

// The row of a type; every EnemyType has one.
constexpr const EnemyTypeRow& RowOf(EnemyType type) { return kEnemyTypes[static_cast<int>(type) - 1]; }
// The type a level's roster writes as "1" ... "4"; nullptr for any other text.
constexpr const EnemyType* TypeOfCode(std::string_view code) {
    for (const EnemyTypeRow& row : kEnemyTypes)
        if (row.code == code) return &row.type;
    return nullptr;
}
// The row of a code "1" ... "4"; nullptr for any other text.
constexpr const EnemyTypeRow* RowOfCode(std::string_view code) {
    for (const EnemyTypeRow& row : kEnemyTypes)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace iv
