#include "battle/ClassicBullet.h"

#include "game/AudioModule.h"
#include "game/IBulletTarget.h"
#include "game/Tags.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace iv {

namespace {
// The piece that goes with a struck one: its row partner for a vertical flight (1-2, 3-4), its
// column partner for a horizontal one (1-3, 2-4).
std::string PartnerPiece(const std::string& piece, Directions flight) {
    static const std::string prefix = "Block_Brick_";
    // The name must be the prefix plus one character, and the range test below keeps the table
    // index within 1 to 4. Flying up into Block_Brick_1 gives Block_Brick_2; flying left into it
    // gives Block_Brick_3.
    if (piece.size() != prefix.size() + 1 || piece.compare(0, prefix.size(), prefix) != 0) return "";
    const int n = piece.back() - '0';
    if (n < 1 || n > 4) return "";
    const bool vertical = flight == Directions::Up || flight == Directions::Down;
    static const int rowPartner[] = {0, 2, 1, 4, 3};
    static const int columnPartner[] = {0, 3, 4, 1, 2};
    return prefix + std::to_string(vertical ? rowPartner[n] : columnPartner[n]);
}

}  // namespace

void ClassicBullet::Start() {
    firstScriptRun = true;
    Shot();
}

void ClassicBullet::Shot() {
    const float v = bulletVelocity;
    Vec2 velocity;
    switch (shootDirection) {
        case Directions::Up: velocity = {0, v}; break;
        case Directions::Down: velocity = {0, -v}; break;
        case Directions::Left: velocity = {-v, 0}; break;
        case Directions::Right: velocity = {v, 0}; break;
    }
    if (comRigidbody2D) comRigidbody2D->SetVelocity(velocity);
    if (FromPlayer() && sAudio) sAudio->PlaySoundWorld(sAudio->sndTank_Shoot, 0.5f);
}

void ClassicBullet::PlayImpact(const ClipPtr& clip) {
    if (FromPlayer() && sAudio) sAudio->PlaySoundWorld(clip, 0.5f);
}

void ClassicBullet::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* struck = collision.gameObject;
    if (!struck) return;
    const Tag struckTag = TagOf(collision.tag);
    if (struckTag == Tag::Brick) {
        HitBrick(*struck);
    } else if (struckTag == Tag::Armor) {
        if (bulletClass >= 4) {
            engine().Destroy(*struck);
            PlayImpact(sAudio ? sAudio->sndImpact_Brick : nullptr);
        } else {
            PlayImpact(sAudio ? sAudio->sndImpact_Edge : nullptr);
        }
    } else if (struckTag == Tag::BlockGray) {
        PlayImpact(sAudio ? sAudio->sndImpact_Edge : nullptr);
    } else if (struckTag == Tag::NPC) {
        // Only the first contact hits a tank, and enemies' bullets spare enemies.
        if (FromPlayer() && firstScriptRun) HitTarget(*struck);
    } else if (struckTag == Tag::Player) {
        // A player's bullet reaches a player's tank only in a battle of two (the layers let it
        // through otherwise); the tank's rules make it a stun.
        if (shooter == Shooter::NPC || (FromPlayer() && firstScriptRun)) HitTarget(*struck);
    }
    if (!firstScriptRun) return;
    firstScriptRun = false;
    if (struckTag != Tag::Bullet && !bulletExplosion.empty()) engine().Instantiate(bulletExplosion, Position());
    engine().Destroy(gameObject());
}

void ClassicBullet::HitBrick(GameObject& piece) {
    GameObject* tile = piece.Parent();
    // Pieces removed earlier in this frame are still children, as are those this contact removes.
    const size_t piecesWhenStruck = tile ? tile->Children().size() : 1;
    if (tile)
        if (GameObject* partner = tile->FindChild(PartnerPiece(piece.name, shootDirection))) engine().Destroy(*partner);
    PlayImpact(sAudio ? sAudio->sndImpact_Brick : nullptr);
    engine().Destroy(piece);
    // A whole tile counts 4 pieces, so the first hit takes two and leaves the tile; the next
    // counts 2 and removes it. Class 4 and up clears the tile at once.
    if (tile && (piecesWhenStruck < 3 || bulletClass >= 4)) engine().Destroy(*tile);
}

void ClassicBullet::HitTarget(GameObject& target) {
    // The struck tank applies its own hit rules.
    if (auto* rules = target.GetComponent<IBulletTarget>())
        rules->OnBulletHit({shooter, bulletClass, shootDirection, FromPlayer() ? player : 0});
}

void ClassicBullet::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (TagOf(o.tag) != Tag::Grass || bulletClass != 5 || Run().currentStage < 3) return;
    engine().Destroy(o);
    PlayImpact(sAudio ? sAudio->sndImpact_Brick : nullptr);
}

void ClassicBullet::DestroyObject() {
    if (!bulletExplosion.empty()) engine().Instantiate(bulletExplosion, Position());
    engine().Destroy(gameObject());
}

}  // namespace iv
