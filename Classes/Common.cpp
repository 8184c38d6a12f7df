#include "Common.h"

#include "GameStatus.h"
#include "KaButton.h"
#include "KaLib.h"

#include <engine/Audio.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Settings.h>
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
    engine::Audio::instance().setEffectsVolume(1.0f);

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
    // Screens add their background during init or onEnter, so the first draw sees it.
    if (!sideBandsChecked_) {
        sideBandsChecked_ = true;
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
    const float frameWidth = float(designWidth) * designRoot->getScale();
    const float band = (float(screenWidth) - frameWidth) / 2;
    if (band < 1) return;
    engine::Sprite* bg = frameBackground(designRoot);
    if (!bg) return;

    // The bands repeat the background's outer edge strips, not the whole picture: a game's
    // background carries its panel boxes and captions, which would show mirrored beside the frame.
    const float s = designRoot->getScale() * bg->getScale();
    const engine::Rect rect = bg->getTextureRect();
    const float stripTexels = rect.size.width * kSideBandStrip / float(designWidth);
    const float stripWidth = stripTexels * s;
    const float frameLeft = designRoot->getPositionX() - frameWidth / 2;
    const float bgLeft = frameLeft + (bg->getPositionX() -
                                      bg->getAnchorPoint().x * bg->getContentSize().width * bg->getScale()) *
                                         designRoot->getScale();
    const float bgRight = bgLeft + bg->getContentSize().width * s;
    const float bgBottom =
        designRoot->getPositionY() - float(designHeight) * designRoot->getScale() / 2 +
        (bg->getPositionY() - bg->getAnchorPoint().y * bg->getContentSize().height * bg->getScale()) *
            designRoot->getScale();
    const engine::Rect leftStrip(rect.origin.x, rect.origin.y, stripTexels, rect.size.height);
    const engine::Rect rightStrip(rect.origin.x + rect.size.width - stripTexels, rect.origin.y, stripTexels,
                                  rect.size.height);
    // Copies step outward from the frame until both bands are covered; odd steps are mirrored
    // so that each copy meets its neighbour edge to edge.
    for (int step = 1; bgLeft - float(step - 1) * stripWidth > 0 ||
                       bgRight + float(step - 1) * stripWidth < float(screenWidth);
         ++step) {
        for (int side : {-1, 1}) {
            auto* copy =
                engine::Sprite::createWithTexture(bg->getTexture(), side < 0 ? leftStrip : rightStrip);
            if (!copy) continue;
            copy->setAnchorPoint({0, 0});
            copy->setScale(s);
            copy->setFlipX(step % 2 == 1);
            const float x =
                side < 0 ? bgLeft - float(step) * stripWidth : bgRight + float(step - 1) * stripWidth;
            copy->setPosition(x, bgBottom);
            addChild(copy, kDesignRootZ - 2, kSideBandTag);
        }
    }
    if (auto* dim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, kSideBandDim), float(screenWidth),
                                               float(screenHeight)))
        addChild(dim, kDesignRootZ - 1, kSideBandTag);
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
