// The bonus shop's window ("BonusShop": five tabs of three packs, the balances, the back button),
// the coin that rises from the menu's shop button when the free coin is collected ("CoinUpUI"),
// and the parts a screen adds to its shop button to make it the shop's door with the free coin.
#pragma once

#include "platform/core/Engine.h"

namespace iv {
class MenuMainShopButton;
class UIButton;
}  // namespace iv

namespace iv::scenes {

// Over every screen's own canvases and dialogs, under the message boxes (100).
inline constexpr int kBonusShopCanvasOrder = 60;
inline constexpr const char* kCoinUpTemplate = "CoinUpUI";

void RegisterBonusShopTemplates(Engine& engine);

// Turns a screen's button into the shop's door: a click opens the shop, after collecting the
// coin when it is due; a coin badge on the button turns while it is, and the countdown to the
// next one stands on a label just above the button.
MenuMainShopButton& AttachShopButton(UIButton& button);

}  // namespace iv::scenes
