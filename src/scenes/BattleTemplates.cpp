#include "scenes/BattleTemplates.h"

#include <algorithm>

#include "battle/AnimationController.h"
#include "battle/ClassicBrickController.h"
#include "battle/TileTemplates.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/BattleLayers.h"

namespace iv::scenes {

namespace {
// Moves its object from below the field up to the field's middle over a second.
class RiseInto : public Component {
public:
    void Update() override {
        const float t = std::min(1.0f, static_cast<float>(engine().time().timeSinceLevelLoad() - born));
        SetPosition({0, -27.0f + 14.0f * t, -2});
    }
    void Awake() override {
        born = static_cast<float>(engine().time().timeSinceLevelLoad());
        SetPosition({0, -27, -2});
    }

private:
    float born = 0;
};

// A one-cell tile with a collider on its layer. Tiles stand still: their pictures are kept
// drawn (SpriteRenderer::SetStatic), so a full field costs a frame's drawing nothing.
void Tile(GameObject& root, const char* tag, const char* layer, const char* sprite, bool trigger) {
    root.tag = tag;
    root.layer = LayerIndex(root.engine(), layer);
    root.AddComponent<BoxCollider2D>(Vec2{1, 1}, Vec2{0, 0}, trigger);
    AddSprite(root, sprite);
    root.GetComponent<SpriteRenderer>()->SetStatic(true);
}

std::shared_ptr<const AnimatorController> PlayOnce(std::vector<std::string> frames, float framesPerSecond) {
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "play";
    controller->AddState("play", std::move(frames), framesPerSecond, false);
    return controller;
}

// An effect that plays its frames once and removes itself. Its animation is made once and
// shared by every effect of the kind: explosions are born many times a second.
void Effect(GameObject& root, const std::shared_ptr<const AnimatorController>& animation, int sortingOrder) {
    AddSprite(root, "", sortingOrder);
    root.AddComponent<Animator>().controller = animation;
    root.AddComponent<AnimationController>().delay = 0;
}
}  // namespace

void AddSprite(GameObject& object, const std::string& spriteName, int sortingOrder) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sortingOrder = sortingOrder;
    if (auto* render = RenderSystem::Of(object.engine()); render && !spriteName.empty())
        renderer.sprite = render->sprites().Find(spriteName);
}

namespace {
// The four pieces of a brick as one picture, made once per sprite library: a whole brick is one
// drawing instead of four (a full field is a thousand of them). Null unless the four pieces
// are there, alike in size, centred, and half a unit each, so that the picture is the pieces'.
SpritePtr WholeBrick(RenderSystem& render) {
    static constexpr const char* kName = "tile_brick_whole";
    if (SpritePtr made = render.sprites().Find(kName)) return made;
    SpritePtr pieces[4];
    for (int i = 0; i < 4; ++i) {
        // As the pieces take them: their own picture, else the one they share.
        pieces[i] = render.sprites().Find("tile_brick_piece_" + std::to_string(i + 1));
        if (!pieces[i]) pieces[i] = render.sprites().Find("tile_brick_piece");
        if (!pieces[i]) return nullptr;
    }
    const Sprite& first = *pieces[0];
    for (const SpritePtr& p : pieces)
        if (p->width != first.width || p->height != first.height || p->pixelsPerUnit != first.pixelsPerUnit ||
            p->pivot != Vec2{0.5f, 0.5f} || p->width * 2 != static_cast<int>(p->pixelsPerUnit) ||
            p->height * 2 != static_cast<int>(p->pixelsPerUnit))
            return nullptr;
    Sprite whole;
    whole.name = kName;
    whole.width = 2 * first.width;
    whole.height = 2 * first.height;
    whole.pixelsPerUnit = first.pixelsPerUnit;
    whole.pixels.resize(static_cast<size_t>(whole.width) * whole.height);
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x)
                whole.At(x + (i % 2) * first.width, y + (i / 2) * first.height) = pieces[i]->At(x, y);
    return render.sprites().Add(std::move(whole));
}
}  // namespace

void RegisterBattleTemplates(Engine& engine) {
    // The effects' and the banner's animations, made once with the engine's templates rather
    // than at the first explosion of a battle.
    const auto bigExplosion =
        PlayOnce({"explosion_big_0", "explosion_big_1", "explosion_big_2", "explosion_big_3", "explosion_big_4"}, 12);
    const auto smallExplosion = PlayOnce({"explosion_small_0", "explosion_small_1", "explosion_small_2"}, 15);
    const auto gameOverBanner = [] {
        auto controller = std::make_shared<AnimatorController>();
        controller->defaultState = "shown";
        controller->AddState("shown", {"gameover_banner"}, 1, true);
        controller->AddState("hidden", {""}, 1, true);
        controller->AddBool("blnCancel", false);
        controller->MapBool("blnCancel", "hidden", "shown");
        return std::shared_ptr<const AnimatorController>(controller);
    }();
    engine.RegisterTemplate(TileTemplateName(ClassicTile::GrayBlock),
                            [](GameObject& o) { Tile(o, "Block_Gray", "Tile", "tile_gray", false); });
    engine.RegisterTemplate(TileTemplateName(ClassicTile::Armor),
                            [](GameObject& o) { Tile(o, "Armor", "Tile", "tile_armor", false); });
    engine.RegisterTemplate(TileTemplateName(ClassicTile::Water), [](GameObject& o) {
        Tile(o, "Water", "Water", "tile_water_0", false);
        auto controller = std::make_shared<AnimatorController>();
        controller->defaultState = "ripple";
        controller->AddState("ripple", {"tile_water_0", "tile_water_1"}, 1.5f, true);
        o.AddComponent<Animator>().controller = controller;
    });
    engine.RegisterTemplate(TileTemplateName(ClassicTile::IceWater),
                            [](GameObject& o) { Tile(o, "Water", "Water", "tile_icewater", false); });
    engine.RegisterTemplate(TileTemplateName(ClassicTile::Ice),
                            [](GameObject& o) { Tile(o, "Ice", "Ice", "tile_ice", true); });
    engine.RegisterTemplate(TileTemplateName(ClassicTile::Grass),
                            [](GameObject& o) { Tile(o, "Grass", "Grass", "tile_grass", true); });
    // Four pieces: 1 and 2 the upper row, 3 and 4 the lower; 1 and 3 the left column.
    engine.RegisterTemplate(TileTemplateName(ClassicTile::Brick), [](GameObject& o) {
        o.tag = "Untagged";
        o.AddComponent<ClassicBrickController>();
        const Vec3 at[] = {{-0.25f, 0.25f, 0}, {0.25f, 0.25f, 0}, {-0.25f, -0.25f, 0}, {0.25f, -0.25f, 0}};
        RenderSystem* render = RenderSystem::Of(o.engine());
        // Whole, the brick draws itself; its pieces draw from the first one hit on.
        const SpritePtr whole = render ? WholeBrick(*render) : nullptr;
        if (whole) {
            auto& picture = o.AddComponent<SpriteRenderer>();
            picture.sprite = whole;
            picture.SetStatic(true);
        }
        for (int i = 0; i < 4; ++i) {
            std::string name = "Block_Brick_" + std::to_string(i + 1);
            GameObject& piece = o.engine().CreateObject(name, &o);
            piece.SetLocalPosition(at[i]);
            piece.tag = "Brick";
            piece.layer = LayerIndex(o.engine(), "Tile");
            piece.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, false);
            std::string sprite = "tile_brick_piece_" + std::to_string(i + 1);
            if (render && !render->sprites().Find(sprite)) sprite = "tile_brick_piece";
            AddSprite(piece, sprite);
            piece.GetComponent<SpriteRenderer>()->SetStatic(true);
            if (whole) piece.GetComponent<SpriteRenderer>()->SetEnabled(false);
        }
    });

    engine.RegisterTemplate("BigExplosion", [bigExplosion](GameObject& o) { Effect(o, bigExplosion, 10); });
    engine.RegisterTemplate("SmallExplosion", [smallExplosion](GameObject& o) { Effect(o, smallExplosion, 10); });
    // The wreck stands where the eagle stood: tanks stop at it and shots burst on it.
    engine.RegisterTemplate("BrokenFlag", [](GameObject& o) {
        o.layer = LayerIndex(o.engine(), "Gerb");
        o.AddComponent<BoxCollider2D>(Vec2{2, 2});
        AddSprite(o, "eagle_broken", 1);
    });
    // The banner rises from below the field to its middle and stays; "blnCancel" hides it.
    engine.RegisterTemplate("GameOverText", [gameOverBanner](GameObject& o) {
        AddSprite(o, "gameover_banner", 20);
        o.AddComponent<RiseInto>();
        o.AddComponent<Animator>().controller = gameOverBanner;
    });
}

}  // namespace iv::scenes
