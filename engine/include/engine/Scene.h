#pragma once
// The root of what the director shows. Its content size is the window size; it ignores its
// anchor for positioning (its corner sits at its position, normally (0, 0)).
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
