/*
 * Start records where each entry rests, and LateUpdate places it every frame at that point plus
 * the part of its offset still left.
 */
#include "shell/MenuOpening.h"

#include <algorithm>

#include "platform/render/Animator.h"
#include "platform/tween/Ease.h"

namespace iv {

void MenuOpening::Start() {
    rest.clear();
    // An empty entry still gets a placeholder, so both lists share one index.
    for (const Entry& e : entries) rest.push_back(e.object ? e.object->LocalPosition() : Vec3{});
    LateUpdate();
}

float MenuOpening::Progress() const {
    const Animator* animator = GetComponent<Animator>();
    if (!animator) return 1;
    if (animator->CurrentStateName() == waitingState && animator->GetBool("RunAnimation")) return 0;
    if (animator->CurrentStateName() != openingState) return 1;
    const float length = animator->CurrentStateLength();
    return length > 0 ? std::clamp(static_cast<float>(animator->CurrentStateTime()) / length, 0.0f, 1.0f) : 1.0f;
}

void MenuOpening::LateUpdate() {
    const float t = Progress();
    for (size_t i = 0; i < entries.size() && i < rest.size(); ++i) {
        const Entry& e = entries[i];
        if (!e.object) continue;
        const float span = std::max(e.end - e.start, 1e-3f);
        // With a start of 0.2, an end of 0.6 and t at 0.4, half the share has passed; OutQuad
        // gives 0.75, so a 100-pixel offset has 25 left. The floor on the span prevents division
        // by zero.
        const float k = Evaluate(Ease::OutQuad, std::clamp((t - e.start) / span, 0.0f, 1.0f));
        const Vec3 r = rest[i];
        e.object->SetLocalPosition({r.x + e.from.x * (1 - k), r.y + e.from.y * (1 - k), r.z});
    }
}

}  // namespace iv
