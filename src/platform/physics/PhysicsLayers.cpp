// The physics layer names and collision matrix.
#include "platform/physics/PhysicsLayers.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace iv {

// Starts with every row at kAllLayers, so pairs are switched off one by one through SetCollision.
PhysicsLayers::PhysicsLayers() {
    names[0] = "Default";
    matrix.fill(kAllLayers);
}

bool PhysicsLayers::SetName(int index, const std::string& name) {
    if (!IsValid(index)) {
        logging::Writef(LogLevel::Warn, "physics layer index %d is outside 0..31", index);
        return false;
    }
    int existing = NameToLayer(name);
    // Giving a layer the name it already has succeeds. The empty name needs its own test because
    // NameToLayer answers -1 for it, just as for a free name.
    if (name.empty() || (existing >= 0 && existing != index)) {
        logging::Writef(LogLevel::Warn, "physics layer name \"%s\" is empty or already taken", name.c_str());
        return false;
    }
    names[static_cast<size_t>(index)] = name;
    return true;
}

// Adding a known name returns its index, so repeated calls are harmless. A new name takes the
// lowest unnamed slot: the first one added after construction gets 1, as 0 is Default. An empty
// name reaches SetName, is refused there and gives -1.
int PhysicsLayers::Add(const std::string& name) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    for (int i = 0; i < kMaxLayers; ++i)
        if (names[static_cast<size_t>(i)].empty()) return SetName(i, name) ? i : -1;
    logging::Writef(LogLevel::Warn, "no free physics layer for \"%s\" (all %d are named)", name.c_str(), kMaxLayers);
    return -1;
}

int PhysicsLayers::NameToLayer(const std::string& name) const {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kMaxLayers; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int index) const {
    // Static, so that the reference returned for an invalid index stays valid after the call.
    static const std::string none;
    return IsValid(index) ? names[static_cast<size_t>(index)] : none;
}

// Writes both rows to keep the matrix symmetric, so Collides gives one answer for either order:
// switching off 2 and 5 clears bit 5 of row 2 and bit 2 of row 5. The version goes up even if no
// bit changed, but not for an invalid index.
void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (!IsValid(a) || !IsValid(b)) return;
    auto set = [&](int row, int column) {
        uint32_t& bits = matrix[static_cast<size_t>(row)];
        bits = collide ? (bits | (1u << column)) : (bits & ~(1u << column));
    };
    set(a, b);
    set(b, a);
    ++version;
}

bool PhysicsLayers::SetCollision(const std::string& a, const std::string& b, bool collide) {
    int ia = NameToLayer(a), ib = NameToLayer(b);
    if (ia < 0 || ib < 0) {
        logging::Writef(LogLevel::Warn, "unknown physics layer in \"%s\" / \"%s\"", a.c_str(), b.c_str());
        return false;
    }
    SetCollision(ia, ib, collide);
    return true;
}

bool PhysicsLayers::Collides(int a, int b) const {
    // Checked before the shift, since shifting a 32-bit value by a negative count or by 32 or more
    // is undefined.
    if (!IsValid(a) || !IsValid(b)) return false;
    return (matrix[static_cast<size_t>(a)] >> b) & 1u;
}

uint32_t PhysicsLayers::CollisionMask(int layer) const {
    return IsValid(layer) ? matrix[static_cast<size_t>(layer)] : 0u;
}

// An unknown name gives 0, which adds nothing when masks are combined with |. Layer 3 gives 8.
uint32_t PhysicsLayers::Bit(const std::string& name) const {
    int index = NameToLayer(name);
    if (index < 0) {
        logging::Writef(LogLevel::Warn, "unknown physics layer \"%s\" in a layer mask", name.c_str());
        return 0;
    }
    return 1u << index;
}

}  // namespace iv
