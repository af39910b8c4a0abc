/*
 * Builds the level held in a text member into scene objects, cell by cell, and reports what it
 * made in counters that are reset at the start of each build. Awake binds the build under its name
 * and also runs it at once. Each cell's code is looked up first as a tile and then as a marker,
 * and a code in neither list makes nothing.
 */
#include "leveltools/LevelMakerNet.h"

#include <cstdio>

#include "leveltools/LevelCsv.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv {

void LevelMakerNet::Awake() {
    Bind("ConstructLevel", [this] { ConstructLevel(); });
    ConstructLevel();
}

// The result is a reference, so the empty fallback has to be static. The caller skips on empty,
// which covers an unset template too.
const std::string& LevelMakerNet::TileTemplate(const std::string& code) const {
    static const std::string none;
    if (code == "1") return objGrayBlock;
    if (code == "2") return objBrick;
    if (code == "3") return objArmor;
    if (code == "4") return objGrass;
    if (code == "5") return objIce;
    if (code == "6") return objWaterIce;
    if (code == "7") return objWater;
    return none;
}

const std::string& LevelMakerNet::MarkerTemplate(const std::string& code) const {
    static const std::string none;
    if (code == "G") return objGerb;
    if (code == "N") return objNPC;
    if (code == "U") return objPlayer;
    if (code == "F") return objFlag;
    if (code == "P") return objPortal;
    return none;
}

void LevelMakerNet::ConstructLevel() {
    tilesMade = markersMade = markersSkipped = 0;
    Engine& e = engine();
    auto* physics = e.GetSystem<PhysicsWorld>();
    // Made before the text is checked, so "World" exists even when nothing is built.
    GameObject& world = e.CreateObject("World");
    if (std::string problem = LevelCsv::CheckBounds(txtLevel); !problem.empty()) {
        logging::Writef(LogLevel::Error, "level CSV: %s; nothing built", problem.c_str());
        world.SetPosition({0.5f, 0.5f, 0});
        return;
    }
    const auto lines = LevelCsv::Parse(txtLevel);
    std::vector<Collider2D*> near;
    for (size_t line = 0; line < lines.size(); ++line) {
        const float y = -1.0f - static_cast<float>(line);
        for (size_t cell = 0; cell < lines[line].size(); ++cell) {
            const std::string& code = lines[line][cell];
            const float x = static_cast<float>(cell + 1);
            if (const std::string& tile = TileTemplate(code); !tile.empty()) {
                if (GameObject* o = e.Instantiate(tile, {x, y, 0})) {
                    o->SetParent(&world, true);
                    ++tilesMade;
                }
            }
            // The query runs for every cell and sees what this build has made so far.
            const bool clear = !physics || physics->OverlapCircle({x + 0.1f, y - 0.1f}, 0.5f, QueryFilter{}, near) == 0;
            const std::string& marker = MarkerTemplate(code);
            if (marker.empty()) continue;
            // A marker written as four cells of one code is made at the first and counted as
            // skipped at the rest: made from cell (3, -4) it stands at (3.5, -4.5), where the
            // probe for cell (4, -4), centred at (4.1, -4.1), meets it.
            if (!clear) {
                ++markersSkipped;
                continue;
            }
            GameObject* o = e.Instantiate(marker, {x + 0.5f, y - 0.5f, 0});
            if (!o) continue;
            ++markersMade;
            const char* rename = code == "G"   ? "Gerb"
                                 : code == "N" ? "NPCSpawn"
                                 : code == "U" ? "PlayerSpawn"
                                               : nullptr;
            if (!rename) continue;  // flags and portals keep their names and stay out of "World"
            o->name = rename;
            o->SetParent(&world, true);
        }
    }
    // The shift waits for the end because the loop places and probes in unshifted cell
    // coordinates.
    world.SetPosition({0.5f, 0.5f, 0});
    if (auto strays = LevelCsv::FindStrays(lines); strays.count > 0)
        logging::Writef(LogLevel::Warn, "level CSV: %s", strays.Describe().c_str());
}

}  // namespace iv
