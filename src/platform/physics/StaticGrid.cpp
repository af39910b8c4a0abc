// The static fixtures by cell.
#include "platform/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

namespace iv {

// Files each fixture under the unit cell of its middle, in a row-major array that grows on demand,
// or in the loose list when it is too big or too far off. Removal works the cell out again from
// the fixture's bounds, so these must still be what they were at insertion.
bool StaticGrid::Cell(const b2AABB& bounds, int& x, int& y) const {
    const b2Vec2 size = bounds.upperBound - bounds.lowerBound;
    const b2Vec2 middle = bounds.GetCenter();
    // Negating the whole test sends NaN bounds to the loose list too, and the limit keeps the
    // casts below within int.
    if (!(size.x <= kWidest && size.y <= kWidest && std::fabs(middle.x) < kFar && std::fabs(middle.y) < kFar))
        return false;
    // Floor, not a bare cast: -0.5 belongs to cell -1, while truncation would put it in cell 0.
    x = static_cast<int>(std::floor(middle.x));
    y = static_cast<int>(std::floor(middle.y));
    return true;
}

void StaticGrid::Grow(int x, int y) {
    // Room for the new cell and a margin, so a field filled cell by cell grows a few times only.
    constexpr int kMargin = 8;
    // A first fixture in column 3 gives columns -5 to 11, 17 wide.
    const int nx0 = width == 0 ? x - kMargin : std::min(x0, x - kMargin);
    const int ny0 = height == 0 ? y - kMargin : std::min(y0, y - kMargin);
    const int nx1 = width == 0 ? x + kMargin : std::max(x0 + width - 1, x + kMargin);
    const int ny1 = height == 0 ? y + kMargin : std::max(y0 + height - 1, y + kMargin);
    std::vector<std::vector<b2Fixture*>> grown(static_cast<size_t>((nx1 - nx0 + 1) * (ny1 - ny0 + 1)));
    for (int cy = 0; cy < height; ++cy)
        for (int cx = 0; cx < width; ++cx)
            grown[static_cast<size_t>((cy + y0 - ny0) * (nx1 - nx0 + 1) + (cx + x0 - nx0))] =
                std::move(cells[static_cast<size_t>(cy * width + cx)]);
    cells = std::move(grown);
    x0 = nx0;
    y0 = ny0;
    width = nx1 - nx0 + 1;
    height = ny1 - ny0 + 1;
}

void StaticGrid::Insert(b2Fixture* fixture) {
    const b2AABB& bounds = fixture->GetAABB(0);
    ++count;
    int x, y;
    if (!Cell(bounds, x, y)) {
        loose.push_back(fixture);
        return;
    }
    if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height) Grow(x, y);
    At(x, y).push_back(fixture);
    const b2Vec2 half = 0.5f * (bounds.upperBound - bounds.lowerBound);
    // Removal never lowers this, so queries may look wider than needed but miss nothing.
    reach = std::max(reach, std::max(half.x, half.y));
}

void StaticGrid::Remove(b2Fixture* fixture) {
    int x, y;
    std::vector<b2Fixture*>& list = Cell(fixture->GetAABB(0), x, y) ? At(x, y) : loose;
    auto at = std::find(list.begin(), list.end(), fixture);
    if (at == list.end()) return;
    *at = list.back();
    list.pop_back();
    --count;
}

}  // namespace iv
