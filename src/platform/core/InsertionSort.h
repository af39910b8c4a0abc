// A stable insertion sort for lists that are nearly in order already (a frame's sprites by depth,
// a step's contacts, the canvases): it moves only what is out of place and, unlike
// std::stable_sort, takes no buffer from the heap.
#pragma once

#include <iterator>
#include <utility>

namespace iv {

// Sorts [first, last) by `before`, keeping equal items in their order; true when anything moved.
template <class It, class Before>
bool InsertionSort(It first, It last, Before before) {
    bool moved = false;
    if (first == last) return moved;
    for (It i = std::next(first); i != last; ++i) {
        if (!before(*i, *std::prev(i))) continue;
        auto moving = std::move(*i);
        It j = i;
        for (; j != first && before(moving, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(moving);
        moved = true;
    }
    return moved;
}

}  // namespace iv
