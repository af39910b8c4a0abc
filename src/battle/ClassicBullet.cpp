#include "battle/ClassicBullet.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCController.h"
#include "enemies/ClassicNPCSpawn.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/Vibration.h"
#include "shell/_Audio.h"
#include "shell/_UserProfile.h"

namespace iv {

namespace {
// The piece that goes with a struck one: its row partner for a vertical flight (1-2, 3-4), its
// column partner for a horizontal one (1-3, 2-4).
std::string PartnerPiece(const std::string& piece, Directions flight) {
    static const std::string prefix = "Block_Brick_";
    if (piece.size() != prefix.size() + 1 || piece.compare(0, prefix.size(), prefix) != 0) return "";
    const int n = piece.back() - '0';
    if (n < 1 || n > 4) return "";
    const bool vertical = flight == Directions::Up || flight == Directions::Down;
    static const int rowPartner[] = {0, 2, 1, 4, 3};
    static const int columnPartner[] = {0, 3, 4, 1, 2};
    return prefix + std::to_string(vertical ? rowPartner[n] : columnPartner[n]);
}

void SetLayer(GameObject& o, const char* layerName) {
    if (auto* physics = o.engine().GetSystem<PhysicsWorld>()) {
        const int layer = physics->Layers().NameToLayer(layerName);
        if (layer >= 0) o.layer = layer;
    }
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
    const std::string& struckTag = collision.tag;
    if (struckTag == "Brick") {
        HitBrick(*struck);
    } else if (struckTag == "Armor") {
        if (bulletClass >= 4) {
            engine().Destroy(*struck);
            PlayImpact(sAudio ? sAudio->sndImpact_Brick : nullptr);
        } else {
            PlayImpact(sAudio ? sAudio->sndImpact_Edge : nullptr);
        }
    } else if (struckTag == "Block_Gray") {
        PlayImpact(sAudio ? sAudio->sndImpact_Edge : nullptr);
    } else if (struckTag == "NPC") {
        // Only the first contact hits a tank, and enemies' bullets spare enemies.
        if (FromPlayer() && firstScriptRun) HitEnemy(*struck);
    } else if (struckTag == "Player") {
        if (shooter == "NPC") HitPlayer(*struck);
    }
    if (!firstScriptRun) return;
    firstScriptRun = false;
    if (struckTag != "Bullet" && !bulletExplosion.empty()) engine().Instantiate(bulletExplosion, Position());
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
    if (tile && (piecesWhenStruck < 3 || bulletClass >= 4)) engine().Destroy(*tile);
}

void ClassicBullet::HitEnemy(GameObject& tank) {
    auto* npc = tank.GetComponent<ClassicNPCController>();
    // A tank already destroyed by another bullet of the same step is not killed twice.
    if (!npc || tank.IsBeingDestroyed()) return;
    if (auto* shield = tank.GetComponent<Shield>(); shield && shield->shieldEnable) return;
    if (npc->pantoneEnable) {
        npc->pantoneEnable = false;
        if (npc->pantonedObject) npc->pantonedObject->SetActive(false);
        SetLayer(tank, "NPC");
        return;
    }
    if (npc->blink == 100) {
        // The bonus generator answers to its operation's name on the controller object.
        if (GameObject* manager = engine().FindWithTag("GameManager")) manager->SendMessage("GenerateBonus");
        npc->blink = 0;
    }
    if (--npc->health > 0) {
        if (sAudio) sAudio->PlaySoundWorld(sAudio->sndImpact_ArmorTank, 0.5f);
        npc->UpdateAnimation();
        return;
    }
    if (npc->typeNPC == "1") ++ClassicGame::numberOfNPCsDestroyedType1;
    else if (npc->typeNPC == "2") ++ClassicGame::numberOfNPCsDestroyedType2;
    else if (npc->typeNPC == "3") ++ClassicGame::numberOfNPCsDestroyedType3;
    else if (npc->typeNPC == "4") ++ClassicGame::numberOfNPCsDestroyedType4;
    ClassicNPCSpawn::lastSpawnTime = static_cast<float>(engine().time().fixedUnscaledTime) - 1.5f;
    npc->DestroyObject(false);
}

void ClassicBullet::HitPlayer(GameObject& tank) {
    auto* player = tank.GetComponent<ClassicPlayerMove>();
    if (!player) return;
    auto* shield = tank.GetComponent<Shield>();
    if (player->spawnState || (shield && shield->shieldEnable)) return;
    if (sUserProfile && sUserProfile->settingVibrationInGame) Vibration::Vibrate(engine(), 300);
    if (player->pantoneEnable) {
        ClassicGame::player1PantoneEnable = false;
        player->pantoneEnable = false;
        if (player->pantonedObject) player->pantonedObject->SetActive(false);
        SetLayer(tank, "Player");
        return;
    }
    if (ClassicGame::playerClass < 4) {
        if (--player->health <= 0) player->DestroyObject();
    } else {
        ClassicGame::playerClass = 3;  // the tank survives without its armour-breaking power
    }
}

void ClassicBullet::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (o.tag != "Grass" || bulletClass != 5 || ClassicGame::currentStage < 3) return;
    engine().Destroy(o);
    PlayImpact(sAudio ? sAudio->sndImpact_Brick : nullptr);
}

void ClassicBullet::DestroyObject() {
    if (!bulletExplosion.empty()) engine().Instantiate(bulletExplosion, Position());
    engine().Destroy(gameObject());
}

}  // namespace iv
