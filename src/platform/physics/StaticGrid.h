// StaticGrid: the fixtures of the shared static bodies (the field's tiles, which never move: a
// moved one is built again) by the unit cell that holds the middle of their bounds. Box2D's tree
// holds them too, but a field of bricks packs its boxes so close that an area query there visits
// much of the tree; the cells around a query and the few moving bodies give the same candidates
// for less. Each fixture sits in one cell, and a query reaches as far out as the widest fixture
// does; a fixture wider than a few cells, or far off, goes to a short list that every query reads.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace iv {

class StaticGrid {
public:
    void Insert(b2Fixture* fixture);
    void Remove(b2Fixture* fixture);
    // Calls visit(fixture) for every fixture whose bounds (b2Fixture::GetAABB) meet `bounds`,
    // each once, until a call returns true; true then.
    template <class Visit>
    bool Any(const b2AABB& bounds, Visit&& visit) const;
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

template <class Visit>
bool StaticGrid::Any(const b2AABB& bounds, Visit&& visit) const {
    for (b2Fixture* f : loose)
        if (b2TestOverlap(f->GetAABB(0), bounds) && visit(f)) return true;
    if (width == 0) return false;
    // A fixture meets the bounds only if its middle lies within its half extent of them.
    const auto cell = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -kFar, kFar))); };
    const int cx0 = std::max(x0, cell(bounds.lowerBound.x - reach)),
              cy0 = std::max(y0, cell(bounds.lowerBound.y - reach));
    const int cx1 = std::min(x0 + width - 1, cell(bounds.upperBound.x + reach));
    const int cy1 = std::min(y0 + height - 1, cell(bounds.upperBound.y + reach));
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x)
            for (b2Fixture* f : cells[static_cast<size_t>((y - y0) * width + (x - x0))])
                if (b2TestOverlap(f->GetAABB(0), bounds) && visit(f)) return true;
    return false;
}

}  // namespace iv
