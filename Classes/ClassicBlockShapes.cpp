#include "ClassicBlockShapes.h"

#include <array>
#include <vector>

namespace {

using Cells = std::vector<BoardPos>;

const std::array<Cells, ClassicBlockShapes::kTypeCount> kSpawn = {{
    {{4, 17}},                    // 0 single cell
    {{4, 17}, {5, 17}},           // 1 horizontal pair
    {{3, 17}, {4, 17}, {5, 17}},  // 2 horizontal line of three
    {{4, 17}, {4, 16}, {5, 16}},  // 3 corner: a cell above the left end of a pair
    {{4, 16}, {5, 17}},           // 4 diagonal pair rising to the right
    {{3, 17}, {4, 16}, {5, 17}},  // 5 V
    {{3, 16}, {4, 16}, {5, 17}},  // 6 pair with a cell diagonally above its right end
    {{3, 17}, {4, 17}, {5, 16}},  // 7 pair with a cell diagonally below its right end
    {{3, 15}, {4, 16}, {5, 17}},  // 8 diagonal line of three rising to the right
}};

// kTurns[type][k]: deltas for the step from orientation k to k + 1.
const std::array<std::array<Cells, 4>, ClassicBlockShapes::kTypeCount> kTurns = {{
    {{{}, {}, {}, {}}},
    {{{{1, 1}, {0, 0}}, {{0, -1}, {-1, 0}}, {{0, 0}, {1, 1}}, {{-1, 0}, {0, -1}}}},
    {{{{1, 2}, {0, 1}, {-1, 0}},
      {{1, -2}, {0, -1}, {-1, 0}},
      {{-1, 0}, {0, 1}, {1, 2}},
      {{-1, 0}, {0, -1}, {1, -2}}}},
    {{{{1, 0}, {0, 1}, {-1, 0}},
      {{0, -1}, {1, 0}, {0, 1}},
      {{-1, 0}, {0, -1}, {1, 0}},
      {{0, 1}, {-1, 0}, {0, -1}}}},
    {{{{0, 1}, {0, -1}}, {{0, -1}, {0, 1}}, {{0, 1}, {0, -1}}, {{0, -1}, {0, 1}}}},
    {{{{2, 0}, {0, 0}, {0, -2}},
      {{0, -1}, {0, 1}, {-2, 1}},
      {{-1, -1}, {1, -1}, {1, 1}},
      {{-1, 2}, {-1, 0}, {1, 0}}}},
    {{{{1, 2}, {0, 1}, {0, -1}},
      {{1, -1}, {0, 0}, {-2, 0}},
      {{0, -1}, {1, 0}, {1, 2}},
      {{-2, 0}, {-1, -1}, {1, -1}}}},
    {{{{2, 1}, {1, 0}, {-1, 0}},
      {{0, -2}, {-1, -1}, {-1, 1}},
      {{-1, 0}, {0, 1}, {2, 1}},
      {{-1, 1}, {0, 0}, {0, -2}}}},
    {{{{0, 2}, {0, 0}, {0, -2}},
      {{2, 0}, {0, 0}, {-2, 0}},
      {{0, -2}, {0, 0}, {0, 2}},
      {{-2, 0}, {0, 0}, {2, 0}}}},
}};

}  // namespace

std::span<const BoardPos> ClassicBlockShapes::spawnCells(int type) {
    if (!isValidType(type)) return {};
    return kSpawn[type];
}

std::span<const BoardPos> ClassicBlockShapes::rotationDeltas(int type, int k) {
    if (!isValidType(type)) return {};
    return kTurns[type][((k % 4) + 4) % 4];
}

int ClassicBlockShapes::firstClassicLevel(int type) {
    switch (type) {
        case 5: return 4;
        case 8: return 6;
        default: return 1;
    }
}
