#pragma once
// The base layer of every screen and game layer.
//
// A Common is an opaque black colour layer that, once init() has run, holds two frames:
//   - designRoot (tag 999, z 100): a 640 × 960 design frame centred in the window and scaled by
//     `scale` so that it fits (letter-boxed). Backgrounds, buttons and labels go here, in design
//     coordinates;
//   - screenRoot (z 101): an unscaled window-sized frame centred in the window, for things that
//     stick to the window's edges (the bottom banner).
// Both are children of the layer and live as long as it does.
//
// Every screen offers the same two factories. Derive from CommonScreen<Screen, tag> to get them:
//   Screen::create()  a new layer, initialised; autoreleased, or null when init() fails;
//   Screen::scene()   a new scene holding a new layer under the screen's tag (an empty scene
//                     when the layer cannot be built).
// A screen's init() calls Common::init() first and builds its content only when that succeeds.

#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/ColorLayer.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

class Common : public engine::ColorLayer {
public:
    static constexpr int kDesignRootTag = 999;
    static constexpr int kDesignRootZ = 100;
    static constexpr int kScreenRootZ = 101;
    static constexpr int kSideBandTag = 998;                            // every band copy
    static constexpr const char* kSideShadowImage = "side_shadow.png";  // the frame's shadow on them
    static constexpr std::uint8_t kSideBandTint = 115;  // edge strips' tint, as dark as band art
    static constexpr float kSideBandStrip = 16;         // design units of the background's edge repeated
    static constexpr float kSceneChangeSeconds = 0.3f;
    static constexpr const char* kClickSound = "Sound/button_click_01.wav";
    static constexpr const char* kMenuMusic = "Sound/mainbgm.mp3";  // the menu and the options
    static constexpr const char* kBannerImage = "Images/banner.png";
    static constexpr const char* kRecordsFileName = "gamedata.plist";

    // Opaque black, window-sized; then the two frames. False when the colour layer fails.
    bool init() override;
    // Builds designRoot and screenRoot for the director's current window size. With applyScale
    // false the design frame keeps scale 1 (centred but not fitted).
    void setScreenSizeScale(bool applyScale);

    // On its first draw, and whenever the window's shape changed since, the layer fills the bands
    // a wide window (or full screen on a wide display) leaves beside the design frame with the
    // background's band art, or copies of its edges (same scale, mirrored outward), dimmed.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    // Builds the bands from designRoot's background: its first z-0 child sprite that covers the
    // whole frame; they cover the director's visible area. Nothing is added when the window has no
    // bands or there is no background.
    void fillSideBands();
    // The art drawn beside the frame for a background loaded from "NAME-hd.EXT": the texture of
    // "NAME_side-hd.EXT" (dimmed already) when the asset tree has one, else null.
    static engine::Texture* sideArt(const engine::Texture* background);

    // Half-scale design coordinates doubled: designPoint(160, 240) is the design centre.
    static engine::Vec2 designPoint(float x, float y) { return {x + x, y + y}; }
    static engine::Size designSize(float w, float h) { return {w + w, h + h}; }

    // directory + name with "-hd" inserted before the first '.' (appended when there is none):
    // ("home.jpg", "Images/") gives "Images/home-hd.jpg".
    static std::string addImageSuffix(const std::string& name, const std::string& directory = "Images/");

    // Plays the effect once when the effects switch is on; silent otherwise.
    static void playSound(const std::string& file);

    // Hand `scene` to the director behind a 0.3 s fade through black / move-in from the right.
    // `sender` is unused (the screens pass the button or themselves).
    void replaceFadeScene(engine::Ref* sender, engine::Scene* scene);
    void replaceSlideScene(engine::Ref* sender, engine::Scene* scene);

    // Runs on this layer: wait `delay` seconds, then `(this->*selector)()`. Stops with the
    // layer's actions (pause, cleanup).
    template <class T>
    void delayCall(float delay, void (T::*selector)()) {
        static_assert(std::is_base_of_v<Common, T>);
        runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           engine::CallFunc::create(static_cast<T*>(this), selector)));
    }

    // Removes the node's children and then the node itself, with clean-up. Meant as the last
    // step of an action sequence (CallFuncN); safe on a node that has no parent.
    void removeSprite(engine::Node* node);

    // Strict axis-aligned test of `point` (in the sprite's parent space) against the sprite's
    // content rectangle placed by its position and anchor; scale and rotation are ignored, a
    // point on an edge is outside.
    static bool isTouchSpriteTouchPoint(const engine::Node* sprite, const engine::Vec2& point);

    // Wall-clock milliseconds from the engine clock. Only differences are meaningful. A double:
    // a float cannot hold today's epoch milliseconds to better than about two minutes.
    static double getCurrentTime();

    // The records file in the writable directory.
    static std::string documentDirFilePath();

    // Adds the tappable banner along the window's bottom edge (in screenRoot): "Images/banner.png"
    // stretched to the window width, darkened while pressed, calling `(target->*selector)()` on
    // release.
    template <class T, class M>
    void setLocalBanner(T* target, void (M::*selector)());
    // The banner's usual call-back: click sound, then open GameStatus.bannerLinkUrl.
    void moveToLink();

    float scale = 1;
    int32_t screenWidth = 0, screenHeight = 0;
    int32_t designWidth = 640, designHeight = 960;
    engine::Sprite* designRoot = nullptr;  // owned by the layer (child)
    engine::Sprite* screenRoot = nullptr;  // owned by the layer (child)

protected:
    bool sideBandsChecked_ = false;
    float bandsMinX_ = 0, bandsMaxX_ = 0;  // the visible area the bands were built for
    // Places the already-made banner button (shared part of setLocalBanner).
    void placeBanner(engine::Sprite* banner);
};

// The one factory shape of every screen: `class Menu : public CommonScreen<Menu, kSceneMenu>`;
// a game names its base too: `CommonScreen<Classic, kSceneClassic, GameScreen>`.
template <class Screen, int Tag, class Base = Common>
class CommonScreen : public Base {
public:
    static constexpr int kTag = Tag;

    static Screen* create() {
        return engine::initOrRelease(new Screen(), [](Screen& layer) { return layer.init(); });
    }

    static engine::Scene* scene() {
        engine::Scene* scene = engine::Scene::create();
        if (Screen* layer = create()) scene->addChild(layer, 0, Tag);
        return scene;
    }
};

#include "KaButton.h"

template <class T, class M>
void Common::setLocalBanner(T* target, void (M::*selector)()) {
    KaButton* banner =
        KaButton::create(target, kBannerImage, "", selector, KaButton::kTypeTint, false, nullptr);
    placeBanner(banner);
}
