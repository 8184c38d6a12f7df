/*
 * Builds one scene on a 640 by 960 design frame, scaled and centred in the window, and keeps it
 * moving. The application's launch callback creates the layer and hands its scene to the Director;
 * init builds the node tree once, update then turns the sprites and fills the bar, and a touch
 * adds a burst to the same tree. The layer's node pointers are set in init and used unchecked by
 * the later callbacks.
 */
#include "DemoApp.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/CharMapLabel.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressBar.h"
#include "engine/TextLabel.h"

namespace desktop {
namespace {

using namespace engine;

// A rounded tile with a soft vertical gradient, drawn in code so the demo needs no assets.
Texture* tileTexture(Color3B top, Color3B bottom, int size) {
    // Four bytes a pixel, red, green, blue, alpha. The cast comes first so that the whole product
    // is computed in size_t: a side of 64 gives 16384 bytes.
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    const float r = size * 0.2f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Runs from 0 in the first row to 1 in the last, so size must be at least 2 or this
            // divides by zero.
            float t = static_cast<float>(y) / (size - 1);
            // The nearest point of the square that is left after taking the corner radius off each
            // side. Its distance from the pixel centre rounds the corners: for size 64, r is 12.8,
            // and pixel (0, 0) lies about 17.4 away, which makes it fully transparent.
            float cx = std::clamp(x + 0.5f, r, size - r), cy = std::clamp(y + 0.5f, r, size - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge fades over one pixel instead of breaking off: alpha is 1 up to half a pixel
            // inside the radius and 0 from half a pixel outside it.
            float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t);
            p[1] = static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t);
            p[2] = static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t);
            // The colour bytes above are not multiplied by alpha.
            p[3] = static_cast<std::uint8_t>(a * 255);
        }
    return Texture::createWithPixels(size, size, std::move(px));
}

// A relative asset name if the asset tree has the font, else an absolute system path, which is not
// checked here.
std::string demoFont() {
    const char* asset = "Font/digital-7 (italic).ttf";
    if (FileUtils::instance().isFileExist(asset)) return asset;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

// Draws its children only inside its own content rectangle.
class ClipNode : public Node {
public:
    static ClipNode* create(const Size& size) {
        auto* n = new ClipNode();
        n->init();
        n->setContentSize(size);
        return autoreleased(n);
    }
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override {
        // Without a renderer there is nothing to push a clip on, and a hidden node needs none, so
        // both cases go straight to the base class.
        if (!renderer || !isVisible()) return Node::visit(renderer, parentToWorld);
        AffineTransform toWorld = parentToWorld * nodeToParentTransform();
        // The clip is given in world coordinates, hence toWorld. The base visit below still gets
        // the parent's transform. Each push needs its pop, or nodes drawn later would be clipped
        // as well.
        renderer->pushClip(toWorld.applyToRect(Rect(Vec2(), getContentSize())));
        Node::visit(renderer, parentToWorld);
        renderer->popClip();
    }
};

class DemoLayer : public Layer {
public:
    static DemoLayer* create() {
        auto* l = new DemoLayer();
        if (!l->init()) {
            delete l;
            return nullptr;
        }
        return autoreleased(l);
    }

    bool init() override {
        if (!Layer::init()) return false;
        const Size win = Director::instance().getWinSize();
        // The smaller ratio keeps the whole design visible, and the position centres what is left
        // over. A 1280 by 960 window gives scale 1 and a left margin of 320.
        const float s = std::min(win.width / 640, win.height / 960);
        design_ = Node::create();
        design_->setScale(s);
        design_->setPosition((win.width - 640 * s) / 2, (win.height - 960 * s) / 2);
        addChild(design_);
        design_->addChild(ColorLayer::create(Color4B(24, 30, 54, 255), 640, 960), -10);

        const Color3B palette[][2] = {{{255, 120, 110}, {200, 40, 60}}, {{255, 230, 120}, {230, 160, 20}},
                                      {{120, 200, 255}, {30, 90, 220}}, {{150, 240, 150}, {40, 160, 70}}};
        for (int i = 0; i < 12; ++i) {
            auto* sprite = Sprite::createWithTexture(tileTexture(palette[i % 4][0], palette[i % 4][1], 64));
            // Two rows of six: sprite 7 lands in column 1 of the second row, at (176, 810).
            // Opacity falls by 12 a sprite, from 255 to 123.
            sprite->setPosition(80 + (i % 6) * 96.0f, 700 + (i / 6) * 110.0f);
            sprite->setRotation(i * 15.0f);
            sprite->setOpacity(static_cast<std::uint8_t>(255 - i * 12));
            // update finds the sprites again by these tags, 100 to 111, so both loops must agree
            // on the base and the count.
            sprite->setTag(100 + i);
            design_->addChild(sprite);
        }

        auto* title = TextLabel::create("TESSEL", demoFont(), 72);
        title->setFontFillColor(Color3B(255, 211, 8));
        title->enableStroke(Color3B(90, 40, 0), 4);
        title->setPosition(320, 880);
        design_->addChild(title, 5);

        auto* panel = ClipNode::create(Size(480, 200));
        panel->setPosition(80, 380);
        design_->addChild(panel);
        panel->addChild(ColorLayer::create(Color4B(255, 255, 255, 40), 480, 200));
        for (int i = 0; i < 8; ++i) {
            auto* tile = Sprite::createWithTexture(tileTexture(palette[i % 4][0], palette[i % 4][1], 96));
            // The centres run from x = -20 to 540 in a panel 480 wide, so the end tiles stick out
            // and show the clipping.
            tile->setPosition(-20 + i * 80.0f, 100 + (i % 2 ? 60.0f : -60.0f));
            panel->addChild(tile);
        }

        bar_ = ProgressBar::create(Sprite::createWithTexture(tileTexture({255, 240, 150}, {250, 150, 30}, 48)));
        bar_->setScale(8, 0.6f);
        bar_->setMidpoint(Vec2(0, 0.5f));
        bar_->setBarChangeRate(Vec2(1, 0));
        bar_->setPosition(320, 300);
        design_->addChild(bar_);

        status_ = TextLabel::create("touch anywhere", demoFont(), 30, Size(560, 40));
        status_->setPosition(320, 240);
        design_->addChild(status_);

        auto* sparks = ParticleSystem::createExplosion();
        sparks->setDuration(-1);
        sparks->setEmissionRate(30);
        sparks->setAutoRemoveOnFinish(false);
        sparks->setLife(1.5f);
        sparks->setPosVar(Vec2(260, 0));
        sparks->setGravity(Vec2(0, 40));
        sparks->setAngleVar(20);
        sparks->setPosition(320, 60);
        design_->addChild(sparks, -5);

        // Touches and updates are switched on last, when design_, bar_ and status_ exist.
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        ticks_++;
        // Counts ticks, not seconds: 180 ticks make one round, tick 90 shows 50 percent, and the
        // bar starts over before it reaches 100.
        bar_->setPercentage(static_cast<float>(ticks_ % 180) / 180 * 100);
        // Here dt counts: 45 degrees a second, with odd and even sprites turning opposite ways.
        for (int i = 0; i < 12; ++i)
            if (Node* n = design_->getChildByTag(100 + i)) n->setRotation(n->getRotation() + dt * 45 * (i % 2 ? 1 : -1));
    }

    bool onTouchBegan(Touch* touch) override {
        // Converted to design coordinates because the burst becomes a child of design_; window
        // coordinates would be off wherever the design is scaled or shifted.
        Vec2 p = design_->convertToNodeSpace(touch->getLocation());
        logInfo("demo: touch at (%.0f, %.0f) in the design frame", p.x, p.y);
        status_->setString("touch at " + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)));
        auto* boom = ParticleSystem::createExplosion();
        boom->setPosition(p);
        design_->addChild(boom, 20);
        return true;
    }

private:
    Node* design_ = nullptr;
    ProgressBar* bar_ = nullptr;
    TextLabel* status_ = nullptr;
    long ticks_ = 0;
};

class DemoApp : public Application {
public:
    bool onLaunchFinished() override {
        Director::instance().setAnimationInterval(1.0 / 60);
        auto* scene = Scene::create();
        auto* layer = DemoLayer::create();
        if (!layer) return false;
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { Audio::instance().pauseBackgroundMusic(); }
    void onEnterForeground() override { Audio::instance().resumeBackgroundMusic(); }
};

}  // namespace

std::unique_ptr<Application> createDemoApp() { return std::make_unique<DemoApp>(); }

}  // namespace desktop
