// TouchIds: gives each finger on the screen a small pointer id (0, 1, 2 ...) that it keeps until
// it is lifted; a lifted finger's id is free for the next one. Device finger ids are large and
// differ per touch device, and must never clash with the mouse's id.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace iv {

class TouchIds {
public:
    // The finger's id, giving it the lowest free one if it is new.
    int Acquire(int64_t device, int64_t finger);
    std::optional<int> Find(int64_t device, int64_t finger) const;
    // Frees the finger's id and returns it, if the finger was known.
    std::optional<int> Release(int64_t device, int64_t finger);
    void Clear() { fingers.clear(); }

private:
    struct Finger {
        int64_t device, finger;
        int id;
    };
    std::vector<Finger> fingers;
};

}  // namespace iv
