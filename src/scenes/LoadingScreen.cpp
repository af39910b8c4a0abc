/*
 * Lays out the loading screen on a menu canvas and gives its brick bar to a LoadingUIController,
 * which calls LoadMainScene on the application object when loading ends.
 */
#include "scenes/LoadingScreen.h"

#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/MenuWidgets.h"
#include "shell/LoadingUIController.h"

namespace iv::scenes {

void BuildLoadingScreen(Engine& e, Camera& camera, GameObject& app) {
    GameObject& screen = MenuCanvasObject(e, "LoadingScreen", camera);
    SteelFrame(screen);
    Picture(screen, "Title", "menu_title", {0, 70}, {444, 60});
    Block(screen, "BarFrame", {0, -30}, {412, 28}, menu::kPanelEdge);
    // Four pixels smaller on each side than the frame, which leaves a border; the bricks leave two
    // more.
    Block(screen, "BarBack", {0, -30}, {404, 20}, menu::kShadow);
    UIImage& bar = Picture(screen, "LoadingBarFill", "menu_bar_bricks", {0, -30}, {400, 16});
    bar.fillMethod = FillMethod::Horizontal;
    // Starts empty; the controller holds this image as its fill.
    bar.fillAmount = 0;
    ShadowLabel(screen, "LoadingText", "LOADING", {0, -70}, {300, 20}, 2, menu::kDim);

    auto& loading = screen.AddComponent<LoadingUIController>();
    loading.loadingBarFill = &bar;
    loading.loadingTimeKey = kLoadingTimeKey;
    loading.onEndLoading.AddOperation(app, "LoadMainScene");
}

}  // namespace iv::scenes
