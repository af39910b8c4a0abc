#include "battle/ClassicColisionDetector.h"

#include <vector>

#include "platform/physics/Collider2D.h"

namespace iv {

namespace {
// What the detectors' queries find; only the count is read, so one list serves them all and
// keeps its memory (four detectors come with every tank born).
thread_local std::vector<Collider2D*> overlaps;
}  // namespace

void ClassicColisionDetector::Awake() {
    if (overlaps.capacity() == 0) overlaps.reserve(10);
}

void ClassicColisionDetector::OnTriggerEnter2D(Collider2D& other) {
    const std::string& otherTag = other.gameObject().tag;
    if (otherTag == "Player1" || otherTag == "Player2" || otherTag == "NPC")
        playerOrNPCOnTheWay = true;
    else if (otherTag != "Water")
        wallOnTheWay = true;
}

void ClassicColisionDetector::Update() {
    if (!playerOrNPCOnTheWay && !wallOnTheWay) return;
    auto* own = GetComponent<Collider2D>();
    if (!own) return;
    if (own->Overlap(QueryFilter::SolidOnly(), overlaps) == 0) playerOrNPCOnTheWay = wallOnTheWay = false;
}

}  // namespace iv
