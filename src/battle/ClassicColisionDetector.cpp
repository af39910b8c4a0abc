#include "battle/ClassicColisionDetector.h"

#include "game/Tags.h"
#include "platform/physics/Collider2D.h"

namespace iv {

void ClassicColisionDetector::OnTriggerEnter2D(Collider2D& other) {
    // The player's own tank ("Player") counts as a wall, as it always has; the second player's
    // names are tanks.
    const Tag otherTag = TagOf(other.gameObject().tag);
    if (IsOneOf(other.gameObject().tag, Tag::Player1 | Tag::Player2 | Tag::NPC))
        playerOrNPCOnTheWay = true;
    else if (otherTag != Tag::Water)
        wallOnTheWay = true;
    if (otherTag == Tag::Player) playerTankOnTheWay = true;
}

void ClassicColisionDetector::Update() {
    if (!playerOrNPCOnTheWay && !wallOnTheWay && !playerTankOnTheWay) return;
    auto* own = GetComponent<Collider2D>();
    if (!own) return;
    if (!own->OverlapsAny(QueryFilter::SolidOnly())) playerOrNPCOnTheWay = wallOnTheWay = playerTankOnTheWay = false;
}

}  // namespace iv
