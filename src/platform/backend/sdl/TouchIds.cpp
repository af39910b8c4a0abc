/*
 * Keeps a list of the fingers now down, matched by device and finger number together: Acquire adds
 * an entry, Release removes it, and Find only looks.
 */
#include "platform/backend/sdl/TouchIds.h"

#include <algorithm>

namespace iv {

int TouchIds::Acquire(int64_t device, int64_t finger) {
    if (auto known = Find(device, finger)) return *known;
    // Counts up from 0 past the ids in use: with 0 and 2 taken, the new finger gets 1.
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers.push_back(Finger{device, finger, id});
    return id;
}

std::optional<int> TouchIds::Find(int64_t device, int64_t finger) const {
    for (const auto& f : fingers)
        if (f.device == device && f.finger == finger) return f.id;
    return std::nullopt;
}

std::optional<int> TouchIds::Release(int64_t device, int64_t finger) {
    for (auto it = fingers.begin(); it != fingers.end(); ++it)
        if (it->device == device && it->finger == finger) {
            int id = it->id;
            fingers.erase(it);
            return id;
        }
    return std::nullopt;
}

}  // namespace iv
