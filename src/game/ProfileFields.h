// ProfileFields: the one table of what the profile keeps in the store. Each row says the stored
// key, the profile's field, the value when the key is absent or unusable, the range a stored value
// must lie in, which saves write it, and for a setting that the menu cycles through, the values of
// that control with the text each shows. Loading, the three saves and the settings screen all
// read it, so a key is written out once.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace iv {

class UserProfileModule;

// One value of a cycling control and the text the control shows for it.
struct CycleStep {
    float value;
    std::string_view text;
};

enum class ProfileType { Text, Int, Float, Flag };

// Which saves write a field (bits).
enum ProfileSave : unsigned { kFullSave = 1, kProgressSave = 2, kBalanceSave = 4 };

struct ProfileField {
    std::string_view key;  // the stored format: these keys are used exactly so
    ProfileType type;
    std::string UserProfileModule::*text = nullptr;  // the field, by type
    int UserProfileModule::*integer = nullptr;
    float UserProfileModule::*number = nullptr;
    bool UserProfileModule::*flag = nullptr;
    double fallback = 0;         // numbers and flags (a flag is stored 1 or 0 and is true only for 1)
    double low = -2147483648.0;  // the range a stored number must lie in
    double high = 2147483647.0;
    unsigned saves = kFullSave;
    std::span<const CycleStep> cycle{};  // the menu's control, in the order a press steps on
};

// Every field, in the order they load.
std::span<const ProfileField> ProfileFields();
// The row of a key; nullptr for a key the profile does not keep.
const ProfileField* ProfileFieldOf(std::string_view key);

// The step a cycling control shows for a value: the first one (the control's default) for a
// value the cycle does not hold.
size_t CycleIndexOf(std::span<const CycleStep> cycle, float value);

}  // namespace iv
