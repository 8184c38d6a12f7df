#include "BrickSizes.h"

engine::Size BrickSizes::paddle(int type) const { return paddles[(type >= 0 && type <= 4) ? type : 0]; }

// The right wall's x (W - 40) divided by 120.
float BrickSizes::baseSpeed() const { return (box.width - 40) / 120; }
