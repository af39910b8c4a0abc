// Reads a sprite sheet: pixel art written as text, a palette and named character grids.
//
// Format (one sheet per file, assets/sprites/*.txt):
//
//   # A line starting with '#' outside a grid is a comment; blank lines end blocks.
//   palette                     -- starts a palette block; each line: <char> <hex colour>
//   . 00000000                  -- RRGGBB (opaque) or RRGGBBAA; '.' is transparent unless redefined
//   k 101010
//   r c84c30
//
//   sprite brick                -- a grid follows, one line per pixel row, top row first,
//   rrkrrrrk                       every row the same length, every character in the palette;
//   kkkkkkkk                       the grid ends at a blank line or the end of the file
//
//   sprite tank_up pivot 0.5 0.5 ppu 16   -- optional pivot (fraction from the bottom-left,
//                                            default centre) and picture pixels per world unit
//                                            (default 16)
//   rotate tank_right tank_up 90          -- derived sprite: turned clockwise by 90, 180 or 270
//   flip tank_left_m tank_right x         -- derived sprite: mirrored in x or y
//   swap tank_red tank_up gr yk           -- derived sprite: each pair of palette characters
//                                            "ab" paints colour a's pixels in colour b
//
// Inside a grid every line is a row, so '#' may be a palette character. Palette entries apply
// to the sprites that follow them; a later entry for the same character replaces the earlier.
// Sprite names are global across all sheets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace iv {

class SpriteSheet {
public:
    // The sprites of the sheet in file order, or nullopt with "<sourceName>:<line>: <what>" in
    // error. Derived sprites may refer to any sprite defined earlier in the same sheet.
    static std::optional<std::vector<Sprite>> Parse(const std::string& text, const std::string& sourceName,
                                                    std::string& error);
    static std::optional<std::vector<Sprite>> LoadFile(const std::string& path, std::string& error);
};

}  // namespace iv
