// PhysicsLayers: the named physics layers (at most 32) and the symmetric matrix of which layers
// collide. Queries use masks built from the same names.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace iv {

class PhysicsLayers {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // Layer 0 is named "Default"; every pair of layers collides until told otherwise.
    PhysicsLayers();

    // Names the layer at index. False (and a log line) when the index is outside 0..31 or the
    // name is empty or already used by another layer.
    bool SetName(int index, const std::string& name);
    // Names the lowest unnamed layer and returns its index; -1 (and a log line) when all 32 are
    // named. Returns the existing index when the name is already there.
    int Add(const std::string& name);
    // -1 for an unknown name.
    int NameToLayer(const std::string& name) const;
    // Empty for an unnamed or out-of-range layer.
    const std::string& LayerToName(int index) const;

    // Symmetric: SetCollision(a, b, x) also sets (b, a). Out-of-range indices are ignored.
    void SetCollision(int a, int b, bool collide);
    // False (and a log line) when either name is unknown.
    bool SetCollision(const std::string& a, const std::string& b, bool collide);
    bool Collides(int a, int b) const;
    // Every layer that collides with this one, as a mask.
    uint32_t CollisionMask(int layer) const;

    // One bit per named layer; an unknown name is logged and adds nothing.
    template <class... Names>
    uint32_t LayerMask(const Names&... names) const {
        uint32_t mask = 0;
        ((mask |= Bit(std::string(names))), ...);
        return mask;
    }
    static uint32_t MaskOf(int layer) { return IsValid(layer) ? (1u << layer) : 0u; }
    static bool IsValid(int layer) { return layer >= 0 && layer < kMaxLayers; }

    // Bumped by every change of the matrix, so the world knows to filter its contacts again.
    uint64_t Version() const { return version; }

private:
    uint32_t Bit(const std::string& name) const;

    std::array<std::string, kMaxLayers> names;
    std::array<uint32_t, kMaxLayers> matrix;
    uint64_t version = 0;
};

}  // namespace iv
