#pragma once
// Classic's square board: 10 columns, 18 visible rows (0-17); rows above 17 are never tested.
#include "BoardGrid.h"

using ClassicCellMatrix = BoardGrid<10, 18>;
