/*
 * Draws and drives a 10 x 10 block-placing game whose rules and positions are held by a
 * TenTenBoard. Touches, keys and the clear timer call an operation on the board, and
 * handleEvents() then plays its queued events in order and matches the sprites to it; plain drags
 * and outline moves just copy the piece's new position. A line clear is a round trip: the event
 * starts a shrink and a tagged wait, and the wait's callback tells the board to finish. Finger and
 * key play share the board's one selected piece, told apart by touchId_ and keysHand_. Pause,
 * restart and quit must hold or stop the tagged waits before the game state changes under them.
 */
#include "_1010.h"

#include "AppSettings.h"
#include "GameList.h"
#include "KaButton.h"
#include "KaLabelTTF.h"
#include "KaLib.h"

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/Director.h>
#include <engine/Random.h>
#include <engine/Settings.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>
#include <engine/Touch.h>
#include <engine/TouchDispatcher.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr const char* kFont = "Font/digital-7 (italic).ttf";
constexpr float kFontSize = 35;
const engine::Color3B kNumberColour{255, 255, 0};
// The two waits run on this layer and are tagged so that a restart, a quit or an early end of the
// clear can stop one without touching the other.
constexpr int kClearActionTag = 6201;
constexpr int kResultActionTag = 6202;
constexpr int kBannerZ = 99;
// This orders children of playNode_ only. playNode_ itself sits at 1 in designRoot, so the outline
// is drawn over the tray pieces but still under the banner at 99.
constexpr int kOutlineZ = 1000;
// The result panel (540 x 660) is centred at (320, 480): its own y 0 is the design frame's 150.
constexpr float kResultPanelBottom = 150;
constexpr float kSlotMarkerScale = 2.4f;

GameStatus& status() { return *GameStatus::getInstance(); }

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }
// The 1010 art at the asset root ("1010/...").
std::string art(const char* name) { return Common::addImageSuffix(name, ""); }

}  // namespace

// ------------------------------------------------------------------ set-up

bool _1010::init() {
    // When the base fails nothing below is built, and board_ stays null.
    if (!GameScreen::init()) return false;
    // Raised unless the window leaves a band below the design frame for the bottom banner: the
    // height in design units, so a wide window (full screen), whose frame fills the height, is
    // raised like a 640 x 960 one.
    layoutOffset_ = static_cast<float>(screenHeight) / scale <= 960.5f ? 35 : 0;
    engine::Settings::instance().keepHighest(kBestScoreKey);
    bestScore_ = engine::Settings::instance().getInt(kBestScoreKey, 0);
    // Needs layoutOffset_ set first: the same offset raises the grid picture in initLayer(), so
    // board positions and picture move together.
    board_ = std::make_unique<TenTenBoard>(layoutOffset_, [] { return engine::random(); });
    // GameStatus is one shared instance that outlives this layer; a pause flag left set would make
    // acceptsPlayInput() refuse play from the start.
    status().isPaused = false;
    status().isGameEnded = false;
    initLayer();
    setLocalBanner(this, &_1010::moveToLink);
    return true;
}

// Each picture is added only if its sprite could be created, so a missing image leaves a gap and
// the rest of the screen is still built. Needs layoutOffset_ and bestScore_ to be set already.
void _1010::initLayer() {
    if (auto* bg = engine::Sprite::create(art("1010/1010_bg.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    if (auto* grid = engine::Sprite::create(art("1010/1010_tt.png"))) {
        grid->setPosition(320, 480.f + layoutOffset_);
        designRoot->addChild(grid, 0);
    }
    if (auto* pause = KaButton::create(this, image("game_bt_pause.png"), image("game_bt_pause_on.png"),
                                       &_1010::callbackClick, KaButton::kTypeImage)) {
        pause->setPosition(575, 925);
        designRoot->addChild(pause, 2, kTagPause);
        pauseButton_ = pause;
    }

    // A window of 960 design units gets offset 35, with captions at 900 and numbers at 850; one of
    // 1136 gets offset 0, and both sit 30 lower.
    const float h = layoutOffset_ == 35 ? 900.f : 870.f;
    const float g = layoutOffset_ == 35 ? 850.f : 820.f;
    // Numbers are right-aligned in a 200 wide box, so they grow to the left as digits are added.
    auto label = [&](int value, float x) {
        KaLabelTTF* l =
            KaLabelTTF::create(std::to_string(value), kFont, kFontSize, {200, 44}, engine::TextHAlign::Right);
        l->setFontFillColor(kNumberColour);
        l->setPosition(x, g);
        designRoot->addChild(l, 2);
        return l;
    };
    // The first pair spells out its type so that the list's type can be deduced; the second is
    // converted to it.
    for (const auto& [caption, x] : {std::pair{"1010/txt_best.png", 160.f}, {"1010/txt_score.png", 480.f}}) {
        if (auto* text = engine::Sprite::create(art(caption))) {
            text->setPosition(x, h);
            designRoot->addChild(text, 1);
        }
        if (auto* box = engine::Sprite::create(art("1010/score_bg.png"))) {
            box->setPosition(x, g);
            designRoot->addChild(box, 1);
        }
    }
    bestLabel_ = label(bestScore_, 160);
    scoreLabel_ = label(0, 480);

    // The grid cells, the tray and the outline share one node in design coordinates, under the
    // banner and the dim layer, so that a piece at its drag depth never covers a panel.
    playNode_ = engine::Node::create();
    designRoot->addChild(playNode_.get(), 1);
    slotMarker_ = engine::Sprite::create(art("1010/cursor_fit.png"));
    if (slotMarker_) {
        slotMarker_->setScale(kSlotMarkerScale);
        slotMarker_->setVisible(false);
        playNode_->addChild(slotMarker_.get(), 0);
    }
}

void _1010::playGame() {
    // A retry after a new best shows that best.
    if (bestLabel_) bestLabel_->setString(std::to_string(bestScore_));
    // Cell sprites of an earlier game need no clearing here: syncGrid(), run by handleEvents(),
    // drops those whose ids the board no longer has.
    board_->newGame();
    handleEvents();
}

void _1010::onEnter() {
    // Registered before the children enter, so that the buttons (asked first, being added
    // later) see their touches before the grid does.
    touchRegistration_.emplace(this, -128, true);
    GameScreen::onEnter();
    status().currentScene = kTag;
}

// The first tray is dealt once the screen is fully on stage, so that it fades in (with its
// sound) in view rather than under the scene change.
void _1010::onEnterTransitionDidFinish() {
    GameScreen::onEnterTransitionDidFinish();
    // The hook can run again when the screen returns to the stage; the flag keeps a game in
    // progress from being dealt anew.
    if (started_) return;
    started_ = true;
    playGame();
}

void _1010::onExit() {
    // Touches stop before the base class leaves the stage; onEnter() registers afresh on each
    // entry.
    touchRegistration_.reset();
    GameScreen::onExit();
    engine::TextureCache::instance().removeUnusedTextures();
}

// ------------------------------------------------------------------ board events

void _1010::handleEvents() {
    // Events are carried out in the order the board queued them. The three steps after the loop
    // read the board's final state, so they also cover changes that no event reported.
    for (const TenTenEvent& event : board_->takeEvents()) handle(event);
    syncGrid();
    showChosenSlot();
    status().isGameEnded = board_->finished();
}

void _1010::handle(const TenTenEvent& event) {
    const std::string sound = event.sound();
    if (!sound.empty()) playSound(sound);
    // The meaning of event.value depends on the kind: a tray slot for Picked, Returned and Fixed,
    // the new score for ScoreChanged. Looking it up for each kind does no harm, since trayPiece()
    // gives null outside the slots (a score of 120) and the score case ignores the result.
    Tblock* piece = trayPiece(event.value);
    switch (event.kind) {
        case TenTenEventKind::TrayDealt: showTray(); break;
        case TenTenEventKind::Picked:
            if (piece) {
                piece->setSelect(true);
                // The board decides where a picked piece sits, so the sprite takes that position
                // and not the touch point.
                piece->setPosition(board_->trayPiece(event.value)->position);
            }
            break;
        case TenTenEventKind::Returned:
            if (piece) piece->setRestoreBlock();
            break;
        case TenTenEventKind::Fixed:
            // The tray sprite is swapped for grid cells within one event, so no frame shows the
            // piece twice or not at all. The slot is used as an index unchecked here, so the event
            // must carry a valid one.
            if (piece) piece->removeFromParent(true);
            pieces_[event.value] = nullptr;
            syncGrid();
            break;
        case TenTenEventKind::LinesCleared: startClear(event.cellIds); break;
        case TenTenEventKind::CellsRemoved:
            // With the cells gone the wait has nothing left to do. Left running, its callback
            // could cut short a clear that started later.
            stopActionByTag(kClearActionTag);
            syncGrid();
            break;
        case TenTenEventKind::ScoreChanged: scoreLabel_->setString(std::to_string(event.value)); break;
        case TenTenEventKind::GameOver: displayGameOver(); break;
    }
}

void _1010::syncBoard() { handleEvents(); }

// Rebuilds the whole tray from the board. A slot without a model stays null in pieces_, which is
// what trayPiece() then reports.
void _1010::showTray() {
    removeAllPieces();
    for (int slot = 0; slot < TenTenBoard::kTraySlots; ++slot) {
        const auto& model = board_->trayPiece(slot);
        if (!model) continue;
        Tblock* piece = Tblock::create(slot, model->kind);
        if (!piece) continue;
        piece->setPosition(model->position);
        playNode_->addChild(piece, 1, slot);
        piece->fadeIn();
        pieces_[slot] = piece;
    }
    chosenSlot_ = 0;
}

// One sprite per filled cell of the board, found by the cell's id.
void _1010::syncGrid() {
    // Two passes: the first adds sprites for cells not yet shown and collects the ids in use, the
    // second removes sprites whose id is not among them. A sprite already shown is left alone, so
    // a shrink running on it is not disturbed.
    std::set<int> ids;
    for (const BoardCell& cell : board_->filledCells()) {
        ids.insert(cell.id);
        if (gridCells_.count(cell.id)) continue;
        Cell* sprite = Cell::create(Tblock::cellImage(cell.tile));
        if (!sprite) continue;
        // Cell is both a sprite and a BoardCell; this copies just the board's data into that part.
        static_cast<BoardCell&>(*sprite) = cell;
        sprite->setPosition(board_->slotCentre(cell.posX, cell.posY));
        // The tag numbers cells row by row: column 3, row 2 gives 2 * 10 + 3 = 23.
        playNode_->addChild(sprite, 0, cell.posY * TenTenBoard::kColumns + cell.posX);
        gridCells_[cell.id] = sprite;
    }
    for (auto it = gridCells_.begin(); it != gridCells_.end();) {
        if (ids.count(it->first)) {
            ++it;
            continue;
        }
        // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
        it->second->removeFromParent(true);
        it = gridCells_.erase(it);
    }
}

void _1010::startClear(const std::vector<int>& ids) {
    // Cells of the piece just placed need sprites before they can shrink.
    syncGrid();
    for (int id : ids) {
        auto it = gridCells_.find(id);
        if (it != gridCells_.end()) it->second->runAction(engine::ScaleTo::create(kClearSeconds, 0));
    }
    // The wait runs on the layer and not on a cell, so the board is told to finish even if no
    // sprite was found. It lasts as long as the shrink.
    engine::Action* wait = engine::Sequence::create(engine::DelayTime::create(kClearSeconds),
                                                    engine::CallFunc::create(this, &_1010::removeCellNode));
    wait->setTag(kClearActionTag);
    runAction(wait);
    engine::TextureCache::instance().removeUnusedTextures();
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
}

void _1010::removeCellNode() {
    // This changes the board alone; the sprites go when handleEvents() carries out the result.
    board_->finishClearing();
    handleEvents();
}

// A pause holds the clear where it is: its wait on this layer and the shrinking cells.
void _1010::holdClear(bool hold) {
    // The layer is in the list whatever the board is clearing, so holding also stops its other
    // actions, and each hold needs a matching release.
    std::vector<engine::Node*> nodes{this};
    for (int id : board_->clearList()) {
        auto it = gridCells_.find(id);
        if (it != gridCells_.end()) nodes.push_back(it->second.get());
    }
    for (engine::Node* node : nodes)
        hold ? node->pauseSchedulerAndActions() : node->resumeSchedulerAndActions();
}

void _1010::removeAllPieces() {
    for (auto& piece : pieces_) {
        if (piece) piece->removeFromParent(true);
        piece = nullptr;
    }
}

Tblock* _1010::trayPiece(int slot) const {
    // Slots outside the tray give null, so callers may pass any number.
    return slot >= 0 && slot < TenTenBoard::kTraySlots ? pieces_[slot].get() : nullptr;
}

Cell* _1010::gridCell(int col, int row) const {
    const BoardCell& cell = board_->cellAt(col, row);
    // Null means either an empty cell or a filled one that has no sprite yet.
    if (cell.empty) return nullptr;
    auto it = gridCells_.find(cell.id);
    return it == gridCells_.end() ? nullptr : it->second.get();
}

// ------------------------------------------------------------------ touches

engine::Vec2 _1010::designPointOf(const engine::Touch* touch) const {
    return designRoot->convertTouchToNodeSpace(touch);
}

bool _1010::acceptsPlayInput() const { return !leaving() && !board_->finished() && !status().isPaused; }

bool _1010::onTouchBegan(engine::Touch* touch) {
    // A second finger is refused while touchId_ holds the first.
    if (!acceptsPlayInput() || touchId_ >= 0) return false;
    // The board has one selected piece, so a piece held by the keys goes back before the finger
    // picks.
    if (handByKeys()) releaseHand();
    // The mouse or a finger took over: the keys' slot frame goes until a key is used again.
    keysUsed_ = false;
    showChosenSlot();
    touchId_ = touch->getId();
    // The touch is claimed even when it hits no piece, so other fingers stay locked out until this
    // one lifts.
    board_->pickAt(designPointOf(touch));
    handleEvents();
    return true;
}

void _1010::onTouchMoved(engine::Touch* touch) {
    if (touch->getId() != touchId_ || !acceptsPlayInput()) return;
    board_->dragTo(designPointOf(touch));
    if (const TenTenBoard::Piece* piece = board_->selectedPiece()) {
        // The sprite follows the position the board worked out, not the raw touch point.
        if (Tblock* sprite = trayPiece(board_->selectedIndex())) sprite->setPosition(piece->position);
    }
}

void _1010::onTouchEnded(engine::Touch* touch) {
    if (touch->getId() != touchId_) return;
    // Cleared before the input check, so that a finger lifted while play is refused does not lock
    // out the next touch.
    touchId_ = -1;
    if (!acceptsPlayInput()) return;
    // The finger may lift at a point no move reported, so the piece is brought there before the
    // drop is judged.
    board_->dragTo(designPointOf(touch));
    board_->drop();
    handleEvents();
}

// A cancelled touch is a drop that does not fit: the piece goes back.
void _1010::onTouchCancelled(engine::Touch* touch) {
    if (touch->getId() != touchId_) return;
    touchId_ = -1;
    // Unlike the end of a touch, this does not ask acceptsPlayInput(): the piece must not stay in
    // the air.
    board_->putBack();
    handleEvents();
}

// ------------------------------------------------------------------ keys and controller

bool _1010::acceptsCommand(GameCommand command) const {
    if (touchId_ >= 0 && board_->selectedPiece()) return false;  // a finger holds a piece
    switch (command) {
        case GameCommand::Left:
        case GameCommand::Right:
        case GameCommand::Up:
        case GameCommand::Down:
        case GameCommand::Place:
        case GameCommand::Pick1:
        case GameCommand::Pick2:
        case GameCommand::Pick3: return true;
        case GameCommand::PutBack: return handByKeys();
        default: return false;
    }
}

void _1010::playCommand(GameCommand command) {
    // From here on the slot frame may show, until a touch clears the flag.
    keysUsed_ = true;
    switch (command) {
        case GameCommand::Pick1: pickWithKeys(0); break;
        case GameCommand::Pick2: pickWithKeys(1); break;
        case GameCommand::Pick3: pickWithKeys(2); break;
        // The same keys serve two states: with a piece in hand they move it, with none they choose
        // a tray slot.
        case GameCommand::Left: handByKeys() ? moveOutline(-1, 0) : chooseSlot(-1); break;
        case GameCommand::Right: handByKeys() ? moveOutline(1, 0) : chooseSlot(1); break;
        case GameCommand::Up:
            if (handByKeys()) moveOutline(0, 1);
            break;
        case GameCommand::Down:
            if (handByKeys()) moveOutline(0, -1);
            break;
        case GameCommand::Place:
            if (handByKeys()) {
                // Hand and outline are given up before the drop, whether or not the piece fits,
                // since the drop ends the hold either way.
                keysHand_ = false;
                hideOutline();
                board_->drop();
                handleEvents();
            } else {
                // Moves on from a slot that has been emptied, so this picks a piece as long as the
                // tray holds one.
                chooseSlot(0);
                pickWithKeys(chosenSlot_);
            }
            break;
        case GameCommand::PutBack:
            if (handByKeys()) releaseHand();
            break;
        default: break;
    }
    showChosenSlot();
}

std::optional<GameCommand> _1010::placementCommand(const std::string& name) const {
    if (name == "escape" && handByKeys()) return GameCommand::PutBack;
    return std::nullopt;
}

bool _1010::onKeyDown(const std::string& name) {
    if (leaving()) return false;
    if (const std::optional<GameCommand> command = placementCommand(name)) {
        runCommand(*command);
        return true;
    }
    return GameScreen::onKeyDown(name);
}

void _1010::stepCommand(GameCommand command) {
    // Asked again on each repeat, because the piece or the game can change while the key is held.
    if (acceptsCommand(command)) playCommand(command);
}

void _1010::pickWithKeys(int slot) {
    const auto& model = board_->trayPiece(slot);
    // Nothing happens for an empty slot or for the piece the keys already hold.
    if (!model || (handByKeys() && board_->selectedIndex() == slot)) return;
    if (board_->selectedPiece()) releaseHand();
    const TenTenBoard::AnchorRange range = TenTenBoard::anchorRange(model->kind);
    // The cursor is kept from the last piece, and this one may reach less far: if its range ends
    // at column 5, a cursor at 8 becomes 5.
    cursor_.col = std::clamp(cursor_.col, range.low.col, range.high.col);
    cursor_.row = std::clamp(cursor_.row, range.low.row, range.high.row);
    chosenSlot_ = slot;
    // keysHand_ is set only after the board accepts the pick; a refusal leaves the hand empty,
    // with just the chosen slot changed.
    if (!board_->pick(slot, board_->centreForAnchor(model->kind, cursor_.col, cursor_.row))) return;
    keysHand_ = true;
    handleEvents();
    showOutline();
}

void _1010::moveOutline(int dx, int dy) {
    const TenTenBoard::Piece* piece = board_->selectedPiece();
    if (!piece) return;
    const TenTenBoard::AnchorRange range = TenTenBoard::anchorRange(piece->kind);
    // A step past the edge has no effect: with a range of 0 to 9, column 9 + 1 is clamped back to
    // 9.
    cursor_.col = std::clamp(cursor_.col + dx, range.low.col, range.high.col);
    cursor_.row = std::clamp(cursor_.row + dy, range.low.row, range.high.row);
    board_->moveSelectedTo(board_->centreForAnchor(piece->kind, cursor_.col, cursor_.row));
    // piece points into the board, so its position already reflects the move made on the line
    // above.
    if (Tblock* sprite = trayPiece(board_->selectedIndex())) sprite->setPosition(piece->position);
    showOutline();
}

// Without a piece in hand: the next slot that holds a piece, `step` slots on (0: this one if it
// still holds one).
void _1010::chooseSlot(int step) {
    for (int i = 0; i < TenTenBoard::kTraySlots; ++i) {
        // Only the sign of step counts. C++ remainders keep the sign, hence the added slot count
        // below: from slot 0 going left, -1 % 3 is -1, plus 3 is 2. The last try comes back to the
        // start, so a sole remaining piece stays chosen; with an empty tray chosenSlot_ is
        // unchanged.
        const int k = step == 0 ? i : (i + 1) * (step > 0 ? 1 : -1);
        const int slot =
            ((chosenSlot_ + k) % TenTenBoard::kTraySlots + TenTenBoard::kTraySlots) % TenTenBoard::kTraySlots;
        if (board_->trayPiece(slot)) {
            chosenSlot_ = slot;
            return;
        }
    }
}

// The slots under the piece in hand, white where it fits, red and crossed where it does not.
void _1010::showOutline() {
    hideOutline();
    const TenTenBoard::Piece* piece = board_->selectedPiece();
    if (!piece) return;
    // One answer for the whole piece: its rings all get the same picture.
    outlineFits_ = board_->checkDropable();
    const std::string file = art(outlineFits_ ? "1010/cursor_fit.png" : "1010/cursor_miss.png");
    for (const GridStep& step : TblockShapes::footprint(piece->kind)) {
        engine::Sprite* ring = engine::Sprite::create(file);
        if (!ring) continue;
        // Footprint steps are offsets from the anchor slot: with the cursor at (4, 4), a step of
        // (1, 0) marks (5, 4).
        ring->setPosition(board_->slotCentre(cursor_.col + step.dx, cursor_.row + step.dy));
        playNode_->addChild(ring, kOutlineZ);
        outline_.emplace_back(ring);
    }
}

void _1010::hideOutline() {
    for (auto& ring : outline_) ring->removeFromParent(true);
    outline_.clear();
}

void _1010::showChosenSlot() {
    if (!slotMarker_) return;
    const bool shown = keysUsed_ && !board_->finished() && !board_->selectedPiece();
    if (shown) {
        // The chosen piece may just have been placed; this moves the frame to a slot that still
        // holds one.
        chooseSlot(0);
        slotMarker_->setPosition(board_->trayPosition(chosenSlot_));
    }
    // chooseSlot() finds nothing in an empty tray, so the slot is checked once more before the
    // frame is shown.
    slotMarker_->setVisible(shown && board_->trayPiece(chosenSlot_).has_value());
}

// The piece in hand (keys or finger) goes back to the tray.
void _1010::releaseHand() {
    // Leaves touchId_ alone; a caller that takes the piece from a finger resets it itself.
    keysHand_ = false;
    hideOutline();
    board_->putBack();
    handleEvents();
}

// ------------------------------------------------------------------ pause

void _1010::callbackClick(engine::Node* sender) {
    if (status().isPaused || board_->finished() || sender->getTag() != kTagPause) return;
    runCommand(GameCommand::Pause);
}

void _1010::displayPauseMenu() {
    if (!acceptsPlayInput() || panel() != Panel::None) return;
    touchId_ = -1;  // a finger still down is not followed any more
    // The piece goes back before the hold, so none hangs in the air under the panel.
    releaseHand();
    holdClear(true);
    showPauseMenu(kTagResume, kTagNewGame, kTagQuit);
}

void _1010::doResume() {
    if (leaving() || panel() != Panel::Pause) return;
    playSound(kClickSound);
    closePanel();
    holdClear(false);
}

// New game from the pause panel, retry from the result: the same screen starts over.
void _1010::doRestart() {
    if (leaving()) return;
    playSound(kClickSound);
    closePanel();
    // The pause also held this layer's own actions. Without the release the new game's clear wait
    // would never run out. It comes before newGame(), while the board can still list the cells
    // that were held.
    holdClear(false);
    stopActionByTag(kClearActionTag);
    stopActionByTag(kResultActionTag);
    touchId_ = -1;
    keysHand_ = false;
    hideOutline();
    removeAllPieces();
    playGame();
}

void _1010::doQuit() {
    if (leaving()) return;
    playSound(kClickSound);
    if (panel() == Panel::Pause) {
        // Quit from the pause panel: the game ends through the banner and the result.
        closePanel();
        holdClear(false);
        // The game ends now, so the clear's callback must not reach the board afterwards.
        stopActionByTag(kClearActionTag);
        board_->quit();
        handleEvents();
        return;
    }
    // Any other quit leaves the screen, so the sprites are removed before the scene change.
    removeAllPieces();
    for (auto& [id, cell] : gridCells_) cell->removeFromParent(true);
    gridCells_.clear();
    leaveTo([] { return GameList::returnScene("1010"); });
}

// ------------------------------------------------------------------ end of a game

void _1010::displayGameOver() {
    keysHand_ = false;
    hideOutline();
    touchId_ = -1;
    if (auto* failed = engine::Sprite::create(image("game_failed.png"))) {
        // Just above the window's top edge, in design units.
        const float top = 480.f + static_cast<float>(screenHeight) / scale / 2;
        // Half the picture's height puts its lower edge on the window's top: with top at 960 and a
        // height of 100, its centre starts at 1010.
        failed->setPosition(320, top + failed->getContentSize().height / 2);
        failed->setOpacity(0);
        designRoot->addChild(failed, kBannerZ);
        // Fade and pause (0.2 + 0.8) run beside the 1.0 s fall, then 0.3 s of rest and 0.2 s of
        // fading: 1.5 s in all, the same as kResultDelay, so the result appears as the banner
        // goes.
        failed->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.8f)),
                engine::EaseBounceOut::create(engine::MoveTo::create(1.0f, {320, 480}))),
            engine::DelayTime::create(0.3f), engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
    }
    // Separate from the banner's own actions, so the result comes even if the banner picture could
    // not be created.
    engine::Action* wait = engine::Sequence::create(engine::DelayTime::create(kResultDelay),
                                                    engine::CallFunc::create(this, &_1010::displayResult));
    wait->setTag(kResultActionTag);
    runAction(wait);
}

void _1010::displayResult() {
    // The state may have changed during the wait; the result is shown only for a finished game
    // with no panel open.
    if (leaving() || panel() != Panel::None || !board_->finished()) return;
    ++resultsShown_;
    const int score = board_->score();
    KaLib* lib = KaLib::getInstance();
    // Decided before bestScore_ is overwritten below. Equalling the old best does not count.
    const bool newBest = score > bestScore_;
    if (newBest) {
        bestScore_ = score;
        engine::Settings::instance().setInt(kBestScoreKey, score);
        // Written out at once, so the new best does not depend on a later save.
        engine::Settings::instance().flush();
        lib->KaProc(KaLib::kReportScore, kTag,
                    KaLib::scoreArgument(AppSettings::get().leaderboardL13, score));
    }
    showPanel(Panel::Result, art("1010/result_bg.png"),
              {
                  {"game_result_ranking.png", "game_result_ranking_on.png", 320, kResultPanelBottom + 250,
                   kTagRanking, [this] { displayLeaderboard(); }},
                  {"game_result_retry.png", "game_result_retry_on.png", 320, kResultPanelBottom + 175,
                   kTagNewGame, commandAction(GameCommand::Retry)},
                  {"game_pause_quit.png", "game_pause_quit_on.png", 320, kResultPanelBottom + 100,
                   kTagResultQuit, commandAction(GameCommand::Back)},
              });
    // bestScore_ is already updated, so after a new best both lines show the same number. The
    // heights are measured from the panel's bottom: 150 + 507 = 657 and 150 + 355 = 505.
    for (const auto& [value, y] : {std::pair{score, 507.f}, {bestScore_, 355.f}}) {
        KaLabelTTF* label = KaLabelTTF::create(std::to_string(value), kFont, kFontSize);
        label->setFontFillColor(kNumberColour);
        label->setPosition(320, kResultPanelBottom + y);
        overlay()->addChild(label, kPanelButtonZ);
    }
    // Between the score and the best: the score just made is the best now.
    if (newBest) showNewBest(320, kResultPanelBottom + 446);
    lib->KaProc(KaLib::kShowInterstitial, kTag, "");
}

void _1010::displayLeaderboard() {
    playSound(kClickSound);
    KaLib::getInstance()->KaProc(KaLib::kShowLeaderboard, kTag, AppSettings::get().leaderboardL13);
}
