/*
 * Boots the engine into a known state, drives it frame by frame and lets a test read back what
 * happened. Each step sets the manual clock, runs one Director frame and then calls the
 * extensions. Touches enter as window pixels, and node look-ups start from the current scene.
 * Nearly everything acts on engine singletons, so a second harness built while one lives would
 * reset the first one's engine.
 */
#include "Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace harness {

using namespace engine;

// Owned jointly by the harness and the log sink, so the sink never depends on the harness itself
// being alive. The mutex guards lines logged from other threads.
struct Harness::LogStore {
    std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {
// A function-local static is built on first use, so static initializers in other files can
// register before this file's own have run.
std::vector<std::function<std::unique_ptr<HarnessExtension>()>>& defaultExtensions() {
    static std::vector<std::function<std::unique_ptr<HarnessExtension>()>> list;
    return list;
}

// Tests each child before its subtree, but never the starting node. With firstOnly, the check
// after the recursion passes the stop up through the outer levels.
void collect(const Node* node, int tag, std::vector<Node*>& out, bool firstOnly) {
    for (Node* child : node->getChildren()) {
        if (child->getTag() == tag) {
            out.push_back(child);
            if (firstOnly) return;
        }
        collect(child, tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

Harness::Harness(Size window)
    : window_(window), startMicros_(clock_.microseconds()), log_(std::make_shared<LogStore>()) {
    resetEngine();
    setClock(&clock_);
    // A fixed seed makes random choices repeat from run to run.
    seedRandom(12345);
    Audio::install(std::make_unique<RecordingAudio>());
    std::shared_ptr<LogStore> store = log_;
    bool echo = std::getenv("TESSEL_TEST_ECHO_LOG") != nullptr;
    setLogSink([store, echo](LogPriority p, std::string_view tag, std::string_view message) {
        std::string line =
            std::string(1, logPriorityLetter(p)) + "/" + std::string(tag) + ": " + std::string(message);
        if (echo) std::fprintf(stderr, "%s\n", line.c_str());
        std::lock_guard<std::mutex> lock(store->mutex);
        store->lines.push_back(std::move(line));
    });
    std::string tmpl = (std::filesystem::temp_directory_path() / "tessel-test-XXXXXX").string();
    // mkdtemp fills in the X's in place. If it fails, writable_ stays empty and the destructor
    // removes nothing.
    if (char* dir = ::mkdtemp(tmpl.data())) writable_ = dir;
    auto& files = FileUtils::instance();
#ifdef TESSEL_TEST_ASSETS
    files.setAssetRoot(TESSEL_TEST_ASSETS);
#endif
    files.setWritablePath(writable_);
    auto& d = Director::instance();
    d.setWindowSize(window);
    d.setAnimationInterval(kTick);
    d.startAnimation();
    // Extensions boot last because their onBoot may use the paths, the clock and the Director set
    // above.
    for (auto& make : defaultExtensions()) addExtension(make());
}

Harness::~Harness() {
    // Extensions are told while the engine is still up, and destroyed only after its reset.
    for (auto& e : extensions_) e->onShutdown(*this);
    resetEngine();
    extensions_.clear();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
}

RecordingAudio& Harness::audio() {
    auto* r = dynamic_cast<RecordingAudio*>(&Audio::instance());
    // Replaces a backend that does not record; sounds played before this are not in the new one.
    if (!r) r = static_cast<RecordingAudio*>(&Audio::install(std::make_unique<RecordingAudio>()));
    return *r;
}

void Harness::runScene(Scene* scene) {
    Director::instance().runWithScene(scene);
    step();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Rounding the total, not each step, puts frames 1, 2 and 3 at 16667, 33333 and 50000
        // microseconds; adding 16667 each time would reach 50001.
        ++frames_;
        // The clock follows the tick count exactly (no drift from rounding 1/60 s).
        clock_.setMicroseconds(startMicros_ + static_cast<std::int64_t>(std::llround(frames_ * 1e6 / 60.0)));
        Director::instance().stepFrame();
        for (auto& e : extensions_) e->onFrame(*this);
    }
}

// Rounds to the nearest tick: 0.5 s gives 30 frames, while 0.008 s gives 0.48 and so none.
int Harness::ticksFor(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

void Harness::advance(double seconds) { step(ticksFor(seconds)); }

// Checks before each frame, so a condition that already holds steps nothing; the last check covers
// the final frame.
bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void Harness::touchDown(Vec2 w, int id) { Director::instance().touchesBegan({{id, w.x, w.y}}); }
void Harness::touchMove(Vec2 w, int id) { Director::instance().touchesMoved({{id, w.x, w.y}}); }
void Harness::touchUp(Vec2 w, int id) { Director::instance().touchesEnded({{id, w.x, w.y}}); }
void Harness::touchCancel(Vec2 w, int id) { Director::instance().touchesCancelled({{id, w.x, w.y}}); }

// With framesBetween 0 both events arrive without a frame between them, and no frame follows the
// release.
void Harness::tap(Vec2 w, int id, int framesBetween) {
    touchDown(w, id);
    step(framesBetween);
    touchUp(w, id);
}

// The smaller ratio lets the whole design frame fit: 768 x 1024 gives min(1.2, 1.067) = 1.067.
float Harness::designScale() const {
    return std::min(window_.width / kDesignWidth, window_.height / kDesignHeight);
}

Vec2 Harness::designToWorld(Vec2 design) const {
    float s = designScale();
    return {window_.width / 2 + (design.x - kDesignWidth / 2) * s,
            window_.height / 2 + (design.y - kDesignHeight / 2) * s};
}

// Flips y, as window pixels count down from the top. In a 768 x 1024 window, design (320, 510) is
// world (384, 544) and window (384, 480).
Vec2 Harness::designToWindow(Vec2 design) const {
    Vec2 w = designToWorld(design);
    return {w.x, window_.height - w.y};
}

void Harness::tapNode(const Node* node, int id, int framesBetween) {
    if (!node) return;
    Size s = node->getContentSize();
    Vec2 world = node->convertToWorldSpace({s.width / 2, s.height / 2});
    tap({world.x, window_.height - world.y}, id, framesBetween);
}

Scene* Harness::scene() const {
    Scene* s = Director::instance().getRunningScene();
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->getInScene();
    return s;
}

Node* Harness::findByTag(int tag) const {
    Scene* s = scene();
    return s ? findByTag(s, tag) : nullptr;
}

Node* Harness::findByTag(const Node* root, int tag) {
    if (!root) return nullptr;
    std::vector<Node*> out;
    collect(root, tag, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> Harness::findAllByTag(const Node* root, int tag) {
    std::vector<Node*> out;
    if (root) collect(root, tag, out, false);
    return out;
}

// Each tag is sought among direct children only. A missing link gives null, and an empty chain
// gives the scene itself.
Node* Harness::findPath(const std::vector<int>& tags) const {
    Node* n = scene();
    for (int tag : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return n;
}

// Unlike audio(), this leaves a backend that does not record in place and returns an empty list.
std::vector<std::string> Harness::playedEffects() const {
    auto* r = dynamic_cast<RecordingAudio*>(&Audio::instance());
    return r ? r->playedEffects() : std::vector<std::string>{};
}

std::string Harness::currentMusic() const {
    auto* r = dynamic_cast<RecordingAudio*>(&Audio::instance());
    return r ? r->currentMusic() : std::string();
}

std::vector<std::string> Harness::logLines() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->lines;
}

bool Harness::logContains(std::string_view text) const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    // The text must lie within one line, which includes the priority and tag prefix.
    for (auto& l : log_->lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Harness::clearLog() {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->lines.clear();
}

void Harness::addExtension(std::unique_ptr<HarnessExtension> extension) {
    if (!extension) return;
    extensions_.push_back(std::move(extension));
    // Booted after being stored, so extension<T>() already finds it during onBoot.
    extensions_.back()->onBoot(*this);
}

// Reaches only harnesses built after this call.
void Harness::registerDefaultExtension(std::function<std::unique_ptr<HarnessExtension>()> factory) {
    defaultExtensions().push_back(std::move(factory));
}

}  // namespace harness
