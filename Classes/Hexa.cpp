/*
 * Draws a HexaBoard and paces it. The opening is a chain: enterGame() shows the labels and a level
 * picture, whose removal starts the ready-go, which ends in startGame() with the first spawn and
 * the fall timer. From then on the timer, player commands and delayed chain steps act on the board
 * and syncBoard() follows, redrawing cells, copying score and level into GameStatus and carrying
 * out the board's events. Those events drive the rest: the next chain step, the level banner that
 * ends in a new spawn, or the game-over strips that lead to the result.
 */
#include "Hexa.h"

#include "AppSettings.h"
#include "GameList.h"
#include "GameRecords.h"
#include "HexaEffects.h"
#include "HexaRules.h"
#include "KaLib.h"

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/CharMapLabel.h>
#include <engine/Layer.h>
#include <engine/ParticleSystem.h>
#include <engine/Random.h>
#include <engine/TextureCache.h>

#include <set>

namespace {

constexpr int kGameOverRounds = 20;

std::string image(const std::string& name) { return Common::addImageSuffix(name, "Images/"); }

std::string cellImage(int type) { return image("hex_block_" + std::to_string(type) + ".png"); }

GameStatus& status() { return *GameStatus::getInstance(); }

}  // namespace

// ------------------------------------------------------------------ set-up

void Hexa::initLayer() {
    boardBox_ = engine::Sprite::create(image("game_bg_hexa_box.png"));
    if (!boardBox_) {
        boardBox_ = engine::Sprite::create();
        boardBox_->setContentSize({432, 740});
    }
    const engine::Size box = boardBox_->getContentSize();
    boardBox_->setAnchorPoint({0, 0});
    // With the anchor at the lower left corner, the right edge stays 25 units short of x = 640 and
    // the top sits at y = 960; the 432 x 740 fallback lands at (183, 220).
    boardBox_->setPosition(640 - box.width - 25, 960 - box.height);
    designRoot->addChild(boardBox_.get(), 4);
    addPreviewNode();

    comboSheet_ = engine::TextureCache::instance().addImage(image("combo_all.png"));
    // GameStatus is one shared instance, so the flag that gameOver() sets has to be cleared for
    // the new game.
    status().isGameEnded = false;

    HexaSetup setup;
    setup.level = status().level;
    setup.score = status().score;
    setup.forecastOn = status().forecastOn;
    board_ = std::make_unique<HexaBoard>(setup, [] { return engine::random(); });
}

void Hexa::enterGame() {
    displayLabels();
    // The board deals two pieces in its constructor, so the preview can be filled before anything
    // spawns.
    displayNextBlock();
    displayLevelImage();
}

void Hexa::displayBackground() {
    addBackground(image("game_bg_hexa.jpg"));
    addBackgroundParticles();
}

void Hexa::displayLabels() {
    levelLabel_ = makeLabel(std::to_string(board_->level()), 32, 60, 32);
    levelLabel_->setPosition(84, 816);
    designRoot->addChild(levelLabel_.get(), 3);
    scoreLabel_ = makeLabel(std::to_string(board_->score()), 32, 180, 32);
    scoreLabel_->setPosition(84, 730);
    designRoot->addChild(scoreLabel_.get(), 3);
}

void Hexa::displayLevelImage() {
    engine::Node* picture = levelPicture(board_->level());
    picture->setPosition(80, 390);
    boardBox_->addChild(picture, 8);
    // Nothing falls while the picture is up: the board has no piece until startGame() asks for
    // one.
    picture->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                                engine::CallFuncN::create(this, &Hexa::removeLevelImage)));
}

void Hexa::removeLevelImage(engine::Node* picture) {
    picture->removeFromParent(true);
    runReadyGo(boardBox_.get(), 214, 960, [this] { startGame(); });
}

void Hexa::startGame() {
    // The ready-go may finish after the layer has begun to leave; no piece may spawn then.
    if (leaving()) return;
    board_->createBlockPool();
    // The interval is read once, and the board derives it from the starting level, so a level
    // gained in play leaves this pace unchanged. The timer also keeps running through chains and
    // banners, when blockMoveDown() ignores the tick.
    schedule(&Hexa::onFallTimer, board_->fallInterval());
    syncBoard();
}

// ------------------------------------------------------------------ timers and moves

void Hexa::onFallTimer(float) {
    board_->blockMoveDown();
    syncBoard();
}

void Hexa::stepCommand(GameCommand command) {
    // A false result means there is nothing new to show, so the redraw is skipped.
    if (stepPiece(*board_, command)) syncBoard();
}

void Hexa::runChainStep() {
    if (leaving()) return;
    board_->runChainStep();
    syncBoard();
}

// No hold in Hexa.
void Hexa::playBoardCommand(GameCommand command) {
    if (turnOrDropPiece(*board_, command)) syncBoard();
}

// ------------------------------------------------------------------ drawing the board

void Hexa::syncBoard() {
    // The order matters. Cells are redrawn before the events run because a landing pulses sprites
    // that must exist and stand in their final places, and GameStatus is updated first because the
    // game-over flow reads its score and level from there.
    if (!board_) return;
    const std::vector<HexaEvent> events = board_->takeEvents();
    redrawCells();
    GameStatus& st = status();
    st.score = board_->score();
    st.level = board_->level();
    st.isBlockActive = board_->isBlockActive();
    for (const HexaEvent& e : events) handleEvent(e);
}

void Hexa::handleEvent(const HexaEvent& e) {
    if (const char* sound = e.sound()) playSound(sound);
    switch (e.kind) {
        case HexaEventKind::PreviewChanged: displayNextBlock(); break;
        case HexaEventKind::HardDropped: bounceBoard(boardBox_.get()); break;
        case HexaEventKind::Landed: pulseCells(e.cells); break;
        case HexaEventKind::PurgeTextures: engine::TextureCache::instance().removeUnusedTextures(); break;
        // One delayed call per event: the board holds a single pending step, and running it may
        // report the next StepScheduled, which keeps the chain going until the board is stable.
        case HexaEventKind::StepScheduled:
            delayCall(HexaRules::kChainStepSeconds, &Hexa::runChainStep);
            break;
        case HexaEventKind::Combo: showComboPicture(boardBox_.get(), comboSheet_.get(), e.value); break;
        case HexaEventKind::Cleared:
            // The cells come from the event, since the board has already taken them out of its
            // matrix and their sprites are gone.
            for (const HexaCell& cell : e.cells) explosionEffect(cell);
            break;
        case HexaEventKind::ScoreChanged:
            if (scoreLabel_) scoreLabel_->setString(std::to_string(e.value));
            break;
        case HexaEventKind::LevelRose: levelSuccessImageDisplay(e.value); break;
        case HexaEventKind::GameOver: gameOver(); break;
        // Spawns, moves, turns and fall steps need no more than their sound, if they have one; the
        // redraw has already shown them.
        default: break;
    }
}

engine::Sprite* Hexa::cellSprite(int id) const {
    auto it = cellSprites_.find(id);
    return it == cellSprites_.end() ? nullptr : it->second.get();
}

// Matches sprites to board cells by id: a new id gets a sprite, a known one is only moved, and an
// id no longer drawn loses its sprite. The picture is chosen when the sprite is made, so a cell
// must keep its type for as long as it keeps its id.
void Hexa::redrawCells() {
    std::set<int> seen;
    for (const HexaBoard::DrawnCell& d : board_->drawnCells()) {
        const HexaCell& c = d.cell;
        seen.insert(c.id);
        auto it = cellSprites_.find(c.id);
        if (it == cellSprites_.end()) {
            engine::Sprite* sprite = engine::Sprite::create(cellImage(c.type));
            // Without a sprite no map entry is made, so the next redraw tries again.
            if (!sprite) continue;
            if (d.ghost) sprite->setOpacity(kGhostOpacity);
            boardBox_->addChild(sprite, d.ghost ? kGhostZ : kCellZ);
            it = cellSprites_.emplace(c.id, sprite).first;
        }
        it->second->setPosition(cellPosition(c.posX, c.posY));
    }
    for (auto it = cellSprites_.begin(); it != cellSprites_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromParent(true);
        // erase() returns the next iterator; advancing the erased one would be undefined.
        it = cellSprites_.erase(it);
    }
}

void Hexa::displayNextBlock() {
    previewNode_->removeAllChildren(true);
    struct Slot {
        std::size_t entry;
        float scale, y, pitch;
    };
    // Entry 0, the piece that spawns next, is drawn full size with cells at y = 510, 562 and 614.
    // Entry 1 is drawn below at three quarters, its pitch scaled to match (52 x 0.75 = 39), at y =
    // 347, 386 and 425. Types are stored bottom first, so i counts upwards.
    for (const Slot& slot : {Slot{0, 1.0f, 510, 52}, Slot{1, 0.75f, 347, 39}}) {
        const HexaBoard::Types& types = board_->nextBlockTypes()[slot.entry];
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* cell = engine::Sprite::create(cellImage(types[static_cast<std::size_t>(i)]));
            if (!cell) continue;
            cell->setScale(slot.scale);
            cell->setPosition(85, slot.y + slot.pitch * static_cast<float>(i));
            previewNode_->addChild(cell, 5);
        }
    }
}

// Picks its picture with engine::random(), the same source this screen gives the board for
// dealing. Adding or dropping a burst therefore shifts the pieces that a given seed deals
// afterwards.
void Hexa::explosionEffect(const HexaCell& cell) {
    engine::ParticleSystem* burst = engine::ParticleSystem::createExplosion();
    if (!burst) return;
    burst->setTexture(
        engine::TextureCache::instance().addImage(image(HexaEffects::explosionImage(engine::random()))));
    const engine::Color4F colour = HexaEffects::explosionColor(cell.type);
    burst->setStartColor(colour);
    burst->setStartColorVar(colour);
    burst->setEndColor(colour);
    burst->setEndColorVar(colour);
    burst->setLife(HexaEffects::kExplosionLife);
    burst->setStartSizeVar(HexaEffects::kExplosionSizeVar);
    burst->setEndSize(HexaEffects::kExplosionEndSize);
    burst->setTotalParticles(HexaEffects::kExplosionParticles);
    // Nothing here keeps a pointer to the burst, so it has to remove itself when it ends.
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(cellPosition(cell.posX, cell.posY));
    boardBox_->addChild(burst, 999);
}

void Hexa::levelSuccessImageDisplay(int level) {
    if (levelLabel_) levelLabel_->setString(std::to_string(level));
    engine::Node* banner = levelPicture(level);
    banner->setPosition(80, 960);
    boardBox_->addChild(banner, 998);
    // The banner drops from y = 960 to 360, bounces back to 420 and stays; with the waits this
    // takes 2.9 seconds. The board spawns nothing meanwhile, as it waits for afterLevelBanner().
    banner->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::MoveBy::create(0.5f, {0, -600}),
        engine::EaseBounceOut::create(engine::MoveBy::create(0.2f, {0, 60})), engine::DelayTime::create(2.0f),
        engine::CallFuncN::create(this, &Hexa::afterLevelBanner)));
}

void Hexa::afterLevelBanner(engine::Node* banner) {
    banner->removeFromParent(true);
    if (leaving()) return;
    // The board held the spawn back when it reported LevelRose. Without this call no further piece
    // would come.
    board_->createBlockPool();
    syncBoard();
}

void Hexa::pulseCells(const std::vector<HexaCell>& cells) {
    // A landed cell may have no sprite if its picture failed to load, hence the null check.
    for (const HexaCell& c : cells)
        if (engine::Sprite* sprite = cellSprite(c.id)) pulseCell(sprite);
}

// ------------------------------------------------------------------ pause and leaving

void Hexa::doRestart() { restartTo(&Hexa::scene); }

void Hexa::doQuit() {
    quitTo([] { return GameList::returnScene("hexa"); });
}

void Hexa::clearAllLevelSetting() {
    BlockGameScreen::clearAllLevelSetting();
    engine::TextureCache::instance().removeUnusedTextures();
}

// ------------------------------------------------------------------ game over and result

void Hexa::gameOver() {
    GameStatus& st = status();
    st.isGameEnded = true;
    st.isBlockActive = false;
    // The fall timer has no more work once the board is over; the strips run on their own
    // callback.
    unschedule(&Hexa::onFallTimer);
    showGameOverPicture();
    // One strip per board row, cycling through five pictures: row 0 uses number 1, row 4 number 5,
    // row 5 number 1 again. The strips are one cell pitch apart, starting at y = 32.
    for (int i = 0; i < HexaMatrix::kRows; ++i)
        addEndStrip(boardBox_.get(), image("hexa_end_no_" + std::to_string(i % 5 + 1) + ".png"), 36,
                    32 + kCellPitch * static_cast<float>(i), 13);
    runEndStrips(kGameOverRounds, 0.0f, [this] {
        if (!leaving()) displayResult();
    });
}

void Hexa::displayResult() {
    const GameStatus& st = status();
    if (controls()) controls()->setVisible(false);
    showScoreResult(image("game_result_hexa.jpg"), [this] { displayLeaderboard(); });
    overlayLabel(std::to_string(st.level), 50, 180, 50, 320, 656);
    overlayLabel(std::to_string(st.score), 44, 360, 44, 400, 536);
    // The old best is read and shown before the new one is saved, so the result can compare the
    // two. A score that only equals the best is not written.
    const int best = GameRecords::bestScoreHexa();
    showBestScore(best, st.score);
    if (best < st.score) GameRecords::saveBestScoreHexa(st.score);

    KaLib* lib = KaLib::getInstance();
    lib->KaProc(KaLib::kReportScore, kTag, KaLib::scoreArgument(AppSettings::get().leaderboardL12, st.score));
    lib->KaProc(KaLib::kShowInterstitial, kTag, "");
}

void Hexa::displayLeaderboard() {
    KaLib::getInstance()->KaProc(KaLib::kShowLeaderboard, kSceneMenu, AppSettings::get().leaderboardL12);
}
