/*
 * Runs one level of the falling-block game, in Classic or Action mode. Timers and player commands
 * change the board model, and syncBoard() then redraws the cells, copies the board's state into
 * GameStatus and acts on the events the board queued, so a board change shows only after that
 * call. A level goes from initLayer() and enterGame() through the ready-go picture to startGame(),
 * and ends in levelClear() or gameOver(), whose strips must finish before a result or the next
 * level. Each further level is a new scene, which picks up its level, score and lines from
 * GameStatus.
 */
#include "Classic.h"

#include "ActionGrading.h"
#include "ActionStageFile.h"
#include "AppSettings.h"
#include "Cell.h"
#include "GameList.h"
#include "GameRecords.h"
#include "GameStatus.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLib.h"

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/Array.h>
#include <engine/Dictionary.h>
#include <engine/Log.h>
#include <engine/ParticleSystem.h>
#include <engine/ProgressBar.h>
#include <engine/Random.h>
#include <engine/SpriteBatchNode.h>
#include <engine/TextLabel.h>
#include <engine/Texture.h>
#include <engine/TextureCache.h>
#include <engine/Value.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kCellPitch = 38.0f;
constexpr int kGameOverRounds = 20;
constexpr int kLastLevel = 50;
std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }

GameStatus& status() { return *GameStatus::getInstance(); }

}  // namespace

// ------------------------------------------------------------------ set-up

void Classic::initLayer() {
    boardBox_ = engine::Sprite::create();
    boardBox_->setContentSize({430, 810});
    // With the anchor at the corner, everything placed in this box is measured from its lower
    // left.
    boardBox_->setAnchorPoint({0, 0});
    boardBox_->setPosition(182, 226);
    designRoot->addChild(boardBox_.get(), 4);
    addPreviewNode();

    // gameOver() and levelClear() set this in the shared status, which outlives the scene, so a
    // new level has to clear it.
    status().isGameEnded = false;

    // This code uses the three nodes for their textures. A sheet may be null, so each reader tests
    // it before asking for its texture.
    cellSheet_ = engine::SpriteBatchNode::create(image("game_box_all.png"), 29);
    nextSheet_ = engine::SpriteBatchNode::create(image("game_box_next.png"), 29);
    comboSheet_ = engine::SpriteBatchNode::create(image("combo_all.png"), 29);
    for (engine::SpriteBatchNode* sheet : {cellSheet_.get(), nextSheet_.get(), comboSheet_.get()})
        if (sheet) designRoot->addChild(sheet);

    // Score and lines start from GameStatus, not from 0: that is how they carry over when
    // moveToNextLevel() opens a new scene.
    ClassicSetup setup;
    setup.level = status().level;
    setup.isActionMode = status().isActionMode;
    setup.forecastOn = status().forecastOn;
    setup.score = status().score;
    setup.lineCount = status().lineCount;
    board_ = std::make_unique<ClassicBoard>(setup, [] { return engine::random(); });
}

void Classic::enterGame() {
    if (status().isActionMode) {
        // Has to come first: it makes stageClock_, which displayStageTimer() reads. Action goes
        // straight to the ready-go picture, while Classic reaches it from removeLevelIntro() once
        // the level picture has gone.
        createActionBlock();
        displayStageTimer();
        displayReadyGoImage();
    } else {
        levelLabel_ = makeLabel(std::to_string(status().level), 32, 60, 32);
        levelLabel_->setPosition(100, 426);
        designRoot->addChild(levelLabel_.get(), 3);
        scoreLabel_ = makeLabel(std::to_string(board_->score()), 32, 180, 32);
        scoreLabel_->setPosition(100, 346);
        designRoot->addChild(scoreLabel_.get(), 3);
        displayLabelImage();
    }
    lineLabel_ = makeLabel(std::to_string(board_->linesLeft()), 32, 60, 32);
    lineLabel_->setPosition(100, status().isActionMode ? 446 : 266);
    designRoot->addChild(lineLabel_.get(), 3);
    displayNextBlock();
    // The level's end shows a banner and strips over the board at once: their pictures are
    // decoded now, while the level's introduction runs, not in that one frame.
    auto& cache = engine::TextureCache::instance();
    cache.addImage(image(status().isActionMode ? "game_cleared.png" : "game_levelup.png"));
    char strip[32];
    for (int i = 1; i <= 5; ++i) {
        std::snprintf(strip, sizeof strip, "end_ok_%d.png", i);
        cache.addImage(image(strip));
    }
}

void Classic::displayBackground() {
    addBackground(image(status().isActionMode ? "game_bg_action.jpg" : "game_bg_classic.jpg"));
    if (auto* box = engine::Sprite::create(image("game_bg_box.png"))) {
        box->setAnchorPoint({0, 0});
        box->setPosition(2, 4);
        boardBox_->addChild(box, 7);
    }
    addBackgroundParticles();
}

void Classic::displayGameButtons() {
    holdButton_ =
        KaButton::create(this, image("hold_off.png"), "", &Classic::callbackMainMenu, KaButton::kTypeTint);
    if (holdButton_) {
        holdButton_->setPosition(100, 554);
        designRoot->addChild(holdButton_.get(), 2, kTagHold);
    }
}

void Classic::displayLabelImage() {
    engine::Node* intro = levelPicture(status().level);
    intro->setPosition(80, 390);
    boardBox_->addChild(intro, 8);
    // The two-second delay holds back the whole start of a Classic level: its end calls
    // removeLevelIntro(), which shows the ready-go picture, whose end calls startGame().
    intro->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                              engine::CallFuncN::create(this, &Classic::removeLevelIntro)));
}

void Classic::removeLevelIntro(engine::Node* intro) {
    intro->removeFromParent(true);
    displayReadyGoImage();
}

void Classic::displayReadyGoImage() {
    runReadyGo(boardBox_.get(), 214, 960, [this] { startGame(); });
}

void Classic::startGame() {
    // The ready-go picture may end after the player has chosen to leave; no timer may start then.
    if (leaving()) return;
    // The interval is read once, so the fall speed stays the same for the whole level. Action adds
    // the one-second stage clock, Classic the rising rows; the two never run together.
    schedule(&Classic::onFallTimer, board_->params().fallInterval);
    if (status().isActionMode)
        schedule(&Classic::onStageTimer, 1.0f);
    else
        schedule(&Classic::onUpBlockTimer, static_cast<float>(board_->params().upBlockInterval));
    // The pool is made here and not in initLayer(), so no piece is in play while the introduction
    // runs.
    board_->createBlockPool();
    syncBoard();
}

// ------------------------------------------------------------------ timers

void Classic::onFallTimer(float) {
    board_->blockMoveDown();
    syncBoard();
}

void Classic::onUpBlockTimer(float) {
    board_->createUpBlock();
    syncBoard();
}

void Classic::onStageTimer(float) { decreaseStageTime(); }

void Classic::stepCommand(GameCommand command) {
    // The board is redrawn only when stepPiece() returns true.
    if (stepPiece(*board_, command)) syncBoard();
}

// Leaves out the stage clock, which runs in Action mode alone: gameOver() and levelClear() stop
// that one themselves.
void Classic::stopPlayTimers() {
    unschedule(&Classic::onFallTimer);
    unschedule(&Classic::onUpBlockTimer);
}

// ------------------------------------------------------------------ controls

void Classic::callbackMainMenu(engine::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagPause: runCommand(GameCommand::Pause); break;
        case kTagHold: runCommand(GameCommand::Hold); break;
        case kTagRotate: runCommand(GameCommand::Rotate); break;
        case kTagFall: runCommand(GameCommand::Drop); break;
        default: break;
    }
}

void Classic::playBoardCommand(GameCommand command) {
    if (command == GameCommand::Hold) {
        // The button's enabled state decides for every source of the command, so a disabled or
        // missing button turns holding off altogether.
        if (holdButton_ && holdButton_->getEnable()) {
            board_->currentBlockHold();
            syncBoard();
        }
        return;
    }
    if (turnOrDropPiece(*board_, command)) syncBoard();
}

// ------------------------------------------------------------------ drawing the board

void Classic::syncBoard() {
    if (!board_) return;
    std::vector<ClassicBoardEvent> events = board_->takeEvents();
    cellSprites_.redraw(boardBox_.get(), cellSheet_ ? cellSheet_->getTexture() : nullptr,
                        board_->drawnCells());
    GameStatus& st = status();
    st.score = board_->score();
    st.lineCount = board_->lineCount();
    st.isBlockActive = board_->isBlockActive();
    st.currentBlockType = board_->currentBlockType();
    for (const ClassicBoardEvent& e : events) handleEvent(e);
}

void Classic::handleEvent(const ClassicBoardEvent& e) {
    if (const char* sound = e.sound()) playSound(sound);
    switch (e.kind) {
        case ClassicBoardEventKind::PreviewChanged: displayNextBlock(); break;
        case ClassicBoardEventKind::HoldShown:
            if (holdButton_) holdButton_->setVisible(true);
            break;
        case ClassicBoardEventKind::HoldHidden:
            if (holdButton_) holdButton_->setVisible(false);
            break;
        case ClassicBoardEventKind::HardDropped: bounceBoard(boardBox_.get()); break;
        case ClassicBoardEventKind::Landed: pulseCells(e.cellIds); break;
        case ClassicBoardEventKind::LineCleared:
            particleEffect(e.value);
            updateLineLabel();
            break;
        case ClassicBoardEventKind::Combo:
            showComboPicture(boardBox_.get(), comboSheet_ ? comboSheet_->getTexture() : nullptr, e.value);
            break;
        case ClassicBoardEventKind::Achievement: {
            const AppSettings& ids = AppSettings::get();
            const std::string* id[] = {&ids.achievementA1, &ids.achievementA2, &ids.achievementA3,
                                       &ids.achievementA4};
            // Guards the four-entry array: value 1 picks achievementA1 and value 4 achievementA4,
            // and any other value reports nothing.
            if (e.value >= 1 && e.value <= 4)
                KaLib::getInstance()->KaProc(KaLib::kReportAchievement, kTag, *id[e.value - 1]);
            break;
        }
        case ClassicBoardEventKind::ScoreChanged: updateScoreLabel(); break;
        case ClassicBoardEventKind::LevelCleared: levelClear(e.value); break;
        case ClassicBoardEventKind::GameOver: gameOver(); break;
        default: break;
    }
}

void Classic::updateScoreLabel() {
    // Action mode makes no score label, so a score change there has nothing to update.
    if (scoreLabel_ && !status().isActionMode) scoreLabel_->setString(std::to_string(board_->score()));
}

void Classic::updateLineLabel() {
    // Null until enterGame() makes it, which in Action mode is after createActionBlock() has
    // already run syncBoard() once.
    if (lineLabel_) lineLabel_->setString(std::to_string(board_->linesLeft()));
}

void Classic::displayNextBlock() {
    // Emptied before the sheet is tested, so old previews go even when there is no sheet to draw
    // new ones from.
    previewNode_->removeAllChildren(true);
    engine::Texture* sheet = nextSheet_ ? nextSheet_->getTexture() : nullptr;
    if (!sheet) return;
    const std::vector<int>& queue = board_->blockQueue();
    struct Slot {
        std::size_t index;
        float scale, x, y;
    };
    // Queue entries 0 and 1 are drawn at full and half size. Entry 3 goes to y 554, the height of
    // the hold button, at 0.8 size; entry 2 is not drawn. A shorter queue just leaves slots empty.
    const Slot slots[] = {{0, 1.0f, 98, 786}, {1, 0.5f, 98, 684}, {3, 0.8f, 98, 554}};
    for (const Slot& slot : slots) {
        if (slot.index >= queue.size()) continue;
        // The sheet is one row of 120 x 120 tiles, so a queue value of 3 takes the tile that
        // starts at x = 360.
        auto* sprite =
            engine::Sprite::createWithTexture(sheet, engine::Rect(120.0f * queue[slot.index], 0, 120, 120));
        sprite->setScale(slot.scale);
        sprite->setPosition(slot.x, slot.y);
        previewNode_->addChild(sprite, 5);
    }
}

void Classic::particleEffect(int row) {
    if (auto* burst = engine::ParticleSystem::create("Images/lineclear.plist")) {
        burst->setAutoRemoveOnFinish(true);
        // The same height as Cell::boardPosition() gives the row's cells: row 3 lies at 38 x 3 +
        // 48 = 162.
        burst->setPosition(212, kCellPitch * static_cast<float>(row) + 48.0f);
        burst->setScale(2.0f);
        boardBox_->addChild(burst, 12);
    }
}

void Classic::pulseCells(const std::vector<int>& ids) {
    for (int id : ids)
        if (Cell* cell = cellSprites_.find(id)) pulseCell(cell);
}

// ------------------------------------------------------------------ pause

void Classic::doRestart() { restartTo(&Classic::scene); }

void Classic::doQuit() {
    // Both names are string literals, so the pointer the lambda copies stays valid even if it runs
    // after this screen is gone.
    const char* from = status().isActionMode ? "action" : "classic";
    quitTo([from] { return GameList::returnScene(from); });
}

void Classic::sendInterstitial() { KaLib::getInstance()->KaProc(KaLib::kShowInterstitial, kTag, ""); }

// ------------------------------------------------------------------ end of a level

void Classic::gameOver() {
    GameStatus& st = status();
    st.isGameEnded = true;
    st.isBlockActive = false;
    if (st.isActionMode) {
        stageCleared_ = false;
        // The clock stops at once, so the time left that the result grades by does not run on
        // during the strips.
        unschedule(&Classic::onStageTimer);
    }
    stopPlayTimers();
    showGameOverPicture();
    for (int i = 0; i <= 17; ++i) addStrip("end_no_%d.png", i);
    runEndStrips(kGameOverRounds, 0.0f, [this] { afterGameOver(); });
}

// Strips fill only the rows above highestRow, from the top down: for 5 they cover rows 17 to 6,
// twelve in all, and for 17 there are none. The number of strips added also sets the rounds passed
// to runEndStrips().
void Classic::levelClear(int highestRow) {
    GameStatus& st = status();
    st.isGameEnded = true;
    st.isBlockActive = false;
    stopPlayTimers();
    if (st.isActionMode) {
        stageCleared_ = true;
        unschedule(&Classic::onStageTimer);
    }
    playSound("Sound/levelup.wav");
    if (auto* banner =
            engine::Sprite::create(image(st.isActionMode ? "game_cleared.png" : "game_levelup.png"))) {
        banner->setPosition(220, 420);
        boardBox_->addChild(banner, 14);
    }
    for (int i = 17; i > highestRow; --i) addStrip("end_ok_%d.png", i);
    runEndStrips(endStripCount(), 1.0f, [this] { afterLevelClear(); });
    // The level-clear bonus is already in the board's score.
    updateScoreLabel();
}

// The strip over board row `row`, in the board box; `pattern` takes the strip's picture (1 to 5).
void Classic::addStrip(const char* pattern, int row) {
    char name[32];
    // The five pictures repeat up the board: row 4 takes picture 5, row 5 picture 1 again, and row
    // 7 picture 3.
    std::snprintf(name, sizeof name, pattern, row % 5 + 1);
    addEndStrip(boardBox_.get(), image(name), 26, kCellPitch * static_cast<float>(row) + 28.0f, 13);
}

// Called when the strips have run. Action always ends in its result, since the next stage is a
// button there; Classic goes on by itself until level 50, whose end shows the result.
void Classic::afterLevelClear() {
    if (leaving()) return;
    if (status().isActionMode)
        displayActionResult();
    else if (status().level >= kLastLevel)
        displayClassicResult();
    else
        moveToNextLevel();
}

void Classic::afterGameOver() {
    if (leaving()) return;
    if (status().isActionMode)
        displayActionResult();
    else
        displayClassicResult();
}

void Classic::moveToNextLevel() {
    if (leaving()) return;
    // Score and lines need no step here, because syncBoard() had copied them before it handled the
    // LevelCleared event. Raising the level is what makes the new scene a harder one.
    status().level += 1;
    leaveTo(&Classic::scene);
}

void Classic::displayClassicResult() {
    GameStatus& st = status();
    if (controls()) controls()->setVisible(false);
    showScoreResult(image("game_result_classic.jpg"), [this] { displayLeaderboard(); });

    overlayLabel(std::to_string(st.level), 50, 180, 50, 240, 656);
    overlayLabel(std::to_string(st.lineCount), 50, 180, 50, 420, 656);
    overlayLabel(std::to_string(st.score), 44, 360, 44, 400, 536);
    // The old record is read and shown before the new score is saved; saved first, the score would
    // be compared with itself and never count as a new best.
    const int best = GameRecords::bestScore();
    showBestScore(best, st.score);
    if (best < st.score) GameRecords::saveBestScore(st.score);

    registerGamecenter();
    sendInterstitial();
}

// In Classic this sends the score and stops. In Action it goes through the grades of all stages in
// the records, so the stage just played counts only if it has been saved before the call, and an
// achievement already earned is sent again with every result.
void Classic::registerGamecenter() {
    KaLib* lib = KaLib::getInstance();
    const AppSettings& ids = AppSettings::get();
    if (!status().isActionMode) {
        lib->KaProc(KaLib::kReportScore, kTag, KaLib::scoreArgument(ids.leaderboardL11, status().score));
        return;
    }
    static_assert(ActionGrading::kStages == GameRecords::kActionStages);
    for (ActionGrading::Achievement a : ActionGrading::achievements(GameRecords::actionGrades())) {
        // A new Achievement value needs its own case below, because id is dereferenced after the
        // switch.
        const std::string* id = nullptr;
        switch (a) {
            case ActionGrading::Achievement::AllCleared: id = &ids.achievementA8; break;
            case ActionGrading::Achievement::Perfect10: id = &ids.achievementA5; break;
            case ActionGrading::Achievement::Perfect20: id = &ids.achievementA6; break;
            case ActionGrading::Achievement::Perfect40: id = &ids.achievementA7; break;
            case ActionGrading::Achievement::Perfect100: id = &ids.achievementA10; break;
        }
        lib->KaProc(KaLib::kReportAchievement, kTag, *id);
    }
}

void Classic::displayLeaderboard() {
    KaLib::getInstance()->KaProc(KaLib::kShowLeaderboard, kSceneMenu, AppSettings::get().leaderboardL11);
}

// ------------------------------------------------------------------ Action mode

void Classic::createActionBlock() {
    const ActionStageFile stage = ActionStageFile::load(status().actionStage);
    for (const ActionStageFile::StageCell& c : stage.cells()) board_->placeCell(c.column, c.row, c.tile);
    // The time limit comes from the stage's file, and the clock it makes is also what the result
    // screen takes its percentage and playing time from.
    stageClock_ = std::make_unique<ActionStageClock>(stage.stageSeconds());
    // Draws the stage's cells now, so the player sees them during the ready-go picture.
    syncBoard();
}

void Classic::displayStageTimer() {
    if (auto* bar = engine::ProgressBar::create(engine::Sprite::create(image("game_game_action_bar.png")))) {
        // The midpoint at the bottom and a change rate of 0 across and 1 up make the bar shrink
        // downwards as the percentage falls.
        bar->setMidpoint({0.5f, 0});
        bar->setBarChangeRate({0, 1});
        bar->setPercentage(100);
        bar->setPosition(100, 344);
        designRoot->addChild(bar, 3);
        timeBar_ = bar;
    }
    timeLabel_ = makeLabel("Remain Time", 22, 120, 22);
    timeLabel_->setPosition(100, 256);
    designRoot->addChild(timeLabel_.get(), 3);
    // Replaces the words the label was made with, so the player sees the time from the start.
    timeLabel_->setString(ActionStageClock::format(stageClock_->timeLeft()));
}

void Classic::decreaseStageTime() {
    if (!stageClock_) return;
    // The bar and the label are updated before the end is handled, so they show the final value.
    // At the end the board is stopped and synced first and gameOver() comes last, so that its
    // GameStatus values are the ones that remain.
    const bool ended = stageClock_->tick();
    if (timeBar_) timeBar_->setPercentage(stageClock_->percentage());
    if (timeLabel_) timeLabel_->setString(ActionStageClock::format(stageClock_->timeLeft()));
    if (ended) {
        unschedule(&Classic::onStageTimer);
        board_->endPlay();
        syncBoard();
        gameOver();
    }
}

void Classic::displayActionResult() {
    GameStatus& st = status();
    if (controls()) controls()->setVisible(false);
    // The grade follows from the percentage of time left. It has to lie in 0 to 3, because it
    // indexes the four word pictures below and counts the stars.
    grade_ = ActionGrading::grade(stageCleared_, stageClock_->percentage());

    // A failed stage offers its achievements, a cleared one the next stage (none after the last).
    std::vector<PanelButton> buttons;
    if (!stageCleared_)
        buttons.push_back({"game_result_achievement.png", "game_result_achievement_on.png", 332, 390,
                           kTagAchievement, [this] { displayAchievement(); }});
    else if (st.actionStage <= 99)
        buttons.push_back({"game_result_next.png", "game_result_next_on.png", 332, 390, kTagNext,
                           [this] { doNextGame(); }});
    buttons.push_back({"game_result_retry.png", "game_result_retry_on.png", 332, 300, kTagNewGame,
                       commandAction(GameCommand::Retry)});
    // The result's own quit button: as wide as next and retry above it.
    buttons.push_back({"game_result_quit.png", "game_result_quit_on.png", 332, 210, kTagQuit,
                       commandAction(GameCommand::Back)});
    showPanel(Panel::Result, image("game_result_action.jpg"), buttons);

    // Three empty stars are laid first and the earned ones over them, at the same places: grade 2
    // fills x = 254 and 254 + 68 = 322.
    const float starX[] = {254, 322, 390};
    for (float x : starX) {
        if (auto* star = engine::Sprite::create(image("game_result_action_star1.png"))) {
            star->setPosition(x, 686);
            overlay()->addChild(star, 18);
        }
    }
    for (int i = 0; i < grade_; ++i) {
        if (auto* star = engine::Sprite::create(image("game_result_action_star.png"))) {
            star->setPosition(254.0f + 68.0f * static_cast<float>(i), 686);
            overlay()->addChild(star, 18);
        }
    }
    const char* words[] = {"game_result_action_oops.png", "game_result_action_good.png",
                           "game_result_action_great.png", "game_result_action_perfect.png"};
    if (auto* word = engine::Sprite::create(image(words[grade_]))) {
        word->setPosition(320, 604);  // clear of the star plate above it
        overlay()->addChild(word, kPanelButtonZ);
    }

    // The clock ticks once a second while the stage runs, so its tick count is the playing time in
    // seconds.
    const float elapsed = static_cast<float>(stageClock_->ticks());
    engine::TextLabel* playing = overlayLabel("Playing Time", 48, 200, 48, 412, 500);
    playing->setString(ActionStageClock::format(elapsed));

    const int stage = st.actionStage;
    // Read before saveActionResult() below, so the best time shown and the new-best mark are
    // judged against the earlier record.
    const float storedTime = engine::saturatingFloat(GameRecords::actionBestTime(stage));
    const float shown = ActionGrading::shownBestTime(grade_, storedTime, elapsed);
    overlayCaption("BEST TIME", 198, 484);
    overlayLabel(bestTimeText(shown), 28, 180, 32, 198, 452);
    if (ActionGrading::saveTime(grade_, storedTime, elapsed)) showNewBest(320, kResultNewBestY);

    // Must come before registerGamecenter(), which works out the achievements from the saved
    // grades.
    GameRecords::saveActionResult(stage, grade_, elapsed);
    registerGamecenter();
    sendInterstitial();
}

std::string Classic::bestTimeText(float seconds) {
    // A stage never cleared has no best time yet: "--:--", never a time of nothing.
    const int whole = engine::saturatingInt(double(seconds));
    if (whole <= 0) return "--:--";
    return ActionStageClock::format(static_cast<float>(whole));
}

void Classic::displayAchievement() {
    // The button is made only for a failed stage, so the lookup by tag finds nothing after a
    // cleared one and the call does nothing.
    engine::Node* button = overlay()->getChildByTag(kTagAchievement);
    if (button && button->isVisible()) KaLib::getInstance()->KaProc(KaLib::kShowAchievement, kSceneMenu, "");
}

void Classic::doNextGame() {
    engine::Node* button = overlay()->getChildByTag(kTagNext);
    // The leaving() test keeps a second press from raising actionStage twice and skipping a stage.
    // The button is missing on a failed stage and after the last one, so neither can move on from
    // here.
    if (leaving() || !button || !button->isVisible()) return;
    playSound(kClickSound);
    status().actionStage += 1;
    clearAllLevelSetting();
    leaveTo(&Classic::scene);
}
