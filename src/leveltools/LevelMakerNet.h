// LevelMakerNet: builds a level from a level CSV as soon as it is created. Tiles and the eagle
// and spawn markers go under an object "World", which is moved to (0.5, 0.5) at the end; flags
// and portals stay where they were made. A marker is made only where no collider is near.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace iv {

class LevelMakerNet : public Component {
public:
    std::string txtLevel;  // the level CSV to build (the text itself)
    // Templates of the markers G, U, N, F, P.
    std::string objGerb;
    std::string objPlayer;
    std::string objNPC;
    std::string objFlag;
    std::string objPortal;
    // Templates of the tiles 1, 2, 3, 4, 7, 6, 5.
    std::string objGrayBlock;
    std::string objBrick;
    std::string objArmor;
    std::string objGrass;
    std::string objWater;
    std::string objWaterIce;
    std::string objIce;

    // What the last build made, for the scene to show.
    int tilesMade = 0;
    int markersMade = 0;
    int markersSkipped = 0;  // a collider lay within reach of the cell

    void Awake() override;
    void ConstructLevel();

private:
    const std::string& TileTemplate(const std::string& code) const;
    const std::string& MarkerTemplate(const std::string& code) const;
};

}  // namespace iv
