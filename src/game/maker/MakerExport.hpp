#pragma once
// Turns a stored maker map into a level of the game, for a designer to finish by hand: as a scene,
// and as a level file to finish in the level format.
//
// Each 15-unit maker tile becomes the block of 3 x 3 play cells (5 units) it covers: tile (X, Z) is
// cells 3X to 3X + 2 by 3Z to 3Z + 2, and the track crosses the block's sides at their middle cells,
// so the blocks of neighbouring tiles join. By the tile's connection code:
//   straight (and a lone tile)  three one-cell straights through the middle
//   end                         two one-cell straights from the side to the middle (the train starts
//                               at the first end, in map order, facing out along the track; the
//                               end it comes to, or else the next end, is its destination)
//   curve                       one two-by-two curve in the quarter of the block it turns through
//   three-way                   a type-1 switch (straight on, curve off) and one straight: trains
//                               from the side opposite the switch's shared end go straight on or
//                               take the curve; the two branches do not join each other
//   four-way                    a one-cell crossing with a straight on each side (straight over only)
// Every code has a piece; nothing is dropped. A side that joins a neighbour which does not join back
// is drawn as in the maker (the track stops at the block's edge) and reported in the notes. Lines of
// other building types are left out with a note. The train is red and its destination red, so the
// level is won when the train gets there, not at the start. The scene is the level file compiled,
// with the automatic camera framing the whole network.

#include <string>
#include <string_view>
#include <vector>

struct MakerExport {
    bool ok = false;
    std::string scene;               // the scene file's text
    std::string levelFile;           // the same level as a level file (assets/levels/NAME.level)
    std::vector<std::string> notes;  // for the designer
    std::string error;               // why nothing was exported

    static MakerExport fromMapText(std::string_view mapText, std::string_view sceneName);
};
