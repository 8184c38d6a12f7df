#include "Common.h"

#include "GameStatus.h"
#include "KaButton.h"
#include "KaLib.h"
#include "SoundVolumes.h"

#include <engine/Audio.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Settings.h>
#include <engine/TextureCache.h>
#include <engine/Transition.h>

#include <algorithm>

bool Common::init() {
    const engine::Size win = engine::Director::instance().getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 255), win.width, win.height)) return false;
    setScreenSizeScale(true);
    return true;
}

void Common::setScreenSizeScale(bool applyScale) {
    engine::Settings::instance();  // the store is read before any screen asks it for a switch
    // The effects at the player's volume (full until the options change it), the music too.
    SoundVolumes::apply();

    const engine::Size win = engine::Director::instance().getWinSize();
    designRoot = engine::Sprite::create();
    screenWidth = static_cast<int32_t>(win.width);
    screenHeight = static_cast<int32_t>(win.height);
    engine::log("screen : %f %f", win.width, win.height);

    designWidth = static_cast<int32_t>(1.0 * 640.0);
    designHeight = static_cast<int32_t>(1.0 * 960.0);
    designRoot->setContentSize(engine::Size(float(designWidth), float(designHeight)));
    scale = std::min(win.width / float(designWidth), win.height / float(designHeight));

    const engine::Vec2 centre(float(screenWidth / 2), float(screenHeight / 2));
    designRoot->setPosition(centre);
    addChild(designRoot, kDesignRootZ, kDesignRootTag);
    if (applyScale) designRoot->setScale(scale);

    screenRoot = engine::Sprite::create();
    screenRoot->setContentSize(engine::Size(float(screenWidth), float(screenHeight)));
    screenRoot->setPosition(centre);
    addChild(screenRoot, kScreenRootZ);
}

void Common::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    // Screens add their background during init or onEnter, so the first draw sees it. The bands
    // are built again when the window's shape changes (full screen, a resized window).
    const engine::Rect area = engine::Director::instance().getVisibleArea();
    if (!sideBandsChecked_ || area.getMinX() != bandsMinX_ || area.getMaxX() != bandsMaxX_) {
        sideBandsChecked_ = true;
        bandsMinX_ = area.getMinX();
        bandsMaxX_ = area.getMaxX();
        while (engine::Node* band = getChildByTag(kSideBandTag)) removeChild(band, true);
        fillSideBands();
    }
    engine::ColorLayer::visit(renderer, parentToWorld);
}

namespace {

// designRoot's background: a z-0 sprite with a texture that covers the whole frame.
engine::Sprite* frameBackground(engine::Sprite* frame) {
    const engine::Size design = frame->getContentSize();
    for (engine::Node* child : frame->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || child->getZOrder() != 0 || !sprite->getTexture()) continue;
        const engine::Size size = sprite->getContentSize();
        if (size.width * sprite->getScale() >= design.width - 1 &&
            size.height * sprite->getScale() >= design.height - 1)
            return sprite;
    }
    return nullptr;
}

}  // namespace

void Common::fillSideBands() {
    if (!designRoot) return;
    // Two units past the area on each side: the output's last column may be a fraction of one.
    engine::Rect area = engine::Director::instance().getVisibleArea();
    area.origin.x -= 2;
    area.size.width += 4;
    const float frameWidth = float(designWidth) * designRoot->getScale();
    const float frameLeft = designRoot->getPositionX() - frameWidth / 2;
    if (frameLeft - area.getMinX() < 3 && area.getMaxX() - (frameLeft + frameWidth) < 3) return;
    engine::Sprite* bg = frameBackground(designRoot);
    if (!bg) return;

    const float s = designRoot->getScale() * bg->getScale();
    const float bgLeft = frameLeft + (bg->getPositionX() -
                                      bg->getAnchorPoint().x * bg->getContentSize().width * bg->getScale()) *
                                         designRoot->getScale();
    const float bgRight = bgLeft + bg->getContentSize().width * s;
    const float bgBottom =
        designRoot->getPositionY() - float(designHeight) * designRoot->getScale() / 2 +
        (bg->getPositionY() - bg->getAnchorPoint().y * bg->getContentSize().height * bg->getScale()) *
            designRoot->getScale();

    // The background's own band art when it has some: its gradient and shapes without the panels
    // and captions, already dimmed. Else the background's outer edge strips, not the whole picture, which would
    // show its panel boxes and captions mirrored beside the frame.
    engine::Texture* texture = bg->getTexture();
    engine::Rect left = bg->getTextureRect(), right = left;
    bool mirrorFirst = true;  // the copy next to the frame is its edge's mirror image
    if (engine::Texture* art = sideArt(texture)) {
        texture = art;
        left = right = engine::Rect(0, 0, float(art->getPixelsWide()), float(art->getPixelsHigh()));
        mirrorFirst = false;
    } else {
        const float stripTexels = left.size.width * kSideBandStrip / float(designWidth);
        left.size.width = right.size.width = stripTexels;
        right.origin.x += bg->getTextureRect().size.width - stripTexels;
    }
    const float tileWidth = left.size.width * s;
    if (tileWidth < 1) return;
    // Copies step outward from the frame until both bands are covered; every other one is
    // mirrored so that each copy meets its neighbour edge to edge.
    for (int step = 1; bgLeft - float(step - 1) * tileWidth > area.getMinX() ||
                       bgRight + float(step - 1) * tileWidth < area.getMaxX();
         ++step) {
        for (int side : {-1, 1}) {
            auto* copy = engine::Sprite::createWithTexture(texture, side < 0 ? left : right);
            if (!copy) continue;
            copy->setAnchorPoint({0, 0});
            copy->setScale(s);
            // Band art: the left band is the right one's mirror image.
            const bool odd = step % 2 == 1;
            copy->setFlipX(mirrorFirst || side < 0 ? odd : !odd);
            const float x =
                side < 0 ? bgLeft - float(step) * tileWidth : bgRight + float(step - 1) * tileWidth;
            copy->setPosition(x, bgBottom);
            // Band art comes dimmed; edge strips are dimmed by their tint.
            if (mirrorFirst) copy->setColor(engine::Color3B(kSideBandTint, kSideBandTint, kSideBandTint));
            addChild(copy, kDesignRootZ - 1, kSideBandTag);
        }
    }
    // The frame's shadow on the bands: the background's shapes it cuts off look covered, not cut.
    for (int side : {-1, 1}) {
        auto* shadow = engine::Sprite::create(addImageSuffix(kSideShadowImage));
        if (!shadow) break;
        const engine::Size size = shadow->getContentSize();
        shadow->setAnchorPoint({side < 0 ? 1.0f : 0.0f, 0});
        shadow->setFlipX(side < 0);
        shadow->setScaleX(designRoot->getScale());
        shadow->setScaleY(area.size.height / size.height);
        shadow->setPosition(side < 0 ? bgLeft : bgRight, area.origin.y);
        addChild(shadow, kDesignRootZ - 1, kSideBandTag);
    }
}

engine::Texture* Common::sideArt(const engine::Texture* background) {
    if (!background) return nullptr;
    const std::string& path = background->getPath();
    const std::size_t hd = path.rfind("-hd.");
    if (hd == std::string::npos) return nullptr;
    const std::string side = path.substr(0, hd) + "_side" + path.substr(hd);
    if (!engine::FileUtils::instance().isFileExist(side)) return nullptr;
    return engine::TextureCache::instance().addImage(side);
}

std::string Common::addImageSuffix(const std::string& name, const std::string& directory) {
    const std::string path = directory + name;
    const std::size_t dot = path.find('.');
    if (dot == std::string::npos) return path + "-hd";
    return path.substr(0, dot) + "-hd" + path.substr(dot);
}

void Common::playSound(const std::string& file) {
    if (!GameStatus::getInstance()->effectSoundOn) return;
    engine::Audio::instance().playEffect(file);
}

void Common::replaceFadeScene(engine::Ref*, engine::Scene* scene) {
    if (!scene) return;
    engine::Director::instance().replaceScene(
        engine::TransitionFade::create(kSceneChangeSeconds, scene, engine::Color3B::black()));
}

void Common::replaceSlideScene(engine::Ref*, engine::Scene* scene) {
    if (!scene) return;
    engine::Director::instance().replaceScene(engine::TransitionMoveInR::create(kSceneChangeSeconds, scene));
}

void Common::removeSprite(engine::Node* node) {
    if (!node) return;
    node->removeAllChildren(true);
    node->removeFromParent(true);
}

bool Common::isTouchSpriteTouchPoint(const engine::Node* sprite, const engine::Vec2& point) {
    if (!sprite) return false;
    const engine::Size size = sprite->getContentSize();
    const engine::Vec2 anchor = sprite->getAnchorPoint();
    const engine::Vec2 pos = sprite->getPosition();
    const float left = pos.x - size.width * anchor.x;
    const float bottom = pos.y - size.height * anchor.y;
    return left < point.x && point.x < left + size.width && bottom < point.y &&
           point.y < bottom + size.height;
}

double Common::getCurrentTime() {
    const std::int64_t us = engine::clock().microseconds();
    return double(us / 1'000'000) * 1000.0 + double(us % 1'000'000) / 1000.0;
}

std::string Common::documentDirFilePath() {
    return engine::FileUtils::instance().getWritablePath() + kRecordsFileName;
}

void Common::placeBanner(engine::Sprite* banner) {
    if (!banner || !screenRoot) return;
    // As wide as the window, but never wider than the design frame: on a window wider than the
    // frame's shape (full screen on a wide monitor) a window-wide banner grows as tall as the
    // bottom of the game and hides it (the 1010 tray, Classic's buttons).
    const float width = banner->getContentSize().width;
    const float span = std::min(float(screenWidth), float(designWidth) * scale);
    if (width > 0) banner->setScale(span / width);
    banner->setAnchorPoint(engine::Vec2(0.5f, 0));
    banner->setPosition(float(screenWidth / 2), 0);
    screenRoot->addChild(banner);
}

void Common::moveToLink() {
    playSound(kClickSound);
    KaLib::getInstance()->openUrl(GameStatus::getInstance()->bannerLinkUrl);
}
