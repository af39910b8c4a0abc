#include "scenes/ScoreScene.h"

#include <algorithm>

#include "battle/AnimationController.h"
#include "game/GameSession.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenLayout.h"
#include "progression/ClassicScoreScene.h"
#include "scenes/BattleTemplates.h"
#include "scenes/Placeholder.h"
#include "scenes/ScreenParts.h"

namespace iv::scenes {

namespace {
constexpr const char* kCoinTemplate = "CoinUp";
constexpr Vec3 kCameraAt{0, -11.75f, -10};  // so the coin of (15, -23) rises beside the buttons

// The coin of a first win: it rises a little over a second, slowing, and fades at the end.
class RiseAndFade : public Component {
public:
    float height = 2.5f;   // units
    float seconds = 1.2f;  // the whole flight
    // The flight is measured from the place and time the coin has here, so its path follows from
    // where it is spawned.
    void Awake() override {
        born = engine().time().time;
        start = Position();
    }
    void Update() override {
        // Clamped at 1, so a coin that outlives its flight stays at the top, fully faded.
        const float t = std::min(1.0f, static_cast<float>((engine().time().time - born) / seconds));
        // Quadratic ease-out: at half time t = 0.5 gives 1 - 0.25 = 0.75, so the coin is already
        // 1.875 of its 2.5 units up.
        const float eased = 1 - (1 - t) * (1 - t);
        SetPosition({start.x, start.y + height * eased, start.z});
        // Opaque for the first three quarters, 0.9 s of 1.2 s, then a linear fade: t = 0.9 gives
        // 0.1 / 0.25 = 0.4.
        const float alpha = t < 0.75f ? 1.0f : std::max(0.0f, (1 - t) / 0.25f);
        // Reaches into the children so that the "PlusOne" picture fades together with the coin.
        for (auto* r : gameObject().GetComponentsInChildren<SpriteRenderer>()) r->color.a = alpha;
    }

private:
    double born = 0;
    Vec3 start;
};

// While the new-best display is up it has the screen below the header: the rows and buttons
// wait under it.
class HiScoreCover : public Component {
public:
    ObjectRef display;
    ComponentRef<Canvas> covered;
    // Runs late in the frame to see what the frame's updates did to the display. Switching the
    // canvas rather than the objects leaves the active flags of rows and buttons as the tally set
    // them. With no display set, the canvas stays on.
    void LateUpdate() override {
        if (covered) covered->SetEnabled(!(display && display->activeSelf()));
    }
};

// Null without an audio system; the scene is then built the same way with a source that has no
// clip.
ClipPtr Sound(Engine& e, const char* name) {
    auto* audio = e.GetSystem<AudioSystem>();
    return audio ? audio->Clip(name) : nullptr;
}

AudioMixerGroup* Group(Engine& e, const char* name) {
    auto* audio = e.GetSystem<AudioSystem>();
    return audio ? audio->mixer().FindGroup(name) : nullptr;
}

// A text of the header: the label right-aligned left of the middle, the value left-aligned
// right of it.
UIText& HeaderLine(Engine& e, GameObject& canvas, const std::string& name, const std::string& label, float y,
                   int tallValueScale = 3) {
    UIText& caption = AddLabel(e, canvas, name + "Label", {-150, y}, {280, 24}, 3);
    caption.text = label;
    caption.alignment = TextAlign::Right;
    caption.color = kTitleColour;
    UIText& value = AddLabel(e, canvas, name, {150, y}, {280, 24}, 3);
    value.alignment = TextAlign::Left;
    value.color = kValueColour;
    // The tall screen is 540 wide: the boxes shrink from their outer ends, the texts stay put.
    TallAt(caption.gameObject(), {-135, y}, {250, 24});
    TallAt(value.gameObject(), {135, y}, {250, 24}).OnShape([tallValueScale](GameObject& o, bool tall) {
        o.GetComponent<UIText>()->fontScale = tall ? tallValueScale : 3;
    });
    return value;
}

// A hidden number of a row, shown when its row counts.
UIText& RowNumber(Engine& e, GameObject& rows, const std::string& name, Vec2 at, Vec2 size) {
    UIText& t = AddLabel(e, rows, name, at, size, 3);
    t.alignment = TextAlign::Right;
    t.color = kTextColour;
    t.gameObject().SetActive(false);
    return t;
}

UIText& Caption(Engine& e, GameObject& rows, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                TextAlign align = TextAlign::Center) {
    UIText& t = AddLabel(e, rows, name, at, size, 3);
    t.text = text;
    t.alignment = align;
    t.color = kTextColour;
    return t;
}

// One player: points, PTS, count, an arrow to the enemy tank; the total under a rule.
void BuildRowsOfOne(Engine& e, GameObject& rows, ClassicScoreScene& tally, ComponentRef<UIText>* points[],
                    ComponentRef<UIText>* counts[]) {
    for (int k = 1; k <= 4; ++k) {
        const float y = 78.0f - 44.0f * static_cast<float>(k - 1);
        const std::string n = std::to_string(k);
        *points[k - 1] = &RowNumber(e, rows, "ScoreTank" + n, {-120, y}, {120, 24});
        Caption(e, rows, "Pts" + n, "PTS", {-24, y}, {60, 24});
        *counts[k - 1] = &RowNumber(e, rows, "QuantityTank" + n, {40, y}, {54, 24});
        AddImage(e, rows, "Arrow" + n, "tally_arrow", {86, y}, {16, 16});
        AddImage(e, rows, "Tank" + n, "enemy_t" + n + "_up_0", {124, y}, {32, 32});
    }
    AddBlock(e, rows, "Rule", kTextColour, {0, -74}, {312, 2});
    Caption(e, rows, "TotalLabel", "TOTAL", {-42, -96}, {120, 24}, TextAlign::Right);
    UIText& total = RowNumber(e, rows, "TotalAmount", {40, -96}, {54, 24});
    total.color = kValueColour;
    tally.totalAmountOfPlayer1TanksText = &total;
}

// Two players: player 1's column on the left, the enemy tank in the middle, player 2's column
// on the right, each with its totals; the level's total under them.
void BuildRowsOfTwo(Engine& e, GameObject& rows, ClassicScoreScene& tally, ComponentRef<UIText>* points[],
                    ComponentRef<UIText>* counts[]) {
    Caption(e, rows, "Column1", GameSession::Of(e).run.PlayerLabel(1), {-200, 104}, {120, 24}).color = kTitleColour;
    Caption(e, rows, "Column2", GameSession::Of(e).run.PlayerLabel(2), {200, 104}, {120, 24}).color = kTitleColour;
    for (int k = 1; k <= 4; ++k) {
        const float y = 74.0f - 38.0f * static_cast<float>(k - 1);
        const std::string n = std::to_string(k);
        *points[k - 1] = &RowNumber(e, rows, "ScoreTank" + n, {-300, y}, {100, 24});
        Caption(e, rows, "Pts" + n, "PTS", {-208, y}, {50, 24});
        *counts[k - 1] = &RowNumber(e, rows, "QuantityTank" + n, {-150, y}, {54, 24});
        AddImage(e, rows, "Arrow" + n, "tally_arrow", {-90, y}, {16, 16});
        AddImage(e, rows, "Tank" + n, "enemy_t" + n + "_up_0", {0, y}, {32, 32});
        tally.quantityPlayer2TankText[static_cast<size_t>(k - 1)] =
            &RowNumber(e, rows, "QuantityTank" + n + "P2", {110, y}, {54, 24});
        tally.scorePlayer2TankText[static_cast<size_t>(k - 1)] =
            &RowNumber(e, rows, "ScoreTank" + n + "P2", {230, y}, {100, 24});
        Caption(e, rows, "Pts" + n + "P2", "PTS", {320, y}, {50, 24});
    }
    AddBlock(e, rows, "Rule", kTextColour, {0, -62}, {680, 2});
    Caption(e, rows, "TotalLabel", "TOTAL", {0, -82}, {100, 24});
    UIText& points1 = RowNumber(e, rows, "TotalPoints1", {-300, -82}, {100, 24});
    UIText& total1 = RowNumber(e, rows, "TotalAmount", {-150, -82}, {54, 24});
    UIText& total2 = RowNumber(e, rows, "TotalAmountP2", {110, -82}, {54, 24});
    UIText& points2 = RowNumber(e, rows, "TotalPoints2", {230, -82}, {100, 24});
    UIText& level = RowNumber(e, rows, "LevelTotal", {0, -118}, {520, 24});
    level.alignment = TextAlign::Center;
    for (UIText* t : {&points1, &total1, &total2, &points2, &level}) t->color = kValueColour;
    tally.totalAmountOfPlayer1TanksText = &total1;
    tally.totalAmountOfPlayer2TanksText = &total2;
    tally.totalPointsPlayer1Text = &points1;
    tally.totalPointsPlayer2Text = &points2;
    tally.levelTotalText = &level;
    // The two columns are 700 pixels wide; the tall screen has 540. Closer together with smaller
    // figures they fit; the pictures keep their size, which pixel art needs whole.
    constexpr float kTallSpread = 0.68f;
    for (GameObject* widget : rows.Children()) {
        UIText* text = widget->GetComponent<UIText>();
        const int wideScale = text ? text->fontScale : 0;
        TallLayout(*widget, [text](ScreenLayout::Place& tall) {
            tall.position.x *= kTallSpread;
            if (tall.rect && (text || tall.size.x > 100)) tall.size.x *= kTallSpread;  // texts and the rule
        }).OnShape([wideScale](GameObject& o, bool tall) {
            if (auto* t = o.GetComponent<UIText>()) t->fontScale = tall ? 2 : wideScale;
        });
    }
}

void BuildScore(Engine& e) {
    GameObject& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.SetPosition(kCameraAt);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromBytes(20, 20, 24);

    GameObject& scoreObject = e.CreateObject("Score");
    auto& tick = scoreObject.AddComponent<AudioSource>();
    tick.clip = Sound(e, "sndScoreTick");
    tick.outputAudioMixerGroup = Group(e, "General");
    auto& tally = scoreObject.AddComponent<ClassicScoreScene>();
    tally.coinUpAnimation = kCoinTemplate;
    for (int d = 0; d < 10; ++d) tally.numbers[static_cast<size_t>(d)] = "HiScoreDigit" + std::to_string(d);

    // Header: always shown.
    GameObject& header = e.CreateObject("Header");
    header.AddComponent<Canvas>().worldCamera = &camera;
    tally.hiSessionScoreText = &HeaderLine(e, header, "HiScore", "HI-SCORE", 208);
    tally.levelNumberText = &HeaderLine(e, header, "Level", "STAGE", 170);
    // Both players' scores share the line: smaller figures on the tall screen.
    tally.sessionScoreText =
        &HeaderLine(e, header, "SessionScore", "SCORE", 132, GameSession::Of(e).run.players == 2 ? 2 : 3);

    // Rows, total and buttons.
    GameObject& rows = e.CreateObject("Rows");
    auto& rowsCanvas = rows.AddComponent<Canvas>();
    rowsCanvas.worldCamera = &camera;
    ComponentRef<UIText>* points[] = {&tally.scorePlayer1Tank1Text, &tally.scorePlayer1Tank2Text,
                                      &tally.scorePlayer1Tank3Text, &tally.scorePlayer1Tank4Text};
    ComponentRef<UIText>* counts[] = {&tally.quantityPlayer1Tank1Text, &tally.quantityPlayer1Tank2Text,
                                      &tally.quantityPlayer1Tank3Text, &tally.quantityPlayer1Tank4Text};
    if (GameSession::Of(e).run.players == 2) {
        BuildRowsOfTwo(e, rows, tally, points, counts);
    } else
        BuildRowsOfOne(e, rows, tally, points, counts);

    ComponentRef<ClassicScoreScene> self(&tally);
    auto call = [self](void (ClassicScoreScene::*op)()) {
        return [self, op] {
            if (self) (self.Get()->*op)();
        };
    };
    // Menu on the left; Next after a win and Retry after a game over share the right.
    UIButton& back = AddButton(e, rows, "ButtonMenu", "MENU", {-90, -180}, call(&ClassicScoreScene::OnButtonMenu));
    UIButton& next = AddButton(e, rows, "ButtonNext", "NEXT", {90, -180}, call(&ClassicScoreScene::OnButtonNext));
    UIButton& retry = AddButton(e, rows, "ButtonRetry", "RETRY", {90, -180}, call(&ClassicScoreScene::OnButtonRetry));
    for (UIButton* b : {&back, &next, &retry}) b->gameObject().SetActive(false);
    tally.backButton = ObjectRef(back.gameObject());
    tally.nextButton = ObjectRef(next.gameObject());
    tally.retryButton = ObjectRef(retry.gameObject());

    // The new-best display: large digits in the world, its title on a canvas of its own.
    GameObject& display = e.CreateObject("HiScoreContainer");
    GameObject& anchor = e.CreateObject("HiScoreValue", &display);
    // Five digits (the first best above the starting one) stand centred on the screen.
    anchor.SetPosition({-2.5f, -12.25f, 0});
    GameObject& title = e.CreateObject("HiScoreTitle", &display);
    title.AddComponent<Canvas>().worldCamera = &camera;
    UIText& titleText = AddLabel(e, title, "Title", {0, 72}, {600, 32}, 4);
    titleText.text = "NEW HI-SCORE!";
    titleText.color = kValueColour;
    UIText& caption = AddLabel(e, title, "Caption", {0, -110}, {600, 24}, 2);
    caption.text = "YOUR BEST RUN YET";
    caption.color = kTitleColour;
    display.SetActive(false);
    tally.hiScoreContainer = ObjectRef(display);
    tally.hiScoreValueContainer = ObjectRef(anchor);

    GameObject& music = e.CreateObject("HiScoreMusic");
    auto& source = music.AddComponent<AudioSource>();
    source.clip = Sound(e, "musHiScore");
    source.loop = true;
    source.playOnAwake = true;
    source.outputAudioMixerGroup = Group(e, "Music");
    source.SetEnabled(false);
    tally.hiScoreMusicContainer = ObjectRef(music);

    auto& cover = e.CreateObject("HiScoreCover").AddComponent<HiScoreCover>();
    cover.display = ObjectRef(display);
    cover.covered = &rowsCanvas;
}

// The spin is six frames at 12 per second, half a second a turn. Together with the 0.7 delay that
// makes 1.2 s, the length of RiseAndFade's flight; change the three together.
void BuildCoin(GameObject& root) {
    AddSprite(root, "tally_coin_0", 30);
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "spin";
    controller->AddState(
        "spin", {"tally_coin_0", "tally_coin_1", "tally_coin_2", "tally_coin_3", "tally_coin_2", "tally_coin_1"}, 12,
        true);
    root.AddComponent<Animator>().controller = controller;
    root.AddComponent<AnimationController>().delay = 0.7f;  // one turn (0.5 s) and the rest of the flight
    root.AddComponent<RiseAndFade>();
    GameObject& plus = root.engine().CreateObject("PlusOne", &root);
    // Placed relative to the coin, so the "+1" rises with it without moving code of its own.
    plus.SetLocalPosition({1.9f, 0.2f, 0});
    AddSprite(plus, "tally_plus_one", 30);
}
}  // namespace

void RegisterScoreScene(Engine& engine) {
    // Each lambda keeps its own copy of d; a reference would dangle once the loop is over.
    for (int d = 0; d < 10; ++d)
        engine.RegisterTemplate("HiScoreDigit" + std::to_string(d),
                                [d](GameObject& o) { AddSprite(o, "tally_digit_" + std::to_string(d), 30); });
    engine.RegisterTemplate(kCoinTemplate, BuildCoin);
    engine.RegisterScene(kScoreScene, BuildScore);
}

}  // namespace iv::scenes
