// Vibration: the device vibrator (a game pad's rumble on the desktop).
#pragma once

#include <vector>

namespace iv {

class Engine;

class Vibration {
public:
    static void Vibrate(const Engine& engine, long milliseconds);
    static void Vibrate(const Engine& engine);
    static void Vibrate(const Engine& engine, const std::vector<long>& pattern, int repeat);
    static void Cancel(const Engine& engine);
    static bool HasVibrator() { return true; }
};

}  // namespace iv
