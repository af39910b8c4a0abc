/*
 * Runs the two-player menu, which either starts a same-screen battle or shows an online page that
 * follows the play client. The button handlers change the visible page, the page number or the
 * client. Update compares the client's Version with shownVersion and calls Refresh when they
 * differ. Refresh has Entries build the whole list anew, cuts out the current page and has each
 * friend line draw one entry. Setting shownVersion to ~0 forces a redraw when the client itself
 * has not changed.
 */
#include "shell/Classic2PlayersMenu.h"

#include "battle/ClassicGame.h"
#include "game/PlayClient.h"
#include "game/UserProfileModule.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UIText.h"
#include "shell/FriendLineUnit.h"
#include "shell/MessageBox.h"

namespace iv {

void Classic2PlayersMenu::Awake() {
    IronvaleOnline::Awake();
    Bind("SameScreenButton", [this] { SameScreenButton(); });
    Bind("OnlineButton", [this] { OnlineButton(); });
    Bind("CloseOnline", [this] { CloseOnline(); });
    Bind("SearchButton", [this] { SearchButton(); });
    Bind("MoreButton", [this] { MoreButton(); });
}

void Classic2PlayersMenu::SameScreenButton() {
    // Without a profile, or with a stored level below 1, the battle is level 1.
    const int level = sUserProfile ? sUserProfile->playerMaxOpenedLevel : 1;
    Run().constructedLevel = 0;
    Run().ResetSessionScores();
    ClassicGame::StartLevel(engine(), level < 1 ? 1 : level, 2);
}

void Classic2PlayersMenu::StartClient() {
    if (!sUserProfile) return;
    std::string nick = sUserProfile->playerNick;
    // The search gives npos for an empty nick as well as for one made of spaces, so both become
    // PLAYER.
    if (nick.find_first_not_of(' ') == std::string::npos) nick = "PLAYER";
    PlayClient::Of(engine()).Start(sUserProfile->playServer2Players, nick);
}

void Classic2PlayersMenu::OnlineButton() {
    StartClient();
    if (mainPage) mainPage->SetActive(false);
    if (onlinePage) {
        onlinePage->SetActive(true);
        if (auto* events = EventSystem::Of(engine()))
            if (GameObject* search = onlinePage->FindChild("SearchButton")) events->SetSelectedGameObject(search);
    }
    // Refresh does not touch shownVersion, so after the direct call below the next Update draws
    // once more and picks up what starting the client has changed.
    shownVersion = ~0ull;
    page = 0;
    Refresh();
}

void Classic2PlayersMenu::CloseOnline() {
    if (onlinePage) onlinePage->SetActive(false);
    // The focus moves to ONLINE only after the main page is on again, so keys and pad go on from
    // the button that led to the online page.
    if (mainPage) {
        mainPage->SetActive(true);
        if (auto* events = EventSystem::Of(engine()))
            if (GameObject* button = mainPage->FindChild("OnlineButton")) events->SetSelectedGameObject(button);
    }
}

bool Classic2PlayersMenu::OnlineShown() const { return onlinePage && onlinePage->activeSelf(); }

void Classic2PlayersMenu::SearchButton() {
    if (!searchField) return;
    std::string query = searchField->Text();
    // Trims spaces at both ends: "  bob " becomes "bob " and then "bob". For spaces alone the
    // first erase empties the string; the second search then gives npos, npos + 1 wraps to 0, and
    // erasing from 0 in an empty string is valid.
    query.erase(0, query.find_first_not_of(' '));
    query.erase(query.find_last_not_of(' ') + 1);
    // The limit counts bytes after the trim, so outer spaces use up none of it.
    if (query.size() > 64) query.resize(64);
    PlayClient::Of(engine()).Search(query);
    // Hits stand near the top of the list, so it goes back to the first page. Nothing is drawn
    // here: Update redraws when the client's Version changes.
    page = 0;
}

void Classic2PlayersMenu::MoreButton() {
    // The number may run past the last page; Refresh brings it back to 0. A page turn does not
    // change the client's Version, hence the forced redraw.
    ++page;
    shownVersion = ~0ull;
}

// Builds the list from top to bottom: match notice, waiting line, requests to answer, search hits,
// requests sent, friends. Without an address or a connection it is a single line that says so. The
// result is never empty, and Refresh relies on that for its page count.
std::vector<Classic2PlayersMenu::Entry> Classic2PlayersMenu::Entries() const {
    const PlayClient* client = engine().GetSystem<PlayClient>();
    std::vector<Entry> out;
    auto info = [&](const std::string& text) {
        Entry e;
        e.text = text;
        out.push_back(e);
    };
    if (!client || client->status() == PlayClient::Status::NoAddress) {
        const Services* services = engine().GetSystem<Services>();
        info(!services || services->application().HasCommandLine() ? kNoAddress : kNoAddressInSettings);
        return out;
    }
    if (client->status() != PlayClient::Status::Online) {
        info(client->StatusText());
        return out;
    }
    if (const auto& m = client->Match(); m && !m->ended) info("STARTING THE BATTLE WITH " + m->opponentNick + "...");
    if (!client->SentInvitation().empty()) {
        Entry wait;
        wait.kind = Entry::Kind::Wait;
        out.push_back(wait);
    }
    auto person = [&](Entry::Kind kind, const PlayPerson& p) {
        Entry e;
        e.kind = kind;
        e.nick = p.nick;
        e.id = p.id;
        e.online = p.online;
        e.state = p.state;
        out.push_back(e);
    };
    for (const auto& p : client->Incoming()) person(Entry::Kind::NewFriend, p);
    // Ids already shown. Somebody who is both a search hit and a friend, or has also sent a
    // request, gets one line, and the earlier group wins.
    std::set<std::string> listed;
    for (const auto& p : client->Incoming()) listed.insert(p.id);
    for (const auto& p : client->SearchHits()) {
        if (p.state == 4 || listed.count(p.id)) continue;  // yourself; a request already listed
        listed.insert(p.id);
        // State 2 gets the friend line with PLAY and state 3 the accept and decline buttons. Other
        // states go to the search line, which shows REQUESTED for 0.
        person(p.state == 2 ? Entry::Kind::Standard : p.state == 3 ? Entry::Kind::NewFriend : Entry::Kind::Search, p);
    }
    // This notice and the next exclude each other, and hits on show suppress both.
    if (client->Searching() && client->SearchHits().empty()) info("SEARCHING...");
    if (!client->SearchQuery().empty() && !client->Searching() && client->SearchHits().empty())
        info("NOBODY FOUND FOR \"" + client->SearchQuery() + "\"");
    for (const auto& p : client->Outgoing()) {
        if (listed.count(p.id)) continue;
        listed.insert(p.id);
        // Works on a copy, as the client's record is const. State 0 makes MakeSearchResult disable
        // the button, whatever state the record holds.
        PlayPerson asked = p;
        asked.state = 0;  // "REQUESTED"
        person(Entry::Kind::Search, asked);
    }
    for (const auto& p : client->Friends()) {
        if (listed.count(p.id)) continue;
        person(Entry::Kind::Standard, p);
    }
    if (out.empty()) info(kNoFriends);
    return out;
}

void Classic2PlayersMenu::Refresh() {
    const PlayClient* client = engine().GetSystem<PlayClient>();
    if (statusText) {
        if (!client || client->status() == PlayClient::Status::NoAddress)
            statusText->text = "OFFLINE";
        else if (client->status() == PlayClient::Status::Online)
            statusText->text = "ONLINE AS " + client->OwnNick() + "  ID " + client->OwnId();
        else
            statusText->text = client->StatusText();
        if (client && !client->LastError().empty() && client->status() == PlayClient::Status::Online)
            statusText->text += "  (" + client->LastError() + ")";
    }
    const std::vector<Entry> entries = Entries();
    // Rounds up: 9 entries at 4 a page give (9 + 3) / 4 = 3 pages. Entries returns at least one,
    // so there is at least one page.
    const int pages = static_cast<int>((entries.size() + kLinesPerPage - 1) / kLinesPerPage);
    // Wraps after the last page, and also when the list has shrunk below the page on show.
    if (page >= pages) page = 0;
    if (moreButton) {
        moreButton->SetActive(pages > 1);
        if (auto* text = moreButton->GetComponentInChildren<UIText>(true))
            text->text = "MORE " + std::to_string(page + 1) + "/" + std::to_string(pages);
    }
    const int level = sUserProfile ? std::max(1, sUserProfile->playerMaxOpenedLevel) : 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        FriendLineUnit* line = lines[i].Get();
        if (!line) continue;
        const size_t at = static_cast<size_t>(page) * kLinesPerPage + i;
        line->gameObject().SetActive(at < entries.size());
        if (at >= entries.size()) continue;
        const Entry& e = entries[at];
        // A line made anew: the cancel button belongs to the waiting line alone.
        if (line->cancelButton) line->cancelButton->SetActive(false);
        line->inviteLevel = level;
        switch (e.kind) {
            case Entry::Kind::Info: line->MakeInfoLine(e.text); break;
            case Entry::Kind::Wait: line->MakeWaitLine(); break;
            case Entry::Kind::Standard: line->MakeStandartLine(e.nick, e.id, e.online); break;
            case Entry::Kind::Search: line->MakeSearchResult(e.nick, e.id, e.online, e.state); break;
            case Entry::Kind::NewFriend: line->MakeNewFriendLine(e.nick, e.id, e.online); break;
        }
    }
}

void Classic2PlayersMenu::Update() {
    PlayClient* client = engine().GetSystem<PlayClient>();
    if (!client) return;
    // A friend's invitation opens its box on every screen (shell/InvitationBoxes), this one too.
    if (OnlineShown() && client->Version() != shownVersion) {
        // Stored before drawing, so a change that came during Refresh would still differ on the
        // next frame and be drawn then.
        shownVersion = client->Version();
        Refresh();
    }
}

}  // namespace iv
