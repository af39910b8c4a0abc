// A small engine for render and UI tests: manual clock, render and event systems, solid-colour
// test sprites and the game's font, and helpers to read framebuffer pixels.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"

namespace iv::test {

// Solid 16 x 16 squares (one world unit) named after their colour, and a 2 x 2 unit tank.
inline const char* kTestSheet = R"(palette
R ff0000
G 00ff00
B 0000ff
W ffffff
Y ffff00
C 00ffff
M ff00ff
h ffffff80

sprite red
RR
RR

sprite green
GG
GG

sprite blue
BB
BB

sprite white
WW
WW

sprite yellow
YY
YY

sprite cyan
CC
CC

sprite magenta
MM
MM

sprite halfwhite
hh
hh
)";

inline constexpr Rgba kBackground{12, 12, 16, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

class RenderWorld {
public:
    RenderWorld()
        : engine(EngineConfig{&clock, 1}),
          render(engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderConfig{""}))),
          events(engine.AddSystem(std::make_unique<EventSystem>(engine))) {
        std::vector<std::string> errors;
        render.sprites().AddSheet(kTestSheet, "test", errors);
        // Test squares are 2 x 2 pixels at 2 pixels per unit: one world unit, 16 screen pixels.
        for (const char* n : {"red", "green", "blue", "white", "yellow", "cyan", "magenta", "halfwhite"}) {
            Sprite s = *render.sprites().Find(n);
            s.pixelsPerUnit = 2;
            render.sprites().Add(s);
        }
        std::string error;
        if (auto font = PixelFont::LoadFile(std::string(IRONVALE_SOURCE_ASSETS) + "/font.txt", error))
            render.SetFont(std::move(*font));
    }

    // One frame of 1/60 s (or dt); the input written before it counts for it, then its edges clear.
    void Frame(double dt = 1.0 / 60.0) {
        clock.Advance(dt);
        engine.Frame();
        engine.input().BeginFrame();
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) Frame();
    }

    GameObject& MainCamera(Vec2 at = {0, -13}) {
        GameObject& o = engine.CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.SetPosition({at.x, at.y, -10});
        o.AddComponent<Camera>();
        return o;
    }
    SpriteRenderer& SpriteAt(const std::string& spriteName, Vec3 at, Vec2 scale = {1, 1}) {
        GameObject& o = engine.CreateObject(spriteName);
        o.SetPosition(at);
        o.SetLocalScale(scale);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = render.sprites().Find(spriteName);
        return r;
    }
    Rgba Pixel(int x, int y) const {
        const uint8_t* p = &render.frame().rgba[(static_cast<size_t>(y) * render.frame().width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    ManualClock clock;
    Engine engine;
    RenderSystem& render;
    EventSystem& events;
};

}  // namespace iv::test

namespace iv {
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace iv
