// Small value types for positions and sizes in world units.
#pragma once

#include <cmath>

// The battle's results must be the same on every compiler and platform (a lockstep battle between
// a desktop and a browser compares them); fast-math lets the compiler reorder and approximate.
#ifdef __FAST_MATH__
#error "build without -ffast-math: the battle's results would depend on the compiler"
#endif

namespace iv {

struct Vec2 {
    float x = 0;
    float y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison without a tolerance: values that differ only by rounding are unequal.
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    // Drops z, so distances between Vec3 positions can be measured in the plane through Distance.
    Vec2 XY() const { return {x, y}; }
};

// For (1, 1) and (4, 5) the difference is (-3, -4), whose length is 5.
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

}  // namespace iv
