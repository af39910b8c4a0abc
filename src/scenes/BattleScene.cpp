#include "scenes/BattleScene.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "battle/ClassicGame.h"
#include "battle/ClassicGameLevelGenerator.h"
#include "battle/ClassicGerb.h"
#include "battle/ClassicMenuInGame.h"
#include "battle/ClassicPlayerSpawn.h"
#include "battle/FieldBounds.h"
#include "battle/InputManager.h"
#include "battle/TileTemplates.h"
#include "bonuses/ClassicBonusGenerator.h"
#include "enemies/ClassicNPCSpawn.h"
#include "game/GameSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"
#include "platform/core/TextFiles.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"
#include "scenes/BonusPanel.h"
#include "scenes/BonusTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/JoystickTemplates.h"
#include "scenes/PauseMenu.h"
#include "scenes/Placeholder.h"
#include "scenes/PlayerTemplates.h"
#include "scenes/TesterConsole.h"
#include "shell/ClassicAudioManager.h"

namespace iv::scenes {

namespace {
constexpr Vec2 kPlayerSpawnSpot{-4, -25};
// The second player's, on the other side of the eagle.
constexpr Vec2 kPlayer2SpawnSpot{4, -25};
constexpr Vec2 kEnemySpawnSpots[] = {{-12, -1}, {0, -1}, {12, -1}};

// Gives null when the engine has no render system, so the scene can still be built without one.
SpritePtr Art(Engine& e, const std::string& name) {
    auto* render = RenderSystem::Of(e);
    return render ? render->sprites().Find(name) : nullptr;
}

// The indestructible frame just outside the 26 x 26 field, kept drawn as the tiles are.
void BuildBorder(Engine& e) {
    GameObject& border = e.CreateObject("Border");
    auto block = [&](float x, float y) {
        GameObject& b = e.CreateObject("Block_Border", &border);
        b.SetLocalPosition({x, y, 0});
        b.tag = "Block_Gray";
        b.layer = LayerIndex(e, "Tile");
        b.AddComponent<BoxCollider2D>(Vec2{1, 1});
        AddSprite(b, "border");
        b.GetComponent<SpriteRenderer>()->SetStatic(true);
    };
    for (int i = 0; i < 28; ++i) {
        block(-13.5f + static_cast<float>(i), 0.5f);
        block(-13.5f + static_cast<float>(i), -26.5f);
    }
    for (int i = 0; i < 26; ++i) {
        block(-13.5f, -0.5f - static_cast<float>(i));
        block(13.5f, -0.5f - static_cast<float>(i));
    }
}

UIImage& Icon(Engine& e, GameObject& parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size) {
    GameObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    auto& image = o.AddComponent<UIImage>();
    image.sprite = Art(e, sprite);
    // Icons are pure decoration and must not catch pointer input.
    image.raycastTarget = false;
    return image;
}

struct Hud {
    ComponentRef<UIText> banner, goal, lives, lives2, level;
};

// A player's title over their lives: "1P" or "2P", or online the nick, cut to what the panel
// holds (never inside a character of several bytes).
std::string HudTitle(const RunState& run, int player) {
    constexpr size_t kLongest = 9;
    std::string title = run.PlayerLabel(player);
    if (title.size() > kLongest) {
        size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
        title.resize(cut);
    }
    return title;
}

// Canvas pixels: origin at the screen's centre, y up. The field spans x -208 ... 208; on the tall
// screen it spans the width from the top (y 476 ... -56) and the HUD is a strip under it.
Hud BuildHud(Engine& e, Camera& camera, bool twoPlayers) {
    GameObject& canvasObject = e.CreateObject("HUD");
    canvasObject.AddComponent<Canvas>().worldCamera = &camera;
    Hud hud;

    GameObject& right = e.CreateObject("RightPanel", &canvasObject);
    right.SetLocalPosition({300, 0, 0});
    TallAt(right, {0, kTallHudY});
    for (int i = 0; i < 20; ++i) {
        const float x = (i % 2 == 0) ? -12.0f : 12.0f;
        const float y = 190.0f - 20.0f * static_cast<float>(i / 2);
        UIImage& icon =
            Icon(e, right, "RightPanel_LittleTank_" + std::to_string(i + 1), "hud_enemy_icon", {x, y}, {16, 16});
        // Tall: two rows of ten, in pairs as on the column.
        TallAt(icon.gameObject(), {-176.0f + 19.0f * static_cast<float>(i / 2), (i % 2 == 0) ? 11.0f : -11.0f});
    }
    // Online each player's nick stands where 1P and 2P would: in small letters, so nine fit
    // where the two would go on the tall strip.
    const RunState& run = GameSession::Of(e).run;
    const bool nicks = run.online;
    const int titleScale = nicks ? 1 : 2;
    const Vec2 tallTitle = nicks ? Vec2{56, 20} : Vec2{40, 20};
    UIText& title = AddLabel(e, right, "Player1Title", {0, -40}, {120, 20}, titleScale);
    title.text = HudTitle(run, 1);
    TallAt(title.gameObject(), {46, 11}, tallTitle);
    TallAt(Icon(e, right, "Player1Icon", "hud_player_icon", {-12, -64}, {16, 16}).gameObject(), {36, -11});
    UIText& lives = AddLabel(e, right, "Player1LivesPanel", {14, -64}, {40, 20}, 2);
    lives.alignment = TextAlign::Left;
    TallAt(lives.gameObject(), {62, -11});
    hud.lives = &lives;
    // Two players: the second's lives under the first's (on the tall strip beside them), and the
    // level's flag left of both, so the second player's fire button has the corner under them.
    const Vec2 flagAt = twoPlayers ? Vec2{-46, -62} : Vec2{0, -120};
    const Vec2 levelAt = twoPlayers ? Vec2{-46, -96} : Vec2{0, -152};
    const float beside = twoPlayers ? 56.0f : 0.0f;
    if (twoPlayers) {
        UIText& title2 = AddLabel(e, right, "Player2Title", {0, -88}, {120, 20}, titleScale);
        title2.text = HudTitle(run, 2);
        TallAt(title2.gameObject(), {46 + beside, 11}, tallTitle);
        TallAt(Icon(e, right, "Player2Icon", "hud_player2_icon", {-12, -112}, {16, 16}).gameObject(),
               {36 + beside, -11});
        UIText& lives2 = AddLabel(e, right, "Player2LivesPanel", {14, -112}, {40, 20}, 2);
        lives2.alignment = TextAlign::Left;
        TallAt(lives2.gameObject(), {62 + beside, -11});
        hud.lives2 = &lives2;
    }
    TallAt(Icon(e, right, "LevelFlag", "hud_flag", flagAt, {32, 32}).gameObject(), {118 + beside, 0});
    hud.level = &AddLabel(e, right, "PanelLevelNumber", levelAt, {twoPlayers ? 44.0f : 120.0f, 20}, 2);
    TallAt(hud.level->gameObject(), {166 + beside, 0}, {60, 20});

    UIText& banner = AddLabel(e, canvasObject, "StartLevelNumberText", {0, 0}, {416, 60}, 4);
    TallAt(banner.gameObject(), {0, kTallFieldCentreY});
    banner.color = Color::FromBytes(250, 250, 250);
    hud.banner = &banner;
    // The banner is shown while the field fills and the first tanks arrive.
    e.Destroy(banner.gameObject(), 3.0);
    // Under it, for a player who has won no level yet, what the battle is about.
    // As wide as its first line, so the goal reads in two.
    UIText& goal = AddLabel(e, canvasObject, "GoalText", {0, -56}, {250, 40}, 2);
    TallAt(goal.gameObject(), {0, kTallFieldCentreY - 56});
    goal.color = Color::FromBytes(255, 210, 90);
    goal.wrap = true;
    hud.goal = &goal;
    e.Destroy(goal.gameObject(), 5.0);
    // An online battle's notices over the field: which player it waits for, why it ended.
    if (GameSession::Of(e).run.online) {
        UIText& notice = AddLabel(e, canvasObject, kLockstepNotice, {0, 40}, {416, 160}, 3);
        TallAt(notice.gameObject(), {0, kTallFieldCentreY + 40});
        notice.color = Color::FromBytes(255, 230, 120);
        notice.wrap = true;
    }
    return hud;
}

void BuildBattle(Engine& e) {
    GameObject& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.SetPosition({0, -13, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromBytes(20, 20, 24);
    // Tall: the field and its border fill the width at the top of the screen.
    TallLayout(cameraObject, [](ScreenLayout::Place& p) {
        p.position = {0, kTallCameraY, -10};
    }).OnShape([](GameObject& o, bool tall) {
        if (auto* c = o.GetComponent<Camera>()) c->pixelsPerUnit = tall ? kTallPixelsPerUnit : 16.0f;
    });

    // A battle of two: the second tank, its spawn spot kept clear, and the players' bullets and
    // tanks meeting each other (one player's shot stuns the other's tank, the tanks block each
    // other). A battle of one keeps them apart, as it always has.
    const bool twoPlayers = GameSession::Of(e).run.players == 2;
    if (auto* physics = e.GetSystem<PhysicsWorld>()) {
        PhysicsLayers& layers = physics->Layers();
        for (auto [a, b] :
             {std::pair{"PlayerBullet", "Player"}, std::pair{"PlayerBullet", "Pantone"}, std::pair{"Player", "Player"},
              std::pair{"Player", "Pantone"}, std::pair{"Pantone", "Pantone"}})
            layers.SetCollision(a, b, twoPlayers);
    }
    if (twoPlayers) MakePlayer2Sprites(e);

    // The controller first: its creation step resets the level's counters before the map exists.
    GameObject& manager = e.CreateObject("GameManager");
    manager.tag = "GameManager";
    auto& game = manager.AddComponent<ClassicGame>();
    game.brickBlock = TileTemplateName(ClassicTile::Brick);
    game.armorBlock = TileTemplateName(ClassicTile::Armor);
    game.gameOverText = "GameOverText";
    auto& playerSpawn = manager.AddComponent<ClassicPlayerSpawn>();
    playerSpawn.SetEnabled(false);
    playerSpawn.player1Prefab = kPlayerTankTemplate;
    if (twoPlayers) playerSpawn.player2Prefab = kPlayer2TankTemplate;
    auto& npcSpawn = manager.AddComponent<ClassicNPCSpawn>();
    npcSpawn.SetEnabled(false);
    npcSpawn.prefabNPC = kEnemyTankTemplate;
    auto& menu = manager.AddComponent<ClassicMenuInGame>();
    manager.AddComponent<ClassicBonusGenerator>().bonuses = BonusTable();
    manager.AddComponent<FieldBounds>();
    game.playerSpawner = &playerSpawn;
    game.npcSpawner = &npcSpawn;

    GameObject& generatorObject = e.CreateObject("LevelGenerator");
    auto& generator = generatorObject.AddComponent<ClassicGameLevelGenerator>();
    generator.offset = {-13.5f, -0.5f};
    generator.levels = BuiltInLevelTexts();
    generator.grayBlock = TileTemplateName(ClassicTile::GrayBlock);
    generator.brick = TileTemplateName(ClassicTile::Brick);
    generator.armor = TileTemplateName(ClassicTile::Armor);
    generator.grass = TileTemplateName(ClassicTile::Grass);
    generator.water = TileTemplateName(ClassicTile::Water);
    generator.iceWater = TileTemplateName(ClassicTile::IceWater);
    generator.ice = TileTemplateName(ClassicTile::Ice);
    generator.spawnSpots = {kPlayerSpawnSpot, kEnemySpawnSpots[0], kEnemySpawnSpots[1], kEnemySpawnSpots[2]};
    if (twoPlayers) generator.spawnSpots.push_back(kPlayer2SpawnSpot);

    // World and tank sounds stay silent while the level-start tune plays.
    if (auto* audio = e.GetSystem<AudioSystem>())
        e.CreateObject("AudioManager").AddComponent<ClassicAudioManager>().audioMixer = &audio->mixer();

    BuildBorder(e);

    GameObject& gerb = e.CreateObject("Gerb");
    gerb.tag = "Gerb";
    gerb.layer = LayerIndex(e, "Gerb");
    gerb.SetPosition({0, -25, 0});
    gerb.AddComponent<BoxCollider2D>(Vec2{2, 2});
    AddSprite(gerb, "eagle");
    auto& eagle = gerb.AddComponent<ClassicGerb>();
    eagle.bigExplosion = "BigExplosion";
    eagle.brokenFlag = "BrokenFlag";

    GameObject& playerSpawnPoint = e.CreateObject("SpawnPoint_Player1");
    playerSpawnPoint.SetPosition({kPlayerSpawnSpot.x, kPlayerSpawnSpot.y, 0});
    playerSpawn.spawnPoint1Prefab = playerSpawnPoint;
    if (twoPlayers) {
        GameObject& player2SpawnPoint = e.CreateObject("SpawnPoint_Player2");
        player2SpawnPoint.SetPosition({kPlayer2SpawnSpot.x, kPlayer2SpawnSpot.y, 0});
        playerSpawn.spawnPoint2Prefab = player2SpawnPoint;
    }
    GameObject& npcPoint1 = e.CreateObject("NPCSpawnPoint1");
    npcPoint1.SetPosition({kEnemySpawnSpots[0].x, kEnemySpawnSpots[0].y, 0});
    GameObject& npcPoint2 = e.CreateObject("NPCSpawnPoint2");
    npcPoint2.SetPosition({kEnemySpawnSpots[1].x, kEnemySpawnSpots[1].y, 0});
    GameObject& npcPoint3 = e.CreateObject("NPCSpawnPoint3");
    npcPoint3.SetPosition({kEnemySpawnSpots[2].x, kEnemySpawnSpots[2].y, 0});
    npcSpawn.spawnPoint1 = ObjectRef(npcPoint1);
    npcSpawn.spawnPoint2 = ObjectRef(npcPoint2);
    npcSpawn.spawnPoint3 = ObjectRef(npcPoint3);

    Hud hud = BuildHud(e, camera, twoPlayers);
    game.startLevelNumberText = hud.banner;
    game.goalText = hud.goal;
    game.panelLevelNumberText = hud.level;
    game.player1LivesCounterText = hud.lives;
    playerSpawn.player1LivesCounterText = hud.lives;
    game.player2LivesCounterText = hud.lives2;
    playerSpawn.player2LivesCounterText = hud.lives2;

    BuildPauseMenu(e, menu, camera);
    // Online the consumables (their shop, their continue after the last tank, their videos) and
    // the tester's console would act on one of the two games alone: neither is there.
    // A rated battle keeps its consumables (the server plays them again) but not the tester's
    // console, which could change anything.
    if (!GameSession::Of(e).run.online) {
        BuildBonusPanel(e, camera, game, menu, eagle);
        if (!GameSession::Of(e).run.rated) AddTesterConsoleLauncher(e);
    }

    auto& input = e.CreateObject("InputManager").AddComponent<InputManager>();
    input.joystick1 = kJoystickTemplates[0];
    input.joystick2 = kJoystickTemplates[1];
    input.joystick3 = kJoystickTemplates[2];
    input.twoJoysticks1 = kTwoJoystickTemplates[0];
    input.twoJoysticks2 = kTwoJoystickTemplates[1];
    input.twoJoysticks3 = kTwoJoystickTemplates[2];
}
}  // namespace

const std::vector<std::string>& BuiltInLevelTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t(36);
        for (int i = 1; i <= 35; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%02d.txt", i);
            const std::string path = AssetFolder::AssetPath(std::string("levels/") + name);
            t[static_cast<size_t>(i)] = ReadTextFile(path).value_or("");
            if (t[static_cast<size_t>(i)].empty()) logging::Writef(LogLevel::Warn, "cannot read %s", path.c_str());
        }
        return t;
    }();
    return texts;
}

// BuildBattle is only handed over here, not run; the templates it names are registered before it.
void RegisterBattleScene(Engine& engine) {
    RegisterBattleTemplates(engine);
    RegisterEnemyTemplates(engine);
    RegisterPlayerTemplates(engine);
    RegisterJoystickTemplates(engine);
    RegisterBonusTemplates(engine);
    RegisterTesterConsoleTemplate(engine);
    engine.RegisterScene(kBattleScene, BuildBattle);
}

}  // namespace iv::scenes
