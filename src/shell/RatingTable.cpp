#include "shell/RatingTable.h"

#include <cstdio>

#include "game/PlayClient.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
std::string Row(const RatingRow& r) {
    // A nick is the player's own text: shown as it is, cut to its column.
    std::string nick = r.nick.substr(0, 18);
    char line[96];
    std::snprintf(line, sizeof line, "#%-4d %-18s  %5d  %9lld", r.rank, nick.c_str(), r.level,
                  static_cast<long long>(r.score));
    return line;
}
}  // namespace

void RatingTable::Awake() {
    IronvaleOnline::Awake();
    Bind("BackButton", [this] { BackButton(); });
    Bind("UpdateValues", [this] { UpdateValues(); });
}

void RatingTable::OnEnable() {
    if (enabledOnce) return;
    enabledOnce = true;
    if (Canvas* canvas = comCanvas.Get()) canvas->worldCamera = comMainCamera;
    if (auto* client = engine().GetSystem<PlayClient>(); client && client->status() == PlayClient::Status::Online)
        client->RequestRatings();
    UpdateValues();
}

void RatingTable::Update() {
    const auto* client = engine().GetSystem<PlayClient>();
    if (client && client->Version() != shownVersion) UpdateValues();
}

void RatingTable::BackButton() { engine().Destroy(gameObject()); }

std::string RatingTable::TableText(const PlayClient* client) {
    if (!client || client->status() != PlayClient::Status::Online) return kNoServer;
    if (!client->RatingsLoaded()) return "ASKING THE PLAY SERVER...";
    std::string out;
    const auto& top = client->RatingsTop();
    if (top.empty()) out += "No ratings to show yet.\n";
    for (size_t i = 0; i < top.size() && i < static_cast<size_t>(kTopRows); ++i) out += Row(top[i]) + "\n";
    out += "\nYOU:  ";
    out += client->RatingsOwn() ? Row(*client->RatingsOwn()) : std::string("no rated run yet");
    out += "\n\nFRIENDS\n";
    int shown = 0;
    for (const auto& r : client->RatingsFriends()) {
        if (r.id == client->OwnId()) continue;
        if (shown++ == kFriendRows) break;
        out += Row(r) + "\n";
    }
    if (shown == 0) out += "none rated yet\n";
    return out;
}

void RatingTable::UpdateValues() {
    const auto* client = engine().GetSystem<PlayClient>();
    shownVersion = client ? client->Version() : 0;
    if (UIText* text = table.Get()) text->text = TableText(client);
}

}  // namespace iv
