/*
 * Latches one of two flags by the tag of whatever enters, with water raising neither. Update tests
 * for solid overlap only while a flag is up and clears both together, so a flag can outlast the
 * object that raised it.
 */
#include "battle/ClassicColisionDetector.h"

#include "platform/physics/Collider2D.h"

namespace iv {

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
    if (!own->OverlapsAny(QueryFilter::SolidOnly())) playerOrNPCOnTheWay = wallOnTheWay = false;
}

}  // namespace iv
