#include "BlockGameScreen.h"

#include "GameStatus.h"

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/CharMapLabel.h>
#include <engine/Director.h>
#include <engine/Layer.h>
#include <engine/Sprite.h>

namespace {

constexpr const char* kFont = "Font/digital-7 (italic).ttf";
const engine::Color3B kLabelColour{255, 211, 8};

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }

GameStatus& status() { return *GameStatus::getInstance(); }

}  // namespace

void BlockGameScreen::addPlayControls() {
    controls_ = PlayControls::create(this, [this](GameCommand c) { stepCommand(c); });
}

// ------------------------------------------------------------------ commands and touches

void BlockGameScreen::playCommand(GameCommand command) {
    switch (command) {
        case GameCommand::Left:
        case GameCommand::Right:
        case GameCommand::SoftDrop:
            if (controls_) controls_->start(command);
            break;
        default: playBoardCommand(command); break;
    }
}

void BlockGameScreen::releaseCommand(GameCommand command) {
    if (controls_) controls_->stop(command);
}

void BlockGameScreen::showKeySide(std::optional<GameCommand> side) {
    if (controls_) controls_->showSide(side);
}

bool BlockGameScreen::onTouchBegan(engine::Touch* touch) {
    if (!controls_ || !acceptsTouch()) return false;
    return controls_->touchBegan(touch, gestureArea());
}

void BlockGameScreen::onTouchMoved(engine::Touch* touch) {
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
    showPanel(Panel::Pause, image("game_pause.jpg"),
              {
                  {"game_pause_resume.png", "game_pause_resume_on.png", 320, 540, kTagResume,
                   commandAction(GameCommand::Pause), true},
                  {"game_pause_newgame.png", "game_pause_newgame_on.png", 320, 420, kTagNewGame,
                   commandAction(GameCommand::Restart)},
                  {"game_pause_quit.png", "game_pause_quit_on.png", 320, 300, kTagQuit,
                   commandAction(GameCommand::Quit)},
              });
    engine::Director::instance().pause();
}

void BlockGameScreen::doResume() {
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
    overlay()->addChild(label, kPanelButtonZ);
    return label;
}

engine::Node* BlockGameScreen::levelPicture(int level) {
    auto* picture = engine::Layer::create();
    picture->setContentSize({220, 80});
    if (auto* text = engine::Sprite::create(image("level_txt.png"))) {
        text->setAnchorPoint({1, 0});
        text->setPosition(170, 0);
        picture->addChild(text, 11);
    }
    if (auto* number =
            engine::CharMapLabel::create(std::to_string(level), image("level_num_all.png"), 36, 60, '0')) {
        number->setAnchorPoint({0, 0});
        number->setPosition(180, 0);  // on the text's baseline: both pictures are drawn on one line
        picture->addChild(number, 11);
    }
    return picture;
}

void BlockGameScreen::showComboPicture(engine::Node* board, engine::Texture* sheet, int combo) {
    if (!board || !sheet || combo < 1) return;
    const float x = static_cast<float>((combo - 1) % 10) * 160.0f;
    const float y = static_cast<float>((combo - 1) / 10) * 120.0f;
    auto* picture = engine::Sprite::createWithTexture(sheet, engine::Rect(x, y, 160, 120));
    picture->setPosition(214, 500);
    board->addChild(picture, kComboZ);
    picture->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
}

void BlockGameScreen::bounceBoard(engine::Node* board) {
    board->runAction(engine::EaseBounceOut::create(engine::Sequence::create(
        engine::MoveBy::create(0.2f, {0, -10}), engine::MoveBy::create(0.2f, {0, 10}))));
}

void BlockGameScreen::pulseCell(engine::Node* cell) {
    cell->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.25f),
                                             engine::ScaleTo::create(0.15f, 1.0f)));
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
