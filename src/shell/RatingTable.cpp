/*
 * Turns what the play client holds into one block of text and keeps it current by polling. Update
 * asks for the ratings once, when the client is online, and redraws only when the client's version
 * differs from the one last drawn. TableText reads nothing but the client it is given, so the text
 * does not depend on the window's state.
 */
#include "shell/RatingTable.h"

#include <cstdio>

#include "game/PlayClient.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
// One row in the table's columns; a nick is the player's own text, shown as it is, cut to its
// column.
std::string Columns(const std::string& rank, const std::string& nick, const std::string& level,
                    const std::string& score) {
    char line[128];
    // The columns and the spaces between them make 6 + 1 + 20 + 1 + 6 + 1 + 10 = 45 characters.
    // The widths are minimums, so a longer number widens its row, and snprintf cuts the line at
    // 127.
    std::snprintf(line, sizeof line, "%-6s %-20s %6s %10s", rank.c_str(), nick.substr(0, 20).c_str(), level.c_str(),
                  score.c_str());
    return line;
}

std::string Row(const RatingRow& r) {
    return Columns("#" + std::to_string(r.rank), r.nick, std::to_string(r.level), std::to_string(r.score));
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
    UpdateValues();
}

void RatingTable::Update() {
    auto* client = engine().GetSystem<PlayClient>();
    if (!client) return;
    // Asked once the client is signed in: at once, or when a connection under way comes up.
    if (!asked && client->status() == PlayClient::Status::Online) {
        asked = true;
        client->RequestRatings();
    }
    if (client->Version() != shownVersion) UpdateValues();
}

void RatingTable::BackButton() { engine().Destroy(gameObject()); }

std::string RatingTable::TableText(const PlayClient* client) {
    // Tested before the general check below, which would also catch a connecting client and tell
    // the player to go online.
    if (client && client->status() == PlayClient::Status::Connecting) return "CONNECTING TO THE PLAY SERVER...";
    if (!client || client->status() != PlayClient::Status::Online) return kNoServer;
    if (!client->RatingsLoaded()) return "ASKING THE PLAY SERVER...";
    std::string out = Columns("RANK", "NICK", "LEVEL", "SCORE") + "\n\n";
    const auto& top = client->RatingsTop();
    if (top.empty()) out += "No ratings to show yet.\n";
    for (size_t i = 0; i < top.size() && i < static_cast<size_t>(kTopRows); ++i) out += Row(top[i]) + "\n";
    out += "\n";
    out += client->RatingsOwn() ? Row(*client->RatingsOwn()) + "  YOU" : std::string("YOU: no rated run yet");
    out += "\n\nFRIENDS\n";
    int shown = 0;
    for (const auto& r : client->RatingsFriends()) {
        // Skipped before counting, so the player's own row takes none of the friend places. With
        // four others, three are printed and the fourth ends the loop.
        if (r.id == client->OwnId()) continue;
        if (shown++ == kFriendRows) break;
        out += Row(r) + "\n";
    }
    if (shown == 0) out += "none rated yet\n";
    return out;
}

void RatingTable::UpdateValues() {
    const auto* client = engine().GetSystem<PlayClient>();
    // Noted on every fill, so Update does not redraw the same version; without a client it is 0.
    shownVersion = client ? client->Version() : 0;
    if (UIText* text = table.Get()) text->text = TableText(client);
}

}  // namespace iv
