/*
 * Answers the first bullet contact, from either side, with explosion, wreck and sound, announces
 * the loss through the eagleDestroyed event, then hides the bonus panel and its own object. That
 * last step is also the state the handler checks to ignore later contacts.
 */
#include "battle/ClassicGerb.h"

#include "game/AudioModule.h"
#include "game/BattleEvents.h"
#include "game/Tags.h"
#include "platform/physics/Collision2D.h"

namespace iv {

void ClassicGerb::OnCollisionEnter2D(const Collision2D& collision) {
    if (!IsOneOf(collision.tag, Tag::Bullet | Tag::NPCBullet)) return;
    // A second bullet in the same step finds the eagle already gone.
    if (!gameObject().activeSelf()) return;
    Vec3 here = Position();
    // Both templates are optional; an empty name just skips that effect.
    if (!bigExplosion.empty()) engine().Instantiate(bigExplosion, here);
    if (!brokenFlag.empty()) engine().Instantiate(brokenFlag, here);
    if (sAudio) sAudio->PlaySoundWorld(sAudio->sndExplosion_Eagle, 0.5f);
    BattleEvents::Of(engine()).eagleDestroyed.Emit({});
    if (bonusPanel) bonusPanel->SetActive(false);
    // Must stay in the handler: the activeSelf check above relies on it, and without it another
    // bullet would emit the event again.
    gameObject().SetActive(false);
}

void ClassicGerb::LoadScoreScene() { engine().LoadScene("4_Score"); }

}  // namespace iv
