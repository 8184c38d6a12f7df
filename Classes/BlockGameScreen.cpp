/*
 * Gives the falling-block games their common shell: entering the stage puts up the background, the
 * play controls and the game's buttons, then hands over to the derived game through enterGame.
 * Touches and held commands go into controls_, which sends single steps back through stepCommand;
 * other play commands go straight to playBoardCommand. GameStatus is the state shared with the
 * rest of the program, and its flags decide whether the pause menu may open. Restarting and
 * quitting first reset that state and then leave, and both do nothing once a departure is under
 * way.
 */
#include "BlockGameScreen.h"

#include "GameStatus.h"
#include "KALocalizedString.h"

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/Audio.h>
#include <engine/CharMapLabel.h>
#include <engine/Director.h>
#include <engine/Layer.h>
#include <engine/ParticleSystem.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>

namespace {

constexpr const char* kFont = "Font/digital-7 (italic).ttf";
const engine::Color3B kLabelColour{255, 211, 8};

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }

GameStatus& status() { return *GameStatus::getInstance(); }

}  // namespace

// ------------------------------------------------------------------ set-up and entry

bool BlockGameScreen::init() {
    if (!GameScreen::init()) return false;
    initLayer();
    return true;
}

void BlockGameScreen::onEnter() {
    touchRegistration_.emplace(this, -128, true);
    GameScreen::onEnter();
    status().currentScene = sceneTag();

    displayBackground();
    // The controls come into being here, so the command and touch handlers test controls_ for null
    // before they use it.
    addPlayControls();
    displayGameButtons();
    if (status().bgMusicOn) engine::Audio::instance().playBackgroundMusic("Sound/gamebgm.wav", true);
    enterGame();
    setLocalBanner(this, &BlockGameScreen::moveToLink);
}

void BlockGameScreen::onExit() {
    touchRegistration_.reset();
    GameScreen::onExit();
    engine::TextureCache::instance().removeUnusedTextures();
}

void BlockGameScreen::addPlayControls() {
    // The callback holds a bare `this`, so the controls must not call it after the screen is gone.
    controls_ = PlayControls::create(this, [this](GameCommand c) { stepCommand(c); });
}

void BlockGameScreen::addBackground(const std::string& file) {
    // A missing picture leaves the screen without a background; entry goes on.
    if (auto* bg = engine::Sprite::create(file)) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
}

void BlockGameScreen::addBackgroundParticles() {
    if (auto* particles = engine::ParticleSystem::create("Images/bgparticle.plist")) {
        particles->setAutoRemoveOnFinish(true);
        particles->setAnchorPoint({0.5f, 0});
        // This node hangs on screenRoot, which is measured in window units, so the middle is half
        // of screenWidth instead of 320 and the scale has to be applied by hand.
        particles->setPosition(static_cast<float>(screenWidth) / 2, 0);
        particles->setScale(2 * scale);
        screenRoot->addChild(particles, 0);
        // Kept for quitTo: the particles are no child of designRoot and would outlive the emptying
        // of it.
        particles_ = particles;
    }
}

void BlockGameScreen::addPreviewNode() {
    previewNode_ = engine::Sprite::create();
    previewNode_->setPosition(0, 0);
    designRoot->addChild(previewNode_.get(), 4);
}

// ------------------------------------------------------------------ leaving

void BlockGameScreen::clearAllLevelSetting() {
    GameStatus& st = status();
    // From here on displayPauseMenu refuses to open, so no menu can appear over a screen that is
    // about to go.
    st.isGameEnded = true;
    st.isBlockActive = false;
    st.level = 1;
    st.score = 0;
    st.lineCount = 0;
}

void BlockGameScreen::restartTo(const std::function<engine::Scene*()>& makeScene) {
    // A second click during the departure stops here and can neither play the sound again nor
    // start another change of scene.
    if (leaving()) return;
    playSound(kClickSound);
    // Resetting comes before leaveTo, so makeScene cannot run while the old level and score still
    // stand. The call is virtual, so a game's own override takes part.
    clearAllLevelSetting();
    leaveTo(makeScene);
}

void BlockGameScreen::quitTo(const std::function<engine::Scene*()>& makeScene) {
    if (leaving()) return;
    playSound(kClickSound);
    clearAllLevelSetting();
    if (particles_) particles_->removeFromParent(true);
    designRoot->removeAllChildren(true);
    leaveTo(makeScene);
}

void BlockGameScreen::showGameOverPicture() {
    playSound("Sound/failed.wav");
    if (auto* failed = engine::Sprite::create(image("game_failed.png"))) {
        // The position is in the board frame's own coordinates, not in those of the design.
        failed->setPosition(220, 420);
        boardBox_->addChild(failed, 14);
    }
}

// ------------------------------------------------------------------ commands and touches

void BlockGameScreen::playCommand(GameCommand command) {
    switch (command) {
        // These three only start the controls; the piece moves when the controls call stepCommand.
        // The rest act once, at the press.
        case GameCommand::Left:
        case GameCommand::Right:
        case GameCommand::SoftDrop:
            if (controls_) controls_->start(command);
            break;
        default: playBoardCommand(command); break;
    }
}

void BlockGameScreen::releaseCommand(GameCommand command) {
    // Every released command is passed on, also one that was never started here, such as Rotate.
    if (controls_) controls_->stop(command);
}

void BlockGameScreen::showKeySide(std::optional<GameCommand> side) {
    if (controls_) controls_->showSide(side);
}

bool BlockGameScreen::onTouchBegan(engine::Touch* touch) {
    if (!controls_ || !acceptsTouch()) return false;
    return controls_->touchBegan(touch, boardBox_.get());
}

void BlockGameScreen::onTouchMoved(engine::Touch* touch) {
    // There is no acceptsTouch() test for a touch already claimed, so the controls still follow it
    // to its end after play input closes. gestureOn is read anew at each event.
    if (controls_) controls_->touchMoved(touch, status().gestureOn);
}

void BlockGameScreen::onTouchEnded(engine::Touch* touch) {
    if (controls_) controls_->touchEnded(touch, status().gestureOn);
}

void BlockGameScreen::onTouchCancelled(engine::Touch*) {
    if (controls_) controls_->touchCancelled();
}

// ------------------------------------------------------------------ pause

void BlockGameScreen::displayPauseMenu() {
    const GameStatus& st = status();
    if (leaving() || st.isGameEnded || st.isPaused) return;
    if (controls()) controls()->setVisible(false);
    showPauseMenu(kTagResume, kTagNewGame, kTagQuit);
    engine::Director::instance().pause();
}

void BlockGameScreen::doResume() {
    // Only the pause menu can be resumed: over a result panel this returns before the engine is
    // started or the panel closed.
    if (leaving() || panel() != Panel::Pause) return;
    playSound(kClickSound);
    engine::Director::instance().resume();
    if (controls()) controls()->setVisible(true);
    closePanel();
}

// ------------------------------------------------------------------ labels and pictures

engine::TextLabel* BlockGameScreen::makeLabel(const std::string& text, float size, float w, float h) {
    engine::TextLabel* label = engine::TextLabel::create(
        text, kFont, size, engine::Size(w, h), engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setColor(kLabelColour);
    return label;
}

engine::TextLabel* BlockGameScreen::overlayLabel(const std::string& text, float size, float w, float h,
                                                 float x, float y) {
    engine::TextLabel* label = makeLabel(text, size, w, h);
    label->setPosition(x, y);
    // Call this once a panel is shown, since the label becomes a child of its overlay.
    overlay()->addChild(label, kPanelButtonZ);
    return label;
}

engine::Node* BlockGameScreen::levelPicture(int level) {
    auto* picture = engine::Layer::create();
    picture->setContentSize({220, 80});
    if (auto* text = engine::Sprite::create(image("level_txt.png"))) {
        // Anchored at its right edge, the text ends at x 170 whatever its width, and the number
        // starts 10 further on and grows to the right: one digit of 36 spans 180 to 216.
        text->setAnchorPoint({1, 0});
        text->setPosition(170, 0);
        picture->addChild(text, 11);
    }
    if (auto* number =
            engine::CharMapLabel::create(std::to_string(level), image("level_num_all.png"), 36, 60, '0')) {
        number->setAnchorPoint({0, 0});
        number->setPosition(180, 8);  // the digits sit a little above the text's baseline
        picture->addChild(number, 11);
    }
    return picture;
}

void BlockGameScreen::showComboPicture(engine::Node* board, engine::Texture* sheet, int combo) {
    if (!board || !sheet || combo < 1) return;
    // The sheet holds ten pictures of 160 x 120 in a row, and combos count from 1. Combo 12 has
    // index 11: column 1, row 1, so the cut starts at (160, 120).
    const float x = static_cast<float>((combo - 1) % 10) * 160.0f;
    const float y = static_cast<float>((combo - 1) / 10) * 120.0f;
    auto* picture = engine::Sprite::createWithTexture(sheet, engine::Rect(x, y, 160, 120));
    picture->setPosition(214, 500);
    board->addChild(picture, kComboZ);
    picture->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
}

void BlockGameScreen::bounceBoard(engine::Node* board) {
    // The two relative moves cancel out, so the board ends where it began. The easing bends the
    // time of the whole 0.4 s sequence, not of each move.
    board->runAction(engine::EaseBounceOut::create(engine::Sequence::create(
        engine::MoveBy::create(0.2f, {0, -10}), engine::MoveBy::create(0.2f, {0, 10}))));
}

void BlockGameScreen::pulseCell(engine::Node* cell) {
    // The second step goes to scale 1 and not back to the earlier scale, so this suits cells drawn
    // at their natural size.
    cell->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.25f),
                                             engine::ScaleTo::create(0.15f, 1.0f)));
}

void BlockGameScreen::showBestScore(int storedBest, int score) {
    // A tie does not beat the record: with 500 stored, a score of 500 shows the plain best
    // caption, while 501 shows 500 as the previous best. The caller must therefore read storedBest
    // before it saves the new score.
    const bool beaten = storedBest < score;
    overlayCaption(KALocalizedString(beaten ? "result_previous_best" : "result_best_score", nullptr), 200,
                   556);
    overlayLabel(std::to_string(storedBest), 30, 200, 32, 200, 524);
    if (beaten) showNewBest(320, kResultNewBestY);
}

engine::TextLabel* BlockGameScreen::overlayCaption(const std::string& text, float x, float y) {
    engine::TextLabel* label =
        engine::TextLabel::create(text, KALocalizedString("font_text", nullptr), 16, engine::Size(),
                                  engine::TextHAlign::Center, engine::TextVAlign::Center);
    // Callers that go on to use the caption must allow for null.
    if (!label) return nullptr;
    label->setColor(engine::Color3B(176, 186, 230));
    label->setPosition(x, y);
    overlay()->addChild(label, kPanelButtonZ);
    return label;
}

void BlockGameScreen::showScoreResult(const std::string& background, std::function<void()> onRanking) {
    showPanel(Panel::Result, background,
              {
                  {"game_result_ranking.png", "game_result_ranking_on.png", 332, 420, kTagRanking,
                   std::move(onRanking)},
                  {"game_result_retry.png", "game_result_retry_on.png", 332, 300, kTagRetry,
                   commandAction(GameCommand::Retry)},
                  {"game_result_home.png", "game_result_home_on.png", 332, 210, kTagQuit,
                   commandAction(GameCommand::Back)},
              });
}
