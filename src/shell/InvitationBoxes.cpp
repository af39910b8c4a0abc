/*
 * Matches the invitation boxes on screen with the play client's invitations on each Update. It
 * first settles the boxes already open, then opens one for each invitation that is neither open
 * nor in answered. Ids are not removed from answered, so such an invitation gets no second box.
 */
#include "shell/InvitationBoxes.h"

#include <algorithm>

#include "game/PlayClient.h"
#include "shell/MessageBox.h"

namespace iv {

bool InvitationBoxes::Waits(const std::string& scene) { return scene == "3_Game" || scene == "0_Startup"; }

void InvitationBoxes::Update() {
    PlayClient* client = engine().GetSystem<PlayClient>();
    if (!client) return;
    const auto& invitations = client->Invitations();
    const auto listed = [&](const std::string& id) {
        return std::any_of(invitations.begin(), invitations.end(),
                           [&](const PlayInvitation& inv) { return inv.invitation == id; });
    };
    // Runs before the checks below, so the box of an ended invitation also goes while offline or
    // during a match.
    for (auto it = open.begin(); it != open.end();) {
        GameObject* box = it->box.Get();
        if (!box || box->IsBeingDestroyed()) {
            // Gone on its own screen: a button answered it. Gone with its screen: it comes again.
            if (it->scene == engine().ActiveScene()) answered.insert(it->invitation);
            it = open.erase(it);
            continue;
        }
        if (!listed(it->invitation)) {
            engine().Destroy(*box);
            answered.insert(it->invitation);
            it = open.erase(it);
            continue;
        }
        ++it;
    }
    // With a scene change pending, a new box would only vanish with the screen being left.
    if (client->status() != PlayClient::Status::Online || Waits(engine().ActiveScene()) ||
        !engine().PendingScene().empty())
        return;
    // A match under way or starting is what the player is busy with.
    if (const auto& m = client->Match(); m && !m->ended) return;
    for (const PlayInvitation& inv : invitations) {
        if (answered.count(inv.invitation) ||
            std::any_of(open.begin(), open.end(), [&](const Open& o) { return o.invitation == inv.invitation; }))
            continue;
        GameObject* box = ShowMessage(MessageTypes::Invitation2Players, inv.nick);
        // A box that could not be made is not recorded, so the next Update tries again.
        if (!box) continue;
        if (auto* m = box->GetComponent<MessageBox>()) m->invitation = inv.invitation;
        open.push_back({inv.invitation, ObjectRef(*box), engine().ActiveScene()});
    }
}

}  // namespace iv
