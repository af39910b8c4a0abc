// StaticGrid: the fixtures of the shared static bodies (the field's tiles, which never move: a
// moved one is built again) by the unit cell that holds the middle of their bounds. Box2D's tree
// holds them too, but a field of bricks packs its boxes so close that an area query there visits
// much of the tree; the cells around a query and the few moving bodies give the same candidates
// for less. Each fixture sits in one cell, and a query reaches as far out as the widest fixture
// does; a fixture wider than a few cells, or far off, goes to a short list that every query reads.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace iv {

class StaticGrid {
public:
    void Insert(b2Fixture* fixture);
    void Remove(b2Fixture* fixture);
    // Adds to out every fixture whose bounds (b2Fixture::GetAABB) meet `bounds`, each once.
    void Gather(const b2AABB& bounds, std::vector<b2Fixture*>& out) const;
    size_t Size() const { return count; }

private:
    static constexpr float kFar = 1e4f;     // beyond this a fixture goes to the short list
    static constexpr float kWidest = 2.0f;  // so does one whose bounds are wider or taller
    bool Cell(const b2AABB& bounds, int& x, int& y) const;
    void Grow(int x, int y);
    std::vector<b2Fixture*>& At(int x, int y) { return cells[static_cast<size_t>((y - y0) * width + (x - x0))]; }

    std::vector<std::vector<b2Fixture*>> cells;
    int x0 = 0, y0 = 0, width = 0, height = 0;
    float reach = 0;  // the widest half extent of a fixture in a cell
    std::vector<b2Fixture*> loose;
    size_t count = 0;
};

}  // namespace iv
