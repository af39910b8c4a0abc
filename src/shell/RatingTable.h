// RatingTable: the rating window, on the root of its own canvas. It shows itself with the scene's
// main camera, asks the play server for the ratings when it opens (when the client is running)
// and fills its table from them: the top, the player's own rank, the player's friends. It removes
// itself from its close button.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class PlayClient;
class UIText;

class RatingTable : public IronvaleOnline {
public:
    static constexpr int kTopRows = 5;
    static constexpr int kFriendRows = 3;
    static constexpr const char* kNoServer = "THE RATINGS ARE ON THE PLAY SERVER: GO ONLINE FIRST.";

    ComponentRef<UIText> table;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void BackButton();
    // Fills the table from what the client holds.
    void UpdateValues();
    // The table's text for what the client holds (the window shows it).
    static std::string TableText(const PlayClient* client);

private:
    bool enabledOnce = false;
    bool asked = false;
    uint64_t shownVersion = ~0ull;
};

}  // namespace iv
