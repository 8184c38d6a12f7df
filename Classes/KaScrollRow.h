#pragma once
// A plain sprite offered for the rows of a scroll view.

#include <engine/Sprite.h>

#include <string>

namespace engine {
class SpriteFrame;
}

class KaScrollRow : public engine::Sprite {
public:
    // Empty: no texture, size 0; a container for other nodes.
    static KaScrollRow* create();
    // From an image file; null when it does not load.
    static KaScrollRow* create(const std::string& file);
    static KaScrollRow* createWithSpriteFrame(engine::SpriteFrame* frame);
    // Null, with the log line "Invalid spriteFrameName: <name>", when the name is unknown.
    static KaScrollRow* createWithSpriteFrameName(const std::string& name);
};
