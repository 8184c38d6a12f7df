/*
 * Carries out the parts of a game scene that do not depend on the game's rules: the dimmed overlay
 * and its panels, the routing of commands, the end strips, the ready-go drop and the way out. Held
 * keys go from onKeyDown to keyRepeat_ and step from the frame timer; other keys and the panel
 * buttons mostly meet in runCommand, which checks leaving_, panel_ and the GameStatus flags before
 * it calls a hook of the derived game. showPanel sets isPaused, and that flag keeps play commands
 * out until closePanel clears it.
 */
#include "GameScreen.h"

#include "GameStatus.h"
#include "KALocalizedString.h"
#include "KaButton.h"

#include <cmath>

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/ColorLayer.h>
#include <engine/Director.h>
#include <engine/ParticleSystem.h>

int GameScreen::endStripCounter = 0;

namespace {

constexpr float kStripSeconds = 0.1f;

GameStatus& status() { return *GameStatus::getInstance(); }

// Every action and timer of `node` and of everything under it.
void stopEverything(engine::Node* node) {
    // Both calls act on this one node, hence the walk down the tree: a banner under designRoot has
    // actions of its own that would go on during the fade.
    node->stopAllActions();
    node->unscheduleAllSelectors();
    for (engine::Node* child : node->getChildren()) stopEverything(child);
}

}  // namespace

bool GameScreen::init() {
    if (!Common::init()) return false;
    // The dim layer: the window's size, centred on the design frame (integer halves).
    const int dimW = screenWidth;
    const int dimH = screenHeight;
    auto* dim = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 255}, static_cast<float>(dimW),
                                           static_cast<float>(dimH));
    // With a 640 wide design and a 768 wide window, x is (640 - 768) / 2 = -64. The overlay's x of
    // 384 inside the layer then lands on 320, the design centre.
    dim->setPosition(static_cast<float>((designWidth - dimW) / 2),
                     static_cast<float>((designHeight - dimH) / 2));
    dim->setVisible(false);
    designRoot->addChild(dim, kDimZ);
    dimLayer_ = dim;
    engine::Sprite* overlay = engine::Sprite::create();
    overlay->setContentSize({640, 960});
    overlay->setPosition(static_cast<float>(dimW) / 2, static_cast<float>(dimH) / 2);
    dim->addChild(overlay, kOverlayZ);
    overlay_ = overlay;
    return true;
}

void GameScreen::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    // The visible area in design units (designRoot is scaled about the window's centre).
    const engine::Rect area = engine::Director::instance().getVisibleArea();
    const float s = designRoot->getScale();
    // Undoes designRoot's placement: subtract its position, divide by its scale, add half the
    // design size. At scale 1.5 and x 960, a 1920 wide area starts at -960 / 1.5 + 320 = -320 and
    // is 1280 units wide. The scale must not be 0.
    const engine::Vec2 origin((area.origin.x - designRoot->getPositionX()) / s + float(designWidth) / 2,
                              (area.origin.y - designRoot->getPositionY()) / s + float(designHeight) / 2);
    const engine::Size size(area.size.width / s, area.size.height / s);
    // A unit past each edge: the window's last column may be a fraction of one.
    const engine::Vec2 dimOrigin(std::floor(origin.x) - 1, std::floor(origin.y) - 1);
    // Two extra units, because the origin has moved left by one plus whatever floor took off.
    // Origin -320.5 and width 1281 give -322 and 1283, so the layer ends at 961, just past the
    // real edge at 960.5.
    const engine::Size dimSize(std::ceil(size.width) + 2, std::ceil(size.height) + 2);
    if (dimLayer_->getPosition() != dimOrigin || dimLayer_->getContentSize() != dimSize) {
        dimLayer_->setPosition(dimOrigin);
        dimLayer_->setContentSize(dimSize);
        overlay_->setPosition(engine::Vec2(float(designWidth) / 2, float(designHeight) / 2) - dimOrigin);
    }
    Common::visit(renderer, parentToWorld);
}

void GameScreen::onEnter() {
    Common::onEnter();
    keyRegistration_.emplace(this);
    // Every frame, so the keys' delays count whole frames; the director's pause holds it.
    schedule(&GameScreen::onKeyFrame);
}

void GameScreen::onExit() {
    panelFocus_.deactivate();
    keyRegistration_.reset();
    Common::onExit();
}

std::string GameScreen::localizedImage(const char* key) {
    return addImageSuffix(KALocalizedString(key, nullptr), "Images/");
}

// ------------------------------------------------------------------ commands

bool GameScreen::acceptsPlayInput() const {
    const GameStatus& st = *GameStatus::getInstance();
    return !leaving_ && st.isBlockActive && !st.isGameEnded && !st.isPaused;
}

bool GameScreen::acceptsCommand(GameCommand command) const {
    switch (command) {
        case GameCommand::Left:
        case GameCommand::Right:
        case GameCommand::SoftDrop:
        case GameCommand::Rotate:
        case GameCommand::RotateBack:
        case GameCommand::Drop:
        case GameCommand::Hold: return true;
        default: return false;
    }
}

bool GameScreen::runCommand(GameCommand command) {
    if (leaving_) return false;
    switch (command) {
        case GameCommand::Pause:
            // Tested before acceptsPlayInput(), which is false while the menu is open because
            // showPanel set isPaused; in the other order the menu could not be closed by Pause.
            if (panel_ == Panel::Pause) {
                doResume();
                return true;
            }
            if (panel_ != Panel::None || !acceptsPlayInput()) return false;
            playSound(kClickSound);
            displayPauseMenu();
            return true;
        case GameCommand::Restart:
        case GameCommand::Quit:
            if (panel_ != Panel::Pause) return false;
            command == GameCommand::Restart ? doRestart() : doQuit();
            return true;
        case GameCommand::Retry:
        case GameCommand::Back:
            if (panel_ != Panel::Result) return false;
            command == GameCommand::Retry ? doRestart() : doQuit();
            return true;
        default:
            if (!acceptsPlayInput() || !acceptsCommand(command)) return false;
            playCommand(command);
            return true;
    }
}

void GameScreen::endCommand(GameCommand command) {
    // No check of the pause here: a finger lifted while a panel is open must still stop the repeat
    // it started.
    if (!leaving_) releaseCommand(command);
}

bool GameScreen::onKeyDown(const std::string& name) {
    if (leaving_) return false;
    // The first command that is accepted ends the loop. If one key had Pause and then Back, an
    // open result would refuse Pause and the same press would go on to Back.
    const std::vector<GameCommand> commands = GameBindings::instance().commandsFor(name, bindingGroup());
    for (GameCommand c : commands)
        if (runKeyCommand(name, c)) break;
    // A bound key is this screen's even when its command does not apply now.
    return !commands.empty();
}

void GameScreen::onKeyUp(const std::string& name) {
    const std::optional<GameCommand> before = keyRepeat_.side();
    keyRepeat_.release(name, GameBindings::instance().timing());
    if (keyRepeat_.side() != before && !leaving_) showKeySide(keyRepeat_.side());
}

bool GameScreen::runKeyCommand(const std::string& key, GameCommand command) {
    if (KeyRepeat::repeats(command)) {
        // Held even while play does not accept it (the start sequence, a landing): the repeat
        // then steps as soon as it does.
        const std::optional<GameCommand> before = keyRepeat_.side();
        keyRepeat_.press(key, command, GameBindings::instance().timing());
        if (keyRepeat_.side() != before) showKeySide(keyRepeat_.side());
        // The result is ignored on purpose of the hold: the key counts as used even when no step
        // was possible, so its later bindings are not tried.
        stepHeld(command);
        return true;
    }
    if (command == GameCommand::Pause && panel_ == Panel::None) {
        // Whenever the trip to the background would pause: the start sequence too.
        const GameStatus& st = status();
        if (st.isGameEnded || st.isPaused) return false;
        pauseForBackground();
        // pauseForBackground() returns nothing and a game may override it, so panel_ is what tells
        // whether a menu opened and the click should sound.
        if (panel_ != Panel::Pause) return false;
        playSound(kClickSound);
        return true;
    }
    return runCommand(command);
}

bool GameScreen::stepHeld(GameCommand command) {
    // Asked anew for each step, so a key held through a pause stays in keyRepeat_ and moves the
    // piece again once play accepts input.
    if (!acceptsPlayInput()) return false;
    stepCommand(command);
    return true;
}

void GameScreen::onKeyFrame(float) {
    if (leaving_) return;
    for (GameCommand c : keyRepeat_.tick(GameBindings::instance().timing())) stepHeld(c);
}

// ------------------------------------------------------------------ leaving

bool GameScreen::leaveTo(const std::function<engine::Scene*()>& makeScene) {
    if (leaving_) return false;
    leaving_ = true;
    // A paused director advances no actions or timers, so the fade to the new scene would stand
    // still.
    engine::Director::instance().resume();
    // GameStatus outlives this scene; left set, the flag would make the next game refuse play
    // input from its start.
    status().isPaused = false;
    stopEverything(this);
    replaceFadeScene(this, makeScene());
    return true;
}

// ------------------------------------------------------------------ panels

void GameScreen::showPanel(Panel kind, const std::string& background,
                           const std::vector<PanelButton>& buttons) {
    status().isPaused = true;
    panel_ = kind;
    panelFocus_.clear();
    if (auto* bg = engine::Sprite::create(background)) {
        bg->setPosition(320, 480);
        overlay_->addChild(bg, kPanelBackgroundZ);
    }
    for (const PanelButton& b : buttons) {
        KaButton* button = KaButton::create(this, localizedImage(b.normal), localizedImage(b.selected),
                                            b.action, KaButton::kTypeImage);
        if (!button) continue;
        button->setPosition(b.x, b.y);
        button->setInPopup(b.inPopup);
        overlay_->addChild(button, kPanelButtonZ, b.tag);
        panelFocus_.add(button);
    }
    panelFocus_.attach(overlay_.get(), kPanelButtonZ + 20);  // above the panel's labels and stars
    panelFocus_.setBack(
        [this, kind] { runCommand(kind == Panel::Pause ? GameCommand::Pause : GameCommand::Back); });
    if (kind == Panel::Result)
        panelFocus_.setPressGuard(kPanelPressGuardFrames, {"pad_a", "pad_b"});
    else
        panelFocus_.setPressGuard(kPanelPressGuardFrames, {"pad_a"});
    panelFocus_.setSpacePresses(false);  // the drop key, perhaps still hammered
    panelFocus_.activate();              // before the game's own keys: the panel's come first
    dimLayer_->setVisible(true);
}

void GameScreen::showPauseMenu(int resumeTag, int newGameTag, int quitTag, bool allWhileDisabled) {
    // Resume sends Pause rather than a command of its own: panel_ is already Pause when the button
    // can be pressed, so runCommand takes it as closing the menu.
    showPanel(Panel::Pause, addImageSuffix("game_pause.jpg"),
              {
                  {"game_pause_resume.png", "game_pause_resume_on.png", 320, 540, resumeTag,
                   commandAction(GameCommand::Pause), true},
                  {"game_pause_newgame.png", "game_pause_newgame_on.png", 320, 420, newGameTag,
                   commandAction(GameCommand::Restart), allWhileDisabled},
                  {"game_pause_quit.png", "game_pause_quit_on.png", 320, 300, quitTag,
                   commandAction(GameCommand::Quit), allWhileDisabled},
              });
}

void GameScreen::showNewBest(float x, float y) {
    if (auto* burst = engine::ParticleSystem::create("Images/lineclear.plist")) {
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(x, y);
        burst->setScale(2.0f);
        overlay_->addChild(burst, kPanelButtonZ + 2);
    }
    if (auto* mark = engine::Sprite::create(addImageSuffix("result_new_best.png"))) {
        // The holder pulses for as long as the panel shows; the picture in it bounces in once.
        engine::Node* holder = engine::Node::create();
        holder->setPosition(x, y);
        overlay_->addChild(holder, kPanelButtonZ + 3, kNewBestTag);
        // Two nodes, because both animations set the scale and would overwrite each other on one;
        // nested, the two factors multiply.
        holder->addChild(mark);
        mark->setScale(0.2f);
        mark->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.0f)));
        holder->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.45f, 1.08f), engine::ScaleTo::create(0.45f, 1.0f))));
    }
    playSound(kNewBestSound);
}

void GameScreen::closePanel() {
    // The focus lets go of the panel's buttons before removeAllChildren takes them off the
    // overlay.
    panelFocus_.deactivate();
    panelFocus_.clear();
    status().isPaused = false;
    panel_ = Panel::None;
    overlay_->removeAllChildren(true);
    dimLayer_->setVisible(false);
}

std::function<void()> GameScreen::commandAction(GameCommand command) {
    // A plain pointer is enough: the function sits in a button under this screen, and a counted
    // reference there would form a cycle.
    return [this, command] { runCommand(command); };
}

// ------------------------------------------------------------------ end strips

// As an action with this layer for its target: the layer stays alive until the call has run.
std::function<void()> GameScreen::keptAlive(std::function<void()> fn) {
    // The counted reference lasts as long as the action that holds this function, so the cycle
    // between layer and action ends when the action finishes or is stopped.
    return [keep = engine::RefPtr<engine::Ref>(this), fn = std::move(fn)] { fn(); };
}

void GameScreen::addEndStrip(engine::Node* parent, const std::string& image, float x, float y, int z) {
    engine::Sprite* strip = engine::Sprite::create(image);
    if (!strip) return;
    strip->setAnchorPoint({0, 0});
    strip->setPosition(x, y);
    strip->setVisible(false);
    parent->addChild(strip, z);
    endStrips_.emplace_back(strip);
}

void GameScreen::runEndStrips(int rounds, float finalWait, std::function<void()> then) {
    std::vector<engine::FiniteTimeAction*> steps;
    // Only a positive count becomes a Repeat: 0 needs no step, and a negative one cast to unsigned
    // would turn into billions of rounds.
    if (rounds > 0)
        steps.push_back(engine::Repeat::create(
            engine::Sequence::create(engine::CallFunc::create(this, &GameScreen::revealNextStrip),
                                     engine::DelayTime::create(kStripSeconds)),
            static_cast<unsigned>(rounds)));
    if (finalWait > 0) steps.push_back(engine::DelayTime::create(finalWait));
    // Added whatever the counts are, so the sequence is never empty. `then` must hold a function,
    // since calling an empty std::function throws.
    steps.push_back(engine::CallFunc::create(keptAlive(std::move(then))));
    runAction(engine::Sequence::createWithList(steps));
}

void GameScreen::revealNextStrip() {
    if (endStrips_.empty()) return;
    // The range is checked on use, not after the increment, because the next screen may own fewer
    // strips. A counter left at 15 starts again at 0 on a screen with 10, and it may equal the
    // strip count between calls.
    if (endStripCounter < 0 || endStripCounter >= static_cast<int>(endStrips_.size())) endStripCounter = 0;
    endStrips_[static_cast<std::size_t>(endStripCounter)]->setVisible(true);
    ++endStripCounter;
}

// ------------------------------------------------------------------ ready-go

void GameScreen::runReadyGo(engine::Node* parent, float x, float top, std::function<void()> onGo) {
    // Builds a new sequence per call, as one action cannot drive two nodes. It falls 600 and
    // bounces back 100, so a top of 1200 comes to rest at 700.
    auto drop = [] {
        return engine::Sequence::create(
            engine::MoveBy::create(0.5f, {0, -600}),
            engine::EaseBounceOut::create(engine::MoveBy::create(0.2f, {0, 100})));
    };
    if (auto* ready = engine::Sprite::create(addImageSuffix("game_ready.png"))) {
        ready->setPosition(x, top);
        parent->addChild(ready, 11);
        // The two images share no signal, only matching times: ready is gone after 0.5 + 0.7 + 0.5
        // = 1.7 s, the delay with which go starts. Go calls onGo at 1.7 + 0.7 + 0.5 = 2.9 s.
        ready->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::CallFunc::create([] { playSound("Sound/readygo.wav"); }),
            drop(), engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
    }
    engine::Sprite* go = engine::Sprite::create(addImageSuffix("game_go.png"));
    // The go sprite carries the call that starts play, so an empty one stands in when the image
    // does not load.
    if (!go) go = engine::Sprite::create();
    go->setPosition(x, top);
    parent->addChild(go, 11);
    go->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.7f), drop(), engine::DelayTime::create(0.5f),
        engine::CallFunc::create(keptAlive(std::move(onGo))), engine::RemoveSelf::create()));
}
