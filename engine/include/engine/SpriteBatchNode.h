#pragma once
// A node whose children are sprites of one texture. It supplies that texture (getTexture) and
// draws its children like any node (the capacity is a hint).
#include "engine/Node.h"

#include <string>

namespace engine {

class Texture;

class SpriteBatchNode : public Node {
public:
    // Null when the image does not load.
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, unsigned capacity = 29);
    Texture* getTexture() const { return texture_; }
    unsigned getCapacity() const { return capacity_; }
    ~SpriteBatchNode() override;

private:
    Texture* texture_ = nullptr;
    unsigned capacity_ = 0;
};

}  // namespace engine
