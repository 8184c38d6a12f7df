/*
 * Builds a tiny game whose only job is to leave a trace of what the host delivered. entry() hands
 * the host a factory for the application; on launch that application creates a scene with one
 * touch and key layer and runs it. Every callback goes through note(), which appends to the
 * process-wide record() and writes the same text to the log, so a test can read either. The quit
 * flag set by entry() is read later, when a touch ends.
 */
#include "ProbeApp.h"

#include <algorithm>

#include "AppSettings.h"
#include "HostTestSupport.h"
#include "engine/Engine.h"

namespace probe {
namespace {

using namespace engine;

bool quitAfterTouch = false;

std::string point(const char* what, Vec2 p) { return std::string(what) + " " + hosttest::pointText(p); }

void note(const std::string& event) {
    record().events.push_back(event);
    logInfo("probe: %s", event.c_str());
}

class ProbeLayer : public hosttest::KeyLayer {
public:
    static ProbeLayer* create() { return make<ProbeLayer>(); }
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        addChild(ColorLayer::create(Color4B(40, 90, 160, 255)));
        return true;
    }
    bool onTouchBegan(Touch* t) override {
        note(point("began", t->getLocation()));
        // The same point in the 640 x 960 design frame the game letterboxes into the window.
        const Size win = Director::instance().getWinSize();
        // The smaller ratio makes the whole frame fit, and the rest is split into equal bars. In
        // an 800 x 960 window s is min(1.25, 1) = 1 and the origin is (80, 0), so a touch at (180,
        // 760) is noted as (100, 760).
        const float s = std::min(win.width / 640, win.height / 960);
        const Vec2 origin((win.width - 640 * s) / 2, (win.height - 960 * s) / 2);
        note(point("began-design", (t->getLocation() - origin) / s));
        return true;
    }
    void onTouchMoved(Touch* t) override { note(point("moved", t->getLocation())); }
    void onTouchEnded(Touch* t) override {
        note(point("ended", t->getLocation()));
        if (quitAfterTouch) hosttest::pushQuit();
    }
    void onTouchCancelled(Touch* t) override { note(point("cancelled", t->getLocation())); }
    bool onKeyDown(const std::string& name) override {
        note("key-down " + name);
        return true;
    }
    void onKeyUp(const std::string& name) override { note("key-up " + name); }
};

class ProbeApp : public Application {
public:
    bool onLaunchFinished() override {
        record().launches++;
        HostServices& host = hostServices();
        note("launch lang " + Application::getCurrentLanguageCode() + " online " +
             (host.isOnline() ? "1" : "0") + " promo " + host.option(AppSettings::kPromotionServerOption) +
             " start " + host.startScreen() + " random " + std::to_string(engine::random() % 1000));
        auto* scene = Scene::create();
        scene->addChild(ProbeLayer::create());
        Director::instance().runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { note("background"); }
    void onEnterForeground() override { note("foreground"); }
};

}  // namespace

Record& record() {
    // One instance for the whole process: events and launches pile up across runs until a caller
    // clears them.
    static Record r;
    return r;
}

desktop::GameEntry entry(bool quit) {
    // The flag is shared by the namespace, so the latest call decides for layers that already
    // exist too.
    quitAfterTouch = quit;
    desktop::GameEntry e;
    e.create = [] { return std::make_unique<ProbeApp>(); };
    e.offersScreen = [](const std::string& name) { return name == "intro" || name == "menu"; };
    return e;
}

}  // namespace probe
