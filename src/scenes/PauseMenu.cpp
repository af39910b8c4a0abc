#include "scenes/PauseMenu.h"

#include "battle/ClassicMenuInGame.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "scenes/BattleScene.h"
#include "scenes/Placeholder.h"
#include "scenes/ScreenParts.h"

namespace iv::scenes {

void BuildPauseMenu(Engine& e, ClassicMenuInGame& menu, Camera& camera) {
    GameObject& manager = menu.gameObject();

    GameObject& buttonCanvas = e.CreateObject("GameMenuCanvas");
    auto& bc = buttonCanvas.AddComponent<Canvas>();
    bc.worldCamera = &camera;
    bc.sortingOrder = kMenuButtonCanvasOrder;
    GameObject& menuButton = e.CreateObject("GameMenuButton", &buttonCanvas);
    menuButton.SetLocalPosition({kMenuButtonAt.x, kMenuButtonAt.y, 0});
    menuButton.AddComponent<RectTransform>().size = {48, 48};  // the 24-pixel picture at 2x
    TallAt(menuButton, {-232, kTallHudY});                     // at the head of the HUD strip under the field
    auto& picture = menuButton.AddComponent<UIImage>();
    if (auto* render = RenderSystem::Of(e)) picture.sprite = render->sprites().Find("button_pause");
    auto& press = menuButton.AddComponent<UIButton>();
    // Off the key navigation: a pad's A fires in the battle and must never press it.
    press.navigable = false;
    press.highlightedColor = Color::FromBytes(255, 240, 200);
    press.pressedColor = Color::FromBytes(170, 170, 170);
    press.onClick.AddOperation(manager, "Pause");
    menu.gameMenuButton = menuButton;

    GameObject& menuCanvas = e.CreateObject("MenuCanvas");
    auto& mc = menuCanvas.AddComponent<Canvas>();
    mc.worldCamera = &camera;
    mc.sortingOrder = kPauseMenuCanvasOrder;
    mc.modal = true;  // keys and pointers go to the menu alone while it is up
    // The shade dims the field and catches every pointer: nothing under the menu reacts.
    GameObject& shade =
        AddBlock(e, menuCanvas, "Shade", Color::FromBytes(6, 8, 14, 170), {0, 0}, {0, 0}, true).gameObject();
    auto* shadeRect = shade.GetComponent<RectTransform>();
    shadeRect->anchorMin = {0, 0};
    shadeRect->anchorMax = {1, 1};
    GameObject& window = AddPanel(e, menuCanvas, "PauseWindow", {0, 0}, {300, 220});
    // Tall: room for a finger between the buttons.
    // Low, where the thumbs are.
    TallPanel(window, {0, -190}, {320, 300});
    UIText& title = AddLabel(e, window, "Title", {0, 70}, {280, 40}, 4);
    TallAt(title.gameObject(), {0, 100});
    title.text = "PAUSE";
    title.color = kTitleColour;
    ComponentRef<ClassicMenuInGame> self(menu);
    // A finger's height (62 pixels) from one button to the next.
    UIButton& resume = AddButton(e, window, "ContinueButton", "CONTINUE", {0, 18}, [self] {
        if (self) self->PauseButton();
    });
    UIButton& exit = AddButton(e, window, "ExitButton", "EXIT LEVEL", {0, -44}, [self] {
        if (self) self->ExitButton();
    });
    TallAt(resume.gameObject(), {0, 30});
    TallAt(exit.gameObject(), {0, -40});
    UIText& hint = AddLabel(e, window, "Hint", {0, -84}, {280, 16}, 2);
    hint.text = ClassicMenuInGame::kExitHintLost;
    hint.color = Color::FromBytes(160, 168, 192);
    TallAt(hint.gameObject(), {0, -104});
    menu.menuCanvas = menuCanvas;
    menu.continueButton = resume.gameObject();
    menu.exitHint = hint.gameObject();
    menuCanvas.SetActive(false);
}

}  // namespace iv::scenes
