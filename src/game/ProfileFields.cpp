/*
 * Builds the static table that ties each stored key to a member of the profile, together with its
 * fallback, its range and its save bits. Small builder functions fill the common kinds of row, and
 * lambdas run in place fill the rows that need a cycle or another type. Readers walk the whole
 * table or look up one key; a control then finds its position in a row's cycle by value.
 */
#include "game/ProfileFields.h"

#include "game/UserProfileModule.h"

namespace iv {

namespace {
using P = UserProfileModule;

// Scale of the on-screen joystick: normal, larger, smaller, then normal again.
constexpr CycleStep kJoystickSizes[] = {{1.0f, "x1"}, {1.25f, "x1.25"}, {0.75f, "x0.75"}};
// Opacity of the on-screen joystick in percent: full, hidden, then ever more visible.
constexpr CycleStep kJoystickAppearances[] = {{100, "100%"}, {0, "HIDE"}, {30, "30%"}, {60, "60%"}};

ProfileField Text(std::string_view key, std::string P::*field, unsigned saves) {
    ProfileField f{key, ProfileType::Text};
    f.text = field;
    f.saves = saves;
    return f;
}
// The default bounds are those of a 32-bit int, so a row that names none accepts whatever whole
// number is stored. The save bits come before the bounds, so a row with a range must spell them
// out too.
ProfileField Int(std::string_view key, int P::*field, double fallback, unsigned saves = kFullSave,
                 double low = -2147483648.0, double high = 2147483647.0) {
    ProfileField f{key, ProfileType::Int};
    f.integer = field;
    f.fallback = fallback;
    f.saves = saves;
    f.low = low;
    f.high = high;
    return f;
}

const ProfileField kFields[] = {
    Text("Nick", &P::playerNick, kFullSave | kProgressSave),
    Int("PlayerScore", &P::playerScore, 0, kFullSave | kProgressSave),
    Int("PlayerHiScore", &P::playerHiScore, P::startableHiScore, kFullSave | kProgressSave),
    Int("ProgressLevel", &P::playerMaxOpenedLevel, 1, kFullSave | kProgressSave, 1, P::kHighestLevel),
    Text("PlayServer2Players", &P::playServer2Players, kFullSave),
    Int("Volume", &P::settingVolumeLevel, 0),
    Int("JoystickType", &P::settingJoystickType, 2, kFullSave, 1, 3),
    [] {
        ProfileField f{"JoystickSize", ProfileType::Float};
        f.number = &P::settingJoystickSize;
        f.fallback = 1.0;
        f.low = 0.5;
        f.high = 2.0;
        f.cycle = kJoystickSizes;
        return f;
    }(),
    [] {
        // The bounds must admit each step of the cycle, here 0 to 100, or a chosen step would be
        // refused at the next load.
        ProfileField f = Int("JoystickAppearance", &P::settingJoystickAppearance, 100, kFullSave, 0, 100);
        f.cycle = kJoystickAppearances;
        return f;
    }(),
    [] {
        ProfileField f{"Vibration", ProfileType::Flag};
        f.flag = &P::settingVibrationInGame;
        f.fallback = 1;
        return f;
    }(),
    [] {
        ProfileField f{"ShowDebug", ProfileType::Flag};
        f.flag = &P::settingShowDebugInfo;
        f.fallback = 0;
        return f;
    }(),
    // The balances, in the stored order coins, lives, stars, shields, shovels.
    Int("audioPlayer1", &P::purchaseBalanceCoins, 0, kFullSave | kBalanceSave),
    Int("audioPlayer2", &P::purchaseBalanceLife, 0, kFullSave | kBalanceSave),
    Int("audioPlayer3", &P::purchaseBalanceStars, 0, kFullSave | kBalanceSave),
    Int("audioPlayer4", &P::purchaseBalanceShields, 0, kFullSave | kBalanceSave),
    Int("audioPlayer5", &P::purchaseBalanceShovels, 0, kFullSave | kBalanceSave),
};
}  // namespace

std::span<const ProfileField> ProfileFields() { return kFields; }

// The result points into the static table, so it stays valid while the program runs.
const ProfileField* ProfileFieldOf(std::string_view key) {
    for (const ProfileField& f : kFields)
        if (f.key == key) return &f;
    return nullptr;
}

// Compares floats exactly. That works for 1.25 and 0.75, which binary floats hold exactly; a
// stored 0.9 matches no step and gives index 0.
size_t CycleIndexOf(std::span<const CycleStep> cycle, float value) {
    for (size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i].value == value) return i;
    return 0;
}

}  // namespace iv
