// TestConsole: the hidden tester console. In a scene it is the launcher that opens the console
// for a tester's profile; on the console itself ("TesterConsole(Clone)") it runs the buttons:
// win the level, give the player's tank a bonus, stop the enemies, open every level, the fixed
// test id, wipe the stored data.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class TestConsole : public IronvaleOnline {
public:
    static constexpr const char* kTesterNick = "ProbeKit";
    static constexpr const char* kTestPlayerID = "PdfvkiYtmpy";
    static constexpr int kLastLevel = 175;

    std::string consolePrefab;  // template of the console window (launcher role)

    void Awake() override;
    void Start() override;  // Initialize

    void Initialize();
    // Shows the button panel, the console's second child.
    void EnableButtons(bool shown = true);

    void Win();
    void SetPlayerID();
    void OpenLevels();
    // "Pantone", "Bomb", "Star", "Gun", "Shield", "Shovel", "Time", "Live"; others do nothing.
    void Bonus(const std::string& bonusName);
    void ClearLocalData();
    void NPCStop();

    bool IsConsole() const { return name() == "TesterConsole(Clone)"; }

private:
    bool ProfileIsTester() const;
};

}  // namespace iv
