// IEnemyTank: what the battle's own rules do to an enemy tank (the continue clears the lower
// field, the end of the timer freeze lets it fire again) without knowing the enemies' code.
#pragma once

namespace iv {

class IEnemyTank {
public:
    // Removes the tank with its explosion; a bomb kill gives no points and no sound. Safe to
    // call twice in a frame: only the first call counts.
    virtual void DestroyObject(bool isItBomb) = 0;
    // Switches the tank's fire on or off.
    virtual void SetFireEnabled(bool enabled) = 0;

protected:
    ~IEnemyTank() = default;
};

}  // namespace iv
