/*
 * Builds the cell sprites and keeps their two halves, the picture and the model fields, in step.
 * The textured factories all end in createWithTexture(), and show() is the step that copies a
 * model and moves the sprite to match it.
 */
#include "Cell.h"

#include "engine/Texture.h"
#include "engine/TextureCache.h"

Cell* Cell::create() {
    return engine::initOrRelease(new Cell(), [](Cell& cell) {
        if (!cell.init()) return false;
        cell.empty = true;
        return true;
    });
}

Cell* Cell::createWithTexture(engine::Texture* texture, const engine::Rect& rect) {
    if (texture == nullptr) return nullptr;
    return engine::initOrRelease(new Cell(), [&](Cell& cell) {
        if (!cell.initWithTexture(texture, rect)) return false;
        cell.setFill();
        return true;
    });
}

Cell* Cell::create(const std::string& file) {
    engine::Texture* texture = engine::TextureCache::instance().addImage(file);
    if (texture == nullptr) return nullptr;
    return createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
}

Cell* Cell::createForBoard(engine::Texture* sheet, const BoardCell& model) {
    if (model.isEmpty()) return nullptr;
    Cell* cell = createWithTexture(sheet, tileRect(model.tile));
    // Runs after the factory's setFill(), so the model's own fields are the ones that stay.
    if (cell != nullptr) cell->show(model);
    return cell;
}

Cell* Cell::copy() const {
    Cell* twin = getTexture() != nullptr ? createWithTexture(getTexture(), getTextureRect()) : create();
    if (twin == nullptr) return nullptr;
    // The casts assign the BoardCell part alone; the sprite part of the twin was set up by its
    // factory and must not be overwritten.
    static_cast<BoardCell&>(*twin) = static_cast<const BoardCell&>(*this);
    twin->setPosition(getPosition());
    return twin;
}

void Cell::show(const BoardCell& model) {
    static_cast<BoardCell&>(*this) = model;
    setPosition(boardPosition(posX, posY));
}
