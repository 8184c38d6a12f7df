/*
 * Plays a ball-and-bricks stage on screen: BrickField holds the rules and the state, while this
 * layer feeds it input and time and mirrors it in sprites. A frame passes pointer and held keys to
 * the field, advances it, then takes its events and brings the sprites into line. The round itself
 * is a chain of delayed calls from the ready-go pictures to the launch permission; a lost life
 * re-enters it at startGame, and a finished stage leads to the result panel. restartRound cancels
 * what is pending and reuses the same scene.
 */
#include "BrickBreak.h"

#include "AppSettings.h"
#include "BrickStage.h"
#include "GameList.h"
#include "GameRecords.h"
#include "HostBridge.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLib.h"
#include "KaUtil.h"

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/Animation.h>
#include <engine/Audio.h>
#include <engine/Director.h>
#include <engine/SpriteFrame.h>
#include <engine/Texture.h>
#include <engine/TextureCache.h>
#include <engine/Touch.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr const char* kFont = "Font/digital-7 (italic).ttf";
const engine::Color3B kLabelColour{255, 211, 8};
constexpr int kEffectsZ = 99;
constexpr int kFramesPerSecond = 60;
// The highest stage that still offers a next one; stage kStageCount itself does not.
constexpr int kLastStageWithNext = BrickStage::kStageCount - 1;

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }
// A model's image name: either already a loaded file ("Images/...-hd.png") or one for the rule.
std::string imageFile(const std::string& name) {
    // rfind with position 0 can match only at the start, so this is a prefix test:
    // "Images/game_block_9_1-hd.png" stays as it is, "game_block_3.png" goes through the rule.
    return name.rfind("Images/", 0) == 0 ? name : Common::addImageSuffix(name, "Images/");
}

GameStatus& status() { return *GameStatus::getInstance(); }

void showTexture(engine::Sprite* sprite, const std::string& file) {
    engine::Texture* texture = engine::TextureCache::instance().addImage(file);
    // When the image cannot be loaded the sprite keeps its old picture.
    if (!sprite || !texture) return;
    sprite->setTexture(texture);
    const engine::Size s = texture->getContentSize();
    // The rectangle has to follow the texture, because the new image may differ in size and the
    // old rectangle would cut it wrongly.
    sprite->setTextureRect(engine::Rect(0, 0, s.width, s.height));
    sprite->setAnchorPoint({0.5f, 0.5f});
}

// An empty sprite of `size` when the image is missing, so the field still has every view.
engine::Sprite* spriteOr(const std::string& file, engine::Size size) {
    if (engine::Sprite* s = engine::Sprite::create(file)) return s;
    engine::Sprite* s = engine::Sprite::create();
    s->setContentSize(size);
    return s;
}

// One sprite per model object (by id) at the object's position: new objects get one from
// `make`, sprites of objects gone from the list are removed.
template <class Model, class Make>
void syncViews(const std::vector<Model>& models, std::map<int, engine::RefPtr<engine::Sprite>>& views,
               Make make) {
    // With views for ids 1 and 2 and models 2 and 3, view 3 is made, 2 is moved and 1 is removed.
    // `make` must also add the sprite to its parent, as nothing here does.
    std::set<int> present;
    for (const Model& m : models) {
        present.insert(m.id());
        // The entry exists before `make` runs, so a size taken from the map inside `make` already
        // counts the new object.
        auto [it, added] = views.try_emplace(m.id());
        if (added) it->second = make(m);
        it->second->setPosition(m.position().x, m.position().y);
    }
    for (auto it = views.begin(); it != views.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromParent(true);
        // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
        it = views.erase(it);
    }
}

}  // namespace

// The grade of a cleared stage comes from the lives left: 4 or more give 3, 2 or 3 give 2, a
// single one gives 1.
int BrickBreak::gradeFor(int lives) {
    if (lives >= 4) return 3;
    if (lives >= 2) return 2;
    return lives == 1 ? 1 : 0;
}

BrickBreak* BrickBreak::create(int stage) {
    return engine::initOrRelease(new BrickBreak(stage), [](BrickBreak& layer) { return layer.init(); });
}

engine::Scene* BrickBreak::scene(int stage) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer could not be made, the caller still gets a scene, an empty one.
    if (BrickBreak* layer = create(stage)) scene->addChild(layer, 0, kTag);
    return scene;
}

// ------------------------------------------------------------------ set-up

bool BrickBreak::init() {
    if (!GameScreen::init()) return false;
    initLayer();
    return true;
}

void BrickBreak::initLayer() {
    // A new round: no game of this screen has ended or shows a panel yet.
    status().isGameEnded = false;
    status().isPaused = false;
    if (auto* bg = engine::Sprite::create(image("game_bg_buster.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    box_ = spriteOr(image("game_bg_bric_box.png"), BrickSizes{}.box);
    box_->setPosition(320, 480);
    designRoot->addChild(box_.get(), 1, kTagBox);

    strip_ = spriteOr(image("game_bt_controll.png"), {640, 110});
    const float boxH = box_->getContentSize().height, stripH = strip_->getContentSize().height;
    // The strip overlaps the lower edge of the box by 25: with the fallback height of 110, its
    // centre lies 55 - 25 = 30 below that edge.
    strip_->setPosition(320, 480 - (boxH / 2 + stripH / 2 - 25));
    designRoot->addChild(strip_.get(), 1, kTagStrip);

    // Two layers for passing effects: effects_ works in design coordinates for the dropping
    // pictures, boxEffects_ in the box's own for the coin labels. Keeping them apart from the
    // lasting sprites lets restartRound empty both in one go.
    effects_ = engine::Node::create();
    designRoot->addChild(effects_.get(), kEffectsZ);
    boxEffects_ = engine::Node::create();
    box_->addChild(boxEffects_.get(), 1000);

    auto label = [this](float w, engine::TextHAlign align, float x, int tag) {
        engine::TextLabel* l =
            engine::TextLabel::create("", kFont, 35, engine::Size(w, 45), align, engine::TextVAlign::Center);
        l->setColor(kLabelColour);
        l->setPosition(x, 895);
        designRoot->addChild(l, 1, tag);
        return l;
    };
    scoreLabel_ = label(200, engine::TextHAlign::Right, 110, kTagScore);
    stageLabel_ = label(109, engine::TextHAlign::Center, 285, kTagStage);

    if (KaButton* pause = KaButton::create(
            this, image("game_bt_pause.png"), image("game_bt_pause_on.png"),
            [this] { runCommand(GameCommand::Pause); }, KaButton::kTypeImage)) {
        // The button's right edge ends 6 beyond the design width of 640.
        pause->setPosition(640 - pause->getContentSize().width / 2 + 6, 900);
        designRoot->addChild(pause, 2, kTagPause);
    }

    // The box must exist by now, because measureSizes reads its size; the labels, the paddle and
    // the wall below all read the field.
    field_ = std::make_unique<BrickField>(firstStage_, measureSizes());
    stageLabel_->setString(std::to_string(stage()));
    updateScoreLabel();

    paddle_ = spriteOr(imageFile(field_->paddle().imageName()), field_->paddle().size());
    // The paddle starts with no width and unseen; startGame unfolds it and fades it in.
    paddle_->setScaleX(0);
    paddle_->setOpacity(0);
    box_->addChild(paddle_.get(), 10, kTagPaddle);
    // The wall has to be built before the first syncField, which pairs bricks and views by index.
    buildWall();
    syncField();
}

BrickSizes BrickBreak::measureSizes() const {
    BrickSizes s;
    auto measure = [](const std::string& file, engine::Size& out) {
        // A texture that fails to load leaves the default size of BrickSizes in place, so the
        // field can still be laid out.
        if (engine::Texture* t = engine::TextureCache::instance().addImage(file)) out = t->getContentSize();
    };
    s.box = box_->getContentSize();
    measure(image("game_block_1.png"), s.brick);
    measure(image("game_ball_1.png"), s.ball);
    measure("Images/game_ball_2-hd.png", s.bigBall);
    for (int type = 0; type < 5; ++type)
        measure(KaUtil::string_format("Images/game_bar_%d-hd.png", type), s.paddles[type]);
    measure(image("game_item_1.png"), s.item);
    measure(image("game_item_bullet.png"), s.bullet);
    return s;
}

void BrickBreak::buildWall() {
    for (BrickView& view : brickViews_) view.sprite->removeFromParent(true);
    brickViews_.clear();
    for (const Brick& brick : field_->bricks()) {
        engine::Sprite* sprite = spriteOr(imageFile(brick.imageName()), brick.size());
        sprite->setPosition(brick.position().x, brick.position().y);
        // The tag is made of row and column, for example 34 for row 3, column 4; it stays unique
        // while a row has at most ten columns.
        box_->addChild(sprite, 0, brick.row() * 10 + brick.column());
        // The view starts from the brick's present state, so syncBricks does not take that state
        // for a change and play a burst.
        brickViews_.push_back({sprite, brick.damageStage(), brick.getRemove()});
    }
}

void BrickBreak::onEnter() {
    // Registered before the children enter, so that the pause button sees its touches first.
    touchRegistration_.emplace(this, -128, true);
    GameScreen::onEnter();
    status().currentScene = kTag;
    hoverMoves_ = engine::Director::instance().hover().moves;  // moves before this screen: not ours
    if (status().bgMusicOn) engine::Audio::instance().playBackgroundMusic("Sound/gamebgm.wav", true);
    scheduleUpdate();
    displayReadyGo();
}

void BrickBreak::onExit() {
    touchRegistration_.reset();
    GameScreen::onExit();
    engine::TextureCache::instance().removeUnusedTextures();
}

// ------------------------------------------------------------------ the round

// `name` drops from above the window to the design centre, waits and fades.
void BrickBreak::dropImage(const char* name, float delay, float moveSeconds) {
    engine::Sprite* sprite = engine::Sprite::create(image(name));
    if (!sprite) return;
    // Half the window's height, turned into design units by dividing by the scale, above the
    // design centre: 960 at scale 1 gives 480 + 480 = 960.
    const float visibleTop = 480 + static_cast<float>(screenHeight) / scale / 2;
    sprite->setPosition(320, visibleTop + sprite->getContentSize().height / 2);
    sprite->setOpacity(0);
    effects_->addChild(sprite);
    // The spawn lasts as long as its longer part, at least 1 s. The "ready" picture takes 1.1 +
    // 0.3 + 0.2 = 1.6 s; "go" takes 1.5 + 1.0 + 0.3 + 0.2 = 3.0 s, which is when displayReadyGo's
    // delayed call comes.
    sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(
            engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.8f)),
            engine::EaseBounceOut::create(engine::MoveTo::create(moveSeconds, {320, 480}))),
        engine::DelayTime::create(0.3f), engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

void BrickBreak::displayReadyGo() {
    playSound("Sound/readygo.wav");
    dropImage("game_ready.png", 0, 1.1f);
    dropImage("game_go.png", 1.5f, 1.0f);
    delayCall(3.0f, &BrickBreak::onCompleteReadyGo);
}

void BrickBreak::onCompleteReadyGo() { delayCall(0.5f, &BrickBreak::startGame); }

// Begins the first life and each later one. The field goes first, so that its ball is there to be
// synced and faded in below.
void BrickBreak::startGame() {
    field_->startGame();
    // A collapse still running would otherwise go on fading and folding the paddle against the new
    // actions.
    paddle_->stopAllActions();
    paddle_->runAction(
        engine::Spawn::create(engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1, 1)));
    // 0.6 s is the ball's wait of 0.3 s plus its fade of 0.3 s; until then launch, pointer and
    // held keys find touch disabled and do nothing.
    delayCall(0.6f, &BrickBreak::setTouchEnableTrue);
    // Needed before the lookup below: a ball new to the field gets its sprite only in syncBalls.
    syncField();
    // The ball fades in 0.3 s after the paddle.
    if (engine::Sprite* ball = ballSprite(field_->balls().front().id())) {
        ball->stopAllActions();
        ball->setOpacity(0);
        ball->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.3f), engine::FadeIn::create(0.3f)));
    }
}

void BrickBreak::setTouchEnableTrue() { field_->setTouchEnableTrue(); }

void BrickBreak::nextLife() { startGame(); }

void BrickBreak::collapsePaddle() {
    paddle_->stopAllActions();
    // The fold takes no time and comes after the fade, so it is not seen; it sets the width to 0
    // for startGame to grow from.
    paddle_->runAction(
        engine::Sequence::create(engine::FadeOut::create(0.3f), engine::ScaleTo::create(0, 0, 1)));
}

void BrickBreak::displayResultAnim() {
    const bool cleared = field_->isCleared();
    playSound(cleared ? "Sound/levelup.wav" : "Sound/failed.wav");
    dropImage(cleared ? "game_cleared.png" : "game_failed.png", 0, 1.0f);
    // The picture's drop, rest and fade take 1.0 + 0.3 + 0.2 = 1.5 s, so the panel opens as it
    // vanishes.
    delayCall(1.5f, &BrickBreak::onCompleteResult);
}

void BrickBreak::onCompleteResult() {
    displayResult();
    KaLib::getInstance()->KaProc(KaLib::kShowInterstitial, kTag, "");
}

void BrickBreak::displayResult() {
    // Takes over from ending_ as the lasting mark that the round is closed.
    status().isGameEnded = true;
    std::vector<PanelButton> buttons;
    // Next sits above the other two buttons, so leaving it out does not move them.
    if (offersNext_)
        buttons.push_back(
            {"game_result_next.png", "game_result_next_on.png", 332, 390, kTagNext, [this] { doNext(); }});
    buttons.push_back({"game_result_retry.png", "game_result_retry_on.png", 332, 300, kTagRetry,
                       commandAction(GameCommand::Retry)});
    buttons.push_back({"game_pause_quit.png", "game_pause_quit_on.png", 332, 210, kTagQuit,
                       commandAction(GameCommand::Back)});
    showPanel(Panel::Result, image("game_result_brick.png"), buttons);

    if (auto* title =
            engine::Sprite::create(image(grade_ > 0 ? "popup_result_clear.png" : "popup_result_fail.png"))) {
        title->setPosition(320, 630);
        overlay()->addChild(title, kPanelButtonZ);
    }
    // grade_ runs from 0 to 3 and picks the star picture directly; a failed stage uses picture 0.
    const std::string stars = KaUtil::string_format("game_result_action_star_%d.png", grade_);
    if (auto* s = engine::Sprite::create(image(stars.c_str()))) {
        s->setPosition(320, 550);
        overlay()->addChild(s, kPanelButtonZ);
    }
    // The score of the stages played in a row, under the stars.
    if (auto* caption = engine::TextLabel::create(KALocalizedString("result_brick_score", nullptr),
                                                  KALocalizedString("font_text", nullptr), 16, engine::Size(),
                                                  engine::TextHAlign::Center, engine::TextVAlign::Center)) {
        caption->setColor(engine::Color3B(176, 186, 230));
        caption->setPosition(320, 496);
        overlay()->addChild(caption, kPanelButtonZ);
    }
    if (auto* score =
            engine::TextLabel::create(std::to_string(field_->score()), kFont, 40, engine::Size(300, 44),
                                      engine::TextHAlign::Center, engine::TextVAlign::Center)) {
        score->setFontFillColor(engine::Color3B(255, 211, 8));
        score->setPosition(320, kResultScoreY);
        overlay()->addChild(score, kPanelButtonZ, kTagResultScore);
    }
    // A failed stage is reported here as well, with grade 0.
    GameRecords::saveBrickGrade(stage(), grade_);
    // The desktop's local game service keeps a ranking of these scores; the phone's has none.
    if (HostBridge* host = HostBridge::installed(); host && host->keepsBrickScores())
        KaLib::getInstance()->KaProc(
            KaLib::kReportScore, kTag,
            KaLib::scoreArgument(AppSettings::get().leaderboardBricks, field_->score()));
}

// Retry (score back to 0) or the next stage (score kept) in this scene: every pending step of
// the round that ended is cancelled first.
void BrickBreak::restartRound(bool restart) {
    // Delayed steps such as nextLife or onCompleteResult must not fire into the new round.
    stopAllActions();
    effects_->removeAllChildren(true);
    boxEffects_->removeAllChildren(true);
    if (panel() != Panel::None) closePanel();
    // Retry can come from the pause menu, where the director stands still; without this the 1 s
    // wait below would not run out.
    engine::Director::instance().resume();
    status().isGameEnded = false;
    ending_ = false;
    offersNext_ = false;
    grade_ = 0;
    // The field is reset before the wall is rebuilt, because buildWall makes its sprites from the
    // field's bricks and syncBricks relies on both having the same order.
    field_->initStatus(restart);
    buildWall();
    collapsePaddle();
    stageLabel_->setString(std::to_string(stage()));
    syncField();
    // The wait leaves time for the paddle's 0.3 s collapse before the ready-go pictures drop.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create(this, &BrickBreak::displayReadyGo)));
}

// ------------------------------------------------------------------ pause and result buttons

bool BrickBreak::acceptsPlayInput() const {
    const GameStatus& st = status();
    // ending_ covers the 1.5 s of the result animation, during which isGameEnded is not yet set.
    return !leaving() && !ending_ && !st.isGameEnded && !st.isPaused;
}

void BrickBreak::displayPauseMenu() {
    if (!acceptsPlayInput() || panel() != Panel::None) return;
    showPauseMenu(kTagResume, kTagRetry, kTagQuit, true);
    // Everything of the field stops with the director: flights, falls, fades and waits.
    engine::Director::instance().pause();
}

void BrickBreak::doResume() {
    if (leaving() || panel() != Panel::Pause) return;
    playSound(kClickSound);
    engine::Director::instance().resume();
    closePanel();
}

void BrickBreak::doRestart() {
    // Restarting is possible only from a panel; during play the command does nothing.
    if (leaving() || panel() == Panel::None) return;
    playSound(kClickSound);
    restartRound(true);
}

void BrickBreak::doNext() {
    // offersNext_ is tested here too, so a failed stage or the last one cannot be passed by
    // another route than the button.
    if (leaving() || panel() != Panel::Result || !offersNext_) return;
    playSound(kClickSound);
    // The stage is changed before restartRound, which resets the field, builds the wall and writes
    // the stage label from it.
    field_->setStage(stage() + 1);
    restartRound(false);
}

void BrickBreak::doQuit() {
    if (leaving()) return;
    playSound(kClickSound);
    leaveTo([] { return GameList::returnScene("brick"); });
}

bool BrickBreak::onKeyDown(const std::string& name) {
    // On the result panel the confirm keys take the most forward choice: the next stage if there
    // is one, otherwise a retry. The key is used up here and does not reach GameScreen.
    if (!leaving() && panel() == Panel::Result &&
        (name == "return" || name == "keypad enter" || name == "pad_a")) {
        offersNext_ ? doNext() : doRestart();
        return true;
    }
    const std::vector<GameCommand> commands = GameBindings::instance().commandsFor(name, kGroupBricks);
    // Each held fine-aim key is listed once, so a repeated key-down adds nothing and letting go of
    // one of two such keys leaves the other in the list.
    if (std::find(commands.begin(), commands.end(), GameCommand::FineAim) != commands.end() &&
        std::find(fineAimKeys_.begin(), fineAimKeys_.end(), name) == fineAimKeys_.end())
        fineAimKeys_.push_back(name);
    return GameScreen::onKeyDown(name);
}

void BrickBreak::onKeyUp(const std::string& name) {
    fineAimKeys_.erase(std::remove(fineAimKeys_.begin(), fineAimKeys_.end(), name), fineAimKeys_.end());
    GameScreen::onKeyUp(name);
}

bool BrickBreak::acceptsCommand(GameCommand command) const {
    return command == GameCommand::Left || command == GameCommand::Right || command == GameCommand::Launch ||
           command == GameCommand::FineAim;
}

// ------------------------------------------------------------------ play input

void BrickBreak::playCommand(GameCommand command) {
    // Launch is the only command that acts at the press. Left and Right are read each frame
    // through keySide, and fine aim is tracked by the key handlers.
    if (command == GameCommand::Launch) launch();
}

// Nothing was started at the press, so there is nothing to stop.
void BrickBreak::releaseCommand(GameCommand) {}

// The paddle does not step: it glides every frame while a side is held (moveHeldPaddle).
void BrickBreak::stepCommand(GameCommand) {}

void BrickBreak::launch() {
    // Refuses a launch until setTouchEnableTrue has run, while the ball is still fading in.
    if (!field_->isTouchEnabled()) return;
    field_->tapLaunch();
}

// A mouse moved over the field (the box or the control strip under it) with no button held takes
// the paddle to it. Only a new move counts: a pointer at rest leaves the paddle to the keys.
void BrickBreak::followPointer() {
    const engine::Director::Hover& hover = engine::Director::instance().hover();
    if (hover.moves == hoverMoves_) return;
    // Noted before the tests below, so that a move made while the paddle is locked or dragged is
    // used up and does not pull the paddle later.
    hoverMoves_ = hover.moves;
    if (!hover.inside || !field_->isTouchEnabled() || field_->isDragging()) return;
    const engine::Vec2 p = designRoot->convertToNodeSpace(hover.location);
    // The hit tests work in design coordinates, but the paddle's target has to be in the box's,
    // hence the two conversions of one point.
    if (!isTouchSpriteTouchPoint(box_.get(), p) && !isTouchSpriteTouchPoint(strip_.get(), p)) return;
    field_->movePaddleTo(box_->convertToNodeSpace(hover.location).x);
}

// One frame of a held move key: the paddle crosses its range in kKeyCrossSeconds.
void BrickBreak::moveHeldPaddle() {
    const std::optional<GameCommand> side = keySide();
    if (!side || !field_->isTouchEnabled()) return;
    // The step is counted in frames at 60 a second, not in dt: a range of 480 crossed in 1 s would
    // give 8 a frame, and fine aim multiplies that by its factor.
    const float step = (field_->paddleMaxX() - field_->paddleMinX()) / (kKeyCrossSeconds * kFramesPerSecond) *
                       (fineAim() ? kFineAimFactor : 1.0f);
    // The move starts from the paddle's present place, so keys carry on from where the pointer or
    // a drag left it.
    field_->movePaddleTo(field_->paddle().position().x + (*side == GameCommand::Left ? -step : step));
}

bool BrickBreak::onTouchBegan(engine::Touch* touch) {
    if (!acceptsPlayInput()) return false;
    const engine::Vec2 p = designRoot->convertTouchToNodeSpace(touch);
    const bool onBox = isTouchSpriteTouchPoint(box_.get(), p);
    const bool onStrip = isTouchSpriteTouchPoint(strip_.get(), p);
    // The field gets the point in box coordinates together with what was hit, and its answer
    // decides whether the touch is claimed.
    return field_->touchBegan(box_->convertTouchToNodeSpace(touch), onBox, onStrip);
}

void BrickBreak::onTouchMoved(engine::Touch* touch) {
    if (acceptsPlayInput()) field_->touchMoved(box_->convertTouchToNodeSpace(touch));
}

void BrickBreak::onTouchEnded(engine::Touch*) {
    if (acceptsPlayInput()) field_->touchEnded();
}

// Unlike moves and ends, a cancel is passed on in any state, so that the field hears of it even
// while paused or ending.
void BrickBreak::onTouchCancelled(engine::Touch*) { field_->touchCancelled(); }

// ------------------------------------------------------------------ the frame

void BrickBreak::update(float dt) {
    if (leaving()) return;
    // While paused or ending the field stands still, yet the sprites are still synced. Input goes
    // in before the field's step, so that step already works with the paddle's new place.
    if (!status().isPaused && !ending_) {
        followPointer();
        moveHeldPaddle();
        field_->mainScheduler(dt);
    }
    syncField();
}

void BrickBreak::syncField() {
    // Events are taken before the sprites are synced. No handler calls syncField directly: what
    // follows a lost life or the end of a stage is put off with delayCall.
    for (const BrickEvent& e : field_->takeEvents()) handleEvent(e);
    const GameBar& bar = field_->paddle();
    paddle_->setPosition(bar.position().x, bar.position().y);
    // The texture is changed only when the type does, not in every frame.
    if (bar.getBarType() != paddleType_) {
        paddleType_ = bar.getBarType();
        showTexture(paddle_.get(), imageFile(bar.imageName()));
    }
    const engine::Size boxSize = box_->getContentSize();
    // controlStripX counts from the box's left edge, while the strip hangs on designRoot. With a
    // box 600 wide centred at 320 that edge is at 20, so a value of 300 puts the strip at 320.
    strip_->setPositionX(box_->getPositionX() - boxSize.width / 2 + field_->controlStripX());
    syncBricks();
    syncBalls();
    syncItems();
    syncBullets();
}

// A brick that broke plays its burst once; a damaged one shows its damage image.
void BrickBreak::syncBricks() {
    const std::vector<Brick>& bricks = field_->bricks();
    for (std::size_t i = 0; i < bricks.size() && i < brickViews_.size(); ++i) {
        BrickView& view = brickViews_[i];
        // The field goes on reporting a broken brick as removed in each later frame; view.broken
        // keeps the burst to one.
        if (bricks[i].getRemove() && !view.broken) {
            view.broken = true;
            breakBrick(static_cast<int>(i));
        } else if (bricks[i].damageStage() != view.damage) {
            view.damage = bricks[i].damageStage();
            showTexture(view.sprite.get(), imageFile(bricks[i].imageName()));
        }
    }
}

void BrickBreak::handleEvent(const BrickEvent& e) {
    // An event without a sound gives null here.
    if (const char* sound = e.sound()) playSound(sound);
    switch (e.kind) {
        case BrickEventKind::CoinGained: showCoin(e.value, e.at); break;
        case BrickEventKind::ScoreChanged: updateScoreLabel(); break;
        // Icons count from 0: LifeAdded with value 3 puts up icon 2, and LifeRemoved with value 2
        // takes that same icon down.
        case BrickEventKind::LifeAdded: addLifeIcon(e.value - 1); break;
        case BrickEventKind::LifeRemoved: designRoot->removeChildByTag(kTagFirstLife + e.value, true); break;
        case BrickEventKind::TexturesUnused: engine::TextureCache::instance().removeUnusedTextures(); break;
        case BrickEventKind::LifeOver:
            collapsePaddle();
            delayCall(1.0f, &BrickBreak::nextLife);
            break;
        case BrickEventKind::StageFailed:
        case BrickEventKind::StageCleared:
            // The grade is fixed now: nothing that happens during the result animation can
            // change it, and nothing pauses the game until the next round.
            ending_ = true;
            grade_ = e.kind == BrickEventKind::StageCleared ? gradeFor(field_->lives()) : 0;
            offersNext_ = e.kind == BrickEventKind::StageCleared && stage() <= kLastStageWithNext;
            collapsePaddle();
            displayResultAnim();
            break;
        default: break;
    }
}

void BrickBreak::updateScoreLabel() { scoreLabel_->setString(field_->scoreText()); }

void BrickBreak::addLifeIcon(int n) {
    // An icon already shown is not added twice, which would leave one behind when its tag is
    // removed.
    if (n < 0 || designRoot->getChildByTag(kTagFirstLife + n)) return;
    engine::Sprite* icon = engine::Sprite::create(image("game_life.png"));
    if (!icon) return;
    const float w = icon->getContentSize().width;
    // The row starts with its left edge at 350 and a gap of 10 between icons: with a width of 30,
    // icon 2 is centred at 350 + 80 + 15 = 445.
    icon->setPosition(350 + (w + 10) * static_cast<float>(n) + w / 2, 900);
    designRoot->addChild(icon, 1, kTagFirstLife + n);
}

void BrickBreak::showCoin(int value, engine::Vec2 at) {
    engine::TextLabel* label = engine::TextLabel::create(KaUtil::string_format("+%d", value), kFont, 45);
    label->setColor(kLabelColour);
    label->setPosition(at.x, at.y);
    boxEffects_->addChild(label);
    // The label rises 20 in 0.3 s, stays fully visible for the first 0.2 s and fades in the last
    // 0.1 s.
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeOut::create(0.1f)),
            engine::MoveBy::create(0.3f, {0, 20})),
        engine::RemoveSelf::create()));
}

// The burst's four frames of 0.1 s last as long as the 0.2 s wait and 0.2 s fade beside them. The
// sprite is hidden at the end and not removed, because brickViews_ must keep one entry per brick
// of the field. A frame that cannot be loaded is left out.
void BrickBreak::breakBrick(int index) {
    engine::Sprite* sprite = brickSprite(index);
    if (!sprite) return;
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 4; ++i) {
        const std::string file = KaUtil::string_format("Images/explosion_block%d-hd.png", i);
        if (engine::Texture* t = engine::TextureCache::instance().addImage(file)) {
            const engine::Size s = t->getContentSize();
            frames.push_back(engine::SpriteFrame::create(t, engine::Rect(0, 0, s.width, s.height)));
        }
    }
    std::vector<engine::FiniteTimeAction*> together = {
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeOut::create(0.2f))};
    if (engine::Animate* burst = engine::Animate::create(engine::Animation::create(frames, 0.1f)))
        together.push_back(burst);
    sprite->runAction(
        engine::Sequence::create(engine::Spawn::createWithList(together), engine::Hide::create()));
}

void BrickBreak::syncBalls() {
    std::set<int> present;
    for (const Ball& ball : field_->balls()) {
        present.insert(ball.id());
        auto [it, added] = balls_.try_emplace(ball.id());
        BallView& view = it->second;
        if (added) {
            view.sprite = spriteOr(image("game_ball_1.png"), ball.size());
            // A new ball starts unseen; startGame fades in the first one, and a ball already in
            // flight is shown at once further down.
            view.sprite->setOpacity(0);
            box_->addChild(view.sprite.get(), 999, kTagBall);
        }
        view.sprite->setPosition(ball.position().x, ball.position().y);
        if (ball.getSuperBall() != view.big) {
            view.big = ball.getSuperBall();
            showTexture(view.sprite.get(), view.big ? "Images/game_ball_2-hd.png" : image("game_ball_1.png"));
        }
        if (added) {
            // Taken over without any action, so a ball's first frame does not count as a change of
            // life.
            view.alive = ball.getIsAlive();
            // An extra ball is launched at once; the first one waits for its life's start.
            if (ball.isLaunch()) view.sprite->setOpacity(255);
        } else if (ball.getIsAlive() != view.alive) {
            view.alive = ball.getIsAlive();
            view.sprite->stopAllActions();
            // Only the loss of a ball is animated here; for the first ball the return to sight is
            // left to startGame.
            if (!view.alive) view.sprite->runAction(engine::FadeOut::create(0.3f));
        }
    }
    for (auto it = balls_.begin(); it != balls_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        // The entry leaves the map at once, but the box still holds the sprite as its child, so it
        // can finish its fade and then remove itself.
        engine::Sprite* gone = it->second.sprite.get();
        gone->stopAllActions();
        gone->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
        it = balls_.erase(it);
    }
}

void BrickBreak::syncItems() {
    syncViews(field_->items(), items_, [this](const Item& item) {
        engine::Sprite* sprite = spriteOr(image(item.imageName().c_str()), field_->sizes().item);
        // items_ already contains the new entry at this point, so with no other item on the field
        // the tag is kTagItem + 1.
        box_->addChild(sprite, 99, kTagItem + static_cast<int>(items_.size()));
        return sprite;
    });
    // Runs after syncViews, which has made a sprite for each listed item. An opacity of 0.5
    // becomes 127.5, rounded to 128.
    for (const Item& item : field_->items())
        items_[item.id()]->setOpacity(static_cast<std::uint8_t>(std::lround(255 * item.opacity())));
}

void BrickBreak::syncBullets() {
    syncViews(field_->bullets(), bullets_, [this](const Bullet& bullet) {
        engine::Sprite* sprite = spriteOr(image("game_item_bullet.png"), bullet.size());
        // All bullets share one tag; they are told apart by the ids in bullets_.
        box_->addChild(sprite, 10, kTagBullet);
        return sprite;
    });
}

engine::Sprite* BrickBreak::ballSprite(int id) const {
    // find is used because indexing the map would add an empty entry for an unknown id.
    auto it = balls_.find(id);
    return it == balls_.end() ? nullptr : it->second.sprite.get();
}

engine::Sprite* BrickBreak::itemSprite(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.get();
}

// `index` is the brick's place in the field's list; outside the wall the result is null, which
// breakBrick tests for.
engine::Sprite* BrickBreak::brickSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(brickViews_.size())) return nullptr;
    return brickViews_[static_cast<std::size_t>(index)].sprite.get();
}
