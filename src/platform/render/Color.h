// Colours: Color is what game code sets (0..1 floats, alpha = opacity); Rgba is a stored pixel.
#pragma once

#include <algorithm>
#include <cstdint>

namespace iv {

// Holds colours as floats while they are set and multiplied, then rounds them to stored bytes with
// ToRgba.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Alpha is multiplied too, so White changes nothing and two half opacities give a quarter.
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;

    // Clamping first keeps the cast in range for values below 0 or above 1; adding 0.5 rounds, so
    // 0.5 gives 127.5 + 0.5 = 128.
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
    Rgba ToRgba() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }
};

}  // namespace iv
