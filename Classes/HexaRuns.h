#pragma once

#include "HexaMatrix.h"

// The run rule of the Hexa board. Every straight line of the board is walked in four
// directions (up each column, along each row, and along both diagonals); three or more
// neighbouring cells of one type on a line are a run, and every cell of a run is marked for
// removal. A cell in several runs is marked once.
class HexaRuns {
public:
    // Marks every cell of every run in `matrix`; true when any run was found.
    static bool markRuns(HexaMatrix& matrix);

    static constexpr int kMinRun = 3;
};
