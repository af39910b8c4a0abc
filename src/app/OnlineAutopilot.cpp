/*
 * Takes an unattended run from sign-in to a started match, one small decision a frame. Step looks
 * at the time limit and the client's status first, then runs the accepting and the inviting
 * halves, which may both be on in one run. The step text is what reports show, and a few branches
 * test it too. The answered set keeps a request still listed by the client from being answered
 * again. Once the match is handed over or the run has failed, Step does nothing more.
 */
#include "app/OnlineAutopilot.h"

#include "game/Modules.h"
#include "game/PlayClient.h"
#include "game/UserProfileModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace iv::app {

namespace {
constexpr int kMostInvitations = 5;  // declined or expired ones are sent again, this often
constexpr const char* kRejoining = "joining again the match this game was playing";

// The pointer leads into the list given, so it must not be kept past a change to that list; null
// means nobody has the nick.
const PlayPerson* ByNick(const std::vector<PlayPerson>& people, const std::string& nick) {
    for (const auto& p : people)
        if (p.nick == nick) return &p;
    return nullptr;
}
}  // namespace

// The clock starts here, so waiting for the profile and connecting count against the time limit as
// well.
OnlineAutopilot::OnlineAutopilot(Engine& e, const Options& o) : engine(e), options(o), started(PlayClient::Now()) {}

void OnlineAutopilot::Step() {
    if (handedOver || failed) return;
    const double now = PlayClient::Now();
    PlayClient& client = PlayClient::Of(engine);
    if (now - started > options.onlineSeconds) {
        failed = true;
        failure = "online: no match after " + std::to_string(static_cast<int>(options.onlineSeconds)) +
                  " s; the last step was \"" + step + "\" (" + client.StatusText() + ")";
        LogError(failure);
        return;
    }
    if (!clientStarted) {
        // The profile has loaded the setting and the nick once the start-up scene made it.
        const UserProfileModule* profile = Modules::Of(engine).userProfile.Get();
        // Not an error: the next frame looks again, until the time limit ends the run.
        if (!profile) return;
        client.Start(profile->playServer2Players, profile->playerNick.empty() ? "PLAYER" : profile->playerNick);
        clientStarted = true;
        step = "connecting";
    }
    // These three states end the run at once. Other states short of Online are waited out below,
    // under the time limit.
    if (client.status() == PlayClient::Status::Refused || client.status() == PlayClient::Status::BadAddress ||
        client.status() == PlayClient::Status::NoAddress) {
        failed = true;
        failure = "online: " + client.StatusText();
        LogError(failure);
        return;
    }
    if (client.status() != PlayClient::Status::Online) return;
    // A match taken up again but not yet joined holds back the accepting and inviting below, so no
    // new match is started beside it.
    if (const auto& m = client.Match(); m && m->resumed && !m->joined) {
        step = kRejoining;
        return;
    }
    if (step == kRejoining) step = "connecting";  // that match was over: the run goes on without it
    if (const auto& m = client.Match(); m && !m->ended) {
        // The run plays the match in a battle of its own (OnlineRun), which joins it.
        match = *m;
        step = "in the match";
        handedOver = true;
        return;
    }
    if (options.acceptInvitations) Accepter();
    if (!options.invite.empty()) Inviter();
}

void OnlineAutopilot::Accepter() {
    PlayClient& client = PlayClient::Of(engine);
    for (const auto& p : client.Incoming()) {
        // insert gives false for a key already there, so a request that stays listed over many
        // frames is accepted once. The prefixes keep friend ids and invitation ids apart in the
        // one set.
        if (!answered.insert("friend:" + p.id).second) continue;
        client.FriendStep("friend_accept", p.id);
        step = "accepting " + p.nick + "'s friend request";
    }
    for (const auto& inv : client.Invitations()) {
        if (!answered.insert("invitation:" + inv.invitation).second) continue;
        client.AcceptInvitation(inv.invitation);
        step = "accepting " + inv.nick + "'s invitation";
    }
    // Written only over "connecting", so it does not hide a later step; with someone to invite,
    // Inviter sets the text itself.
    if (options.invite.empty() && step == "connecting") step = "waiting for a friend request or an invitation";
}

// Tries the stages from the last to the first: already friends, asked by them, asked by us, found,
// not found. The first that fits acts and returns. No stage is stored: each frame reads it again
// from the client's lists, so a change made by the other side is picked up on the next call.
void OnlineAutopilot::Inviter() {
    PlayClient& client = PlayClient::Of(engine);
    const double now = PlayClient::Now();
    const std::string& nick = options.invite;
    if (const PlayPerson* f = ByNick(client.Friends(), nick)) {
        if (!f->online) {
            step = "waiting for " + nick + " to come online";
            return;
        }
        if (!client.SentInvitation().empty()) {
            step = "waiting for " + nick + " to answer the invitation";
            return;
        }
        // Sent and not answered yet, or ended (declined, expired): again after a pause.
        if (now - lastInvite < 2) return;
        // Reached only with no invitation open and two seconds after the last one. Five may go
        // out; when the fifth has ended as well, the run fails here instead of sending a sixth.
        if (invitations >= kMostInvitations) {
            failed = true;
            failure = "online: " + nick + " did not take " + std::to_string(kMostInvitations) + " invitations (" +
                      client.InvitationEnd() + ")";
            LogError(failure);
            return;
        }
        ++invitations;
        lastInvite = now;
        // Without a level option the invitation is for level 1, and the seed goes out as its low
        // 32 bits.
        client.Invite(f->id, options.level.value_or(1), static_cast<uint32_t>(options.seed));
        step = "inviting " + nick;
        return;
    }
    // The other side asked first, so their request is accepted and none is sent back. The key is
    // the one Accepter uses, so whichever comes first answers it.
    if (const PlayPerson* asked = ByNick(client.Incoming(), nick)) {
        if (answered.insert("friend:" + asked->id).second) client.FriendStep("friend_accept", asked->id);
        step = "accepting " + nick + "'s friend request";
        return;
    }
    if (ByNick(client.Outgoing(), nick)) {
        step = "waiting for " + nick + " to accept the friend request";
        return;
    }
    // Hits count only when they belong to a search for this nick. A hit ends the frame's work even
    // if no request goes out, so the search is not repeated while it stands.
    if (const PlayPerson* hit = ByNick(client.SearchHits(), nick); hit && client.SearchQuery() == nick) {
        if (hit->state == 1 && answered.insert("request:" + hit->id).second) {
            client.FriendStep("friend_request", hit->id);
            step = "asking " + nick + " to be friends";
        }
        return;
    }
    // Not found yet (the other may not have made the account): search again now and then.
    if (now - lastSearch >= 1) {
        // Noted before the search goes out, which keeps searches at least a second apart.
        lastSearch = now;
        client.Search(nick);
        step = "searching for " + nick;
    }
}

nlohmann::ordered_json OnlineAutopilot::Report() const {
    const PlayClient* client = engine.GetSystem<PlayClient>();
    nlohmann::ordered_json j = {{"step", step}, {"failed", failed}};
    // Without a client there is only the step and the failure flag to tell.
    if (!client) return j;
    j["status"] = client->StatusText();
    j["id"] = client->OwnId();
    j["nick"] = client->OwnNick();
    if (const auto& m = match) {
        j["match"] = {
            {"match", m->match},           {"side", m->side},           {"seed", m->seed}, {"level", m->level},
            {"opponent", m->opponentNick}, {"opponent_id", m->opponent}};
    }
    return j;
}

}  // namespace iv::app
