/*
 * Applies the rules of one stage and draws nothing itself: it moves balls, bullets and items,
 * resolves their hits and keeps score and lives. What happens is queued as BrickEvents, in order,
 * until takeEvents hands them over. startGame places the paddle and first ball, a touch or launch
 * sets isStarted_, and from then on mainScheduler advances balls, then bullets, then items. A lost
 * life and a cleared stage both pass through resetStatus, which cuts the ball list to one and
 * empties the others, so code walking those lists has to stop at once. initStatus refills lives
 * and rebuilds the wall for another round.
 */
#include "BrickField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "BrickStage.h"
#include "engine/Random.h"

namespace {

constexpr float kWall = 40;       // left wall; the right one is W - 40
constexpr float kDeathLine = 42;  // a ball centre at or below it is lost
constexpr float kTopInset = 45;   // the top wall is H - 45
constexpr double kDegrees = 3.14159265358979323846 / 180;
// Seconds between two shooter volleys, measured by adding up dt.
constexpr float kVolleyEvery = 0.75f;

// Zero counts as negative; cornerResponse turns away zero velocities before it calls this.
float sign(float v) { return v > 0 ? 1.0f : -1.0f; }

// The items a broken brick may drop, and how many of each list the score allows.
constexpr int kCoins[] = {10, 11, 12, 13, 14, 15, 16};
// The order matters: a drop picks among the first n entries, so later ones need a higher score.
// Types 7, 3, 4 and 5 are there from the start, 6 joins at 750 points, 8 at 1000, 1 at 3000, 2 at
// 5000 and 9 at 10000.
constexpr int kPowerUps[] = {7, 3, 4, 5, 6, 8, 1, 2, 9};

// The largest results, 2 + 5 = 7 for coins and 4 + 5 = 9 for power-ups, equal the lengths of the
// two lists. Change a base, a bonus or a list together with the others, or the draw indexes past
// the end.
int allowedCount(std::int32_t score, int base) {
    if (score > 9999) return base + 5;
    if (score > 4999) return base + 4;
    if (score > 2999) return base + 3;
    if (score > 999) return base + 2;
    if (score > 749) return base + 1;
    return base;
}

}  // namespace

// The empty code list is what tells createBrick to build the wall from the stage number.
BrickField::BrickField(int stage, const BrickSizes& sizes, RandomDraw draw)
    : BrickField(stage, std::vector<std::string>{}, sizes, std::move(draw)) {}

BrickField::BrickField(int stage, const std::vector<std::string>& codes, const BrickSizes& sizes,
                       RandomDraw draw)
    : stage_(stage),
      codes_(codes),
      sizes_(sizes),
      draw_(std::move(draw)),
      paddle_(0, {sizes.box.width / 2, kPaddleY}, sizes),
      controlStripX_(sizes.box.width / 2) {
    // Goes through addLife so that the LifeAdded events are already queued when the screen first
    // takes them.
    for (int i = 0; i < kMaxLives; ++i) addLife();
    const float ballY = kPaddleY + paddle_.size().height / 2 + sizes_.ball.height / 2;
    // From here on the list holds at least one ball, which the many uses of balls_.front() depend
    // on.
    balls_.emplace_back(nextId_++, engine::Vec2{sizes_.box.width / 2, ballY}, sizes_);
    createBrick();
}

// Goes to the source given at construction, so a caller can fix the sequence; without one the
// engine's generator is used.
std::uint32_t BrickField::draw() { return draw_ ? draw_() : engine::random(); }

void BrickField::emit(BrickEventKind kind, int value, int id, engine::Vec2 at) {
    events_.push_back(BrickEvent{kind, value, id, at});
}

// Leaves the queue empty, so an event is delivered once.
std::vector<BrickEvent> BrickField::takeEvents() { return std::exchange(events_, {}); }

std::string BrickField::scoreText() const { return std::to_string(static_cast<int>(score_)); }

// Unbreakable bricks are not counted, so a stage clears while they still stand. A wall without a
// breakable brick clears on the first started frame.
int BrickField::bricksLeft() const {
    return static_cast<int>(std::count_if(bricks_.begin(), bricks_.end(),
                                          [](const Brick& b) { return b.isBreakable() && !b.getRemove(); }));
}

// ---------------------------------------------------------------- flow

void BrickField::createBrick() {
    bricks_ =
        codes_.empty() ? BrickStage::createBrick(stage_, sizes_) : BrickStage::createBrick(codes_, sizes_);
}

void BrickField::startGame() {
    const RandomDraw d = [this] { return draw(); };
    // The paddle is reset before the ball because the ball's height below is worked out from the
    // paddle's size.
    paddle_.reset({sizes_.box.width / 2, kPaddleY}, d);
    emit(BrickEventKind::PaddleChanged, paddle_.getBarType());
    balls_.front().reset({sizes_.box.width / 2, kPaddleY + paddle_.size().height / 2});
    setDifficulty();
}

void BrickField::setDifficulty() {
    // cornerResponse uses this as a modulus, so it must not drop to zero.
    cornerAngleRange_ = std::max(1, BrickStage::cornerAngleRange(stage_));
    balls_.front().setSpeed(BrickStage::calcBallSpeed(stage_));
}

// Prepares another round. With restart the score returns to zero and the play field is reset;
// without it the score is kept and the field stays as gameClear left it. Both ways refill the
// lives and build a fresh wall.
void BrickField::initStatus(bool restart) {
    if (restart) {
        setScore(0, true);
        resetStatus();
    }
    isCleared_ = false;
    while (lives_ < kMaxLives) addLife();
    createBrick();
}

void BrickField::addLife() {
    // The ceiling is four lives. initStatus loops until kMaxLives is reached, so a kMaxLives above
    // this ceiling would make that loop endless.
    if (lives_ > 3) return;
    ++lives_;
    emit(BrickEventKind::LifeAdded, lives_);
}

void BrickField::removeLife() {
    // At zero lives nothing changes and no event is sent, so the count cannot go negative.
    if (lives_ < 1) return;
    --lives_;
    emit(BrickEventKind::LifeRemoved, lives_);
}

// Adds value to the score, or sets the score to it when replace is true. The event carries the new
// total, not the difference.
void BrickField::setScore(std::int32_t value, bool replace) {
    score_ = replace ? value : score_ + value;
    emit(BrickEventKind::ScoreChanged, score_);
}

// Ends the play of one life. Bricks with their damage, the score and the lives are untouched, so
// the next life continues on the same wall.
void BrickField::resetStatus() {
    // Happens in about one reset out of three, and is queued ahead of the LifeOver, StageFailed or
    // StageCleared event that follows.
    if (draw() % 3 == 0) emit(BrickEventKind::TexturesUnused);
    isStarted_ = false;
    isTouchEnabled_ = false;
    controlStripX_ = sizes_.box.width / 2;
    paddle_.renderDieAction();
    while (balls_.size() >= 2) balls_.pop_back();
    // The first ball is kept though it dies: startGame resets this same object for the next life.
    balls_.front().renderDie();
    balls_.front().setCombo(0);
    items_.clear();
    bullets_.clear();
}

// The life must already be taken off by removeLife, since the count read here decides between
// another life and failure.
void BrickField::gameOver() {
    resetStatus();
    if (lives_ > 0) {
        emit(BrickEventKind::LifeOver, lives_);
    } else {
        isCleared_ = false;
        emit(BrickEventKind::StageFailed);
    }
}

void BrickField::gameClear() {
    // With play stopped mainScheduler returns at its first line, so a clear is not reported again
    // on the next frame.
    isStarted_ = false;
    isTouchActive_ = false;
    isCleared_ = true;
    resetStatus();
    emit(BrickEventKind::StageCleared);
}

// ---------------------------------------------------------------- touch

float BrickField::paddleMinX() const { return paddle_.size().width / 2 + 25; }

// The margins differ: 25 on the left, 20 on the right. In a box 640 wide, a paddle 100 wide can
// have its centre from 75 to 570.
float BrickField::paddleMaxX() const { return sizes_.box.width - paddle_.size().width / 2 - 20; }

// Returns whether the touch is taken. A touch on the box starts the clock for items and bullets at
// once, even before a ball is launched; one on the strip leaves that to the tap in touchEnded.
bool BrickField::touchBegan(engine::Vec2 point, bool onBox, bool onStrip) {
    if (!isTouchEnabled_) return false;
    if (onBox) {
        isStarted_ = true;
    } else if (!onStrip) {
        isTouchActive_ = false;
        return false;
    }
    isTouchActive_ = true;
    // Both points start equal, so a touch that never becomes a drag measures a distance of zero in
    // touchEnded.
    touchStart_ = touchAnchor_ = point;
    isDragging_ = false;
    return true;
}

void BrickField::touchMoved(engine::Vec2 point) {
    if (!isTouchEnabled_ || !isTouchActive_) return;
    // Out of range: the paddle stays where it is (no clamping); a later move may jump it.
    if (point.x < paddleMinX() || point.x > paddleMaxX()) return;
    // The move that first exceeds 20 sideways just arms the drag; the paddle follows from the next
    // move on, taking the finger's x as its centre.
    if (!isDragging_) {
        if (std::fabs(point.x - touchAnchor_.x) > 20) isDragging_ = true;
        return;
    }
    movePaddleTo(point.x);
    touchAnchor_ = point;
}

void BrickField::touchEnded() {
    if (!isTouchEnabled_) return;
    // Measured to the last drag point, not to where the finger lifts. A touch from x 300 that
    // wobbles to 315 leaves the anchor at 300, so the distance is 0 and it launches. One that goes
    // to 325 and then 330 has its anchor at 330, so the distance is 30 and it does not.
    const engine::Vec2 d = touchAnchor_ - touchStart_;
    // A tap launches wherever the touch began (the box or the strip), and a launch starts play.
    if (std::hypot(d.x, d.y) < 5) {
        isStarted_ = true;
        launchResting();
    }
    isDragging_ = false;
    isTouchActive_ = false;
}

engine::Vec2 BrickField::restingBallPoint(const Ball& ball) const {
    return {ball.position().x, paddle_.position().y + paddle_.size().height / 2 + ball.size().height / 2};
}

// Moves the paddle, the control strip and the balls resting on it together.
void BrickField::movePaddleTo(float x) {
    x = std::clamp(x, paddleMinX(), paddleMaxX());
    for (Ball& ball : balls_) {
        if (!ball.getIsAlive() || ball.isLaunch()) continue;
        const engine::Vec2 rest = restingBallPoint(ball);
        // Keeps the ball's offset on the paddle: with the paddle going from 300 to 340, a ball at
        // 310 goes to 350. This needs the old paddle position, so the balls move before the paddle
        // does.
        ball.setPosition({x + (ball.position().x - paddle_.position().x), rest.y});
    }
    paddle_.setPosition({x, paddle_.position().y});
    controlStripX_ = x;
}

void BrickField::tapLaunch() {
    if (!isTouchEnabled_) return;
    isStarted_ = true;
    launchResting();
}

void BrickField::launchResting() {
    const RandomDraw d = [this] { return draw(); };
    for (Ball& ball : balls_) {
        if (!ball.getIsAlive() || ball.isLaunch()) continue;
        ball.setLaunchBall(d);
        emit(BrickEventKind::BallLaunched, 0, ball.id());
        // Releases are counted per ball, not per tap. If one ball of several ends the magnet, the
        // rest still launch in this loop but are no longer counted.
        if (paddle_.getBarType() != GameBar::kMagnetic) continue;
        // n releases left give n + 1 launches: the one that finds none left ends the magnet.
        if (paddle_.getMagneticLife() < 1) {
            paddle_.changeBarType(0, d);
            emit(BrickEventKind::PaddleChanged, 0);
        } else {
            paddle_.reduceMagneticLife();
        }
    }
}

// ---------------------------------------------------------------- the frame

void BrickField::mainScheduler(float dt) {
    // Until play starts the whole frame stands still, items and bullets included.
    if (!isStarted_) return;
    // Lost balls are only flagged during the walk and taken out of the list after it.
    bool anyLost = false;
    for (std::size_t i = 0; i < balls_.size(); ++i) {
        Ball& ball = balls_[i];
        if (!ball.isLaunch() || !ball.getIsAlive()) continue;
        bool lost = false;
        // False means the life or the stage has ended and resetStatus has shortened the list, so
        // neither the reference nor the walk may be used further.
        if (!stepBall(ball, lost)) return;
        anyLost = anyLost || lost;
    }
    if (anyLost) {
        // The first ball is left out here and handled below, so the list cannot become empty.
        // stepBall flags a ball as lost only while another is alive.
        balls_.erase(
            std::remove_if(balls_.begin() + 1, balls_.end(), [](const Ball& b) { return !b.getIsAlive(); }),
            balls_.end());
        // The first ball was lost beside others: the next one becomes the first.
        if (!balls_.front().getIsAlive() && balls_.size() > 1) balls_.erase(balls_.begin());
    }

    if (paddle_.getBarType() == GameBar::kShooter) {
        // A timer of zero fires at once when the shooter is new. With frames of 0.25 s the volleys
        // fall on frames 1, 4 and 7, since the timer reaches 0.75 after three frames.
        if (bulletTimer_ == 0 || bulletTimer_ >= kVolleyEvery) {
            bulletTimer_ = 0;
            createBullet();
        }
        bulletTimer_ += dt;
    }
    if (!bullets_.empty()) bulletStep();
    // Bullets may break the last brick while no ball flies (one resting on a magnetic paddle).
    if (bricksLeft() == 0) {
        gameClear();
        return;
    }
    checkItemCollision();
    if (!isStarted_) return;  // a die item ended the life
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [](const Item& item) { return item.getIsRemove(); }),
        items_.end());
}

// Advances one ball by one frame and returns false when that ended the life or the stage. The
// distance is velocity times the ball's speed per call, not scaled by dt.
bool BrickField::stepBall(Ball& ball, bool& lost) {
    const float w = sizes_.box.width, h = sizes_.box.height;
    const engine::Vec2 p0 = ball.position();
    const float k = ball.getSpeed();
    ball.countFlightFrame();

    // The move at the end clamps the ball exactly onto the wall line, so the comparison has to
    // include equality. In a box 640 wide, a ball at 45 moving by -8 stops at 40, turns on the
    // next frame and goes to 48.
    if (p0.x <= kWall || p0.x >= w - kWall) {
        ball.setVX(-ball.getVX());
        bendIfLooping(ball);
        emit(BrickEventKind::WallBounce, 0, ball.id());
    }
    if (p0.y <= kDeathLine) {
        emit(BrickEventKind::BallLost, 0, ball.id());
        // This ball is still alive and is counted too, so two or more means another one remains.
        // Balls resting on the paddle count as well.
        const auto inPlay =
            std::count_if(balls_.begin(), balls_.end(), [](const Ball& b) { return b.getIsAlive(); });
        if (inPlay >= 2) {
            ball.renderDie();
            lost = true;
            return true;
        }
        removeLife();
        gameOver();
        return false;
    }
    if (p0.y >= h - kTopInset) {
        ball.setVY(-ball.getVY());
        bendIfLooping(ball);
        emit(BrickEventKind::WallBounce, 0, ball.id());
    }

    const GameBar& bar = paddle_;
    // Tests descending balls only, so one just sent upwards is not caught again while it is still
    // near the paddle.
    if (ball.isLaunch() && ball.getVY() < 0 &&
        ball.position().y <= bar.position().y + bar.size().height / 2 + ball.size().height)
        paddleResponse(ball);

    // One ball can hit several bricks in a frame; later bricks are tested with the position and
    // velocity the earlier hits left.
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
        if (bricks_[i].getRemove()) continue;
        const int code =
            bricks_[i].isCollision(ball.position(), ball.size(), {ball.getVX(), ball.getVY()}, k);
        if (code < 1 || code > 16) continue;
        brickResponse(ball, static_cast<int>(i));
    }

    if (bricksLeft() == 0) {
        gameClear();
        return false;
    }

    // A ball the magnetic paddle caught this frame rests where the catch put it.
    if (!ball.isLaunch()) return true;
    float stepX = ball.getVX() * k;
    // About one step in five goes 1.3 times as far sideways, which breaks up repeating paths. The
    // velocity itself does not change.
    if (draw() % 5 == 0) stepX *= 1.3f;
    // Starts from p0, so the positions set by brick hits serve just the tests within this frame;
    // what carries over is the new velocity.
    ball.setPosition({std::clamp(p0.x + stepX, kWall, w - kWall),
                      std::clamp(p0.y + ball.getVY() * k, kDeathLine, h - kTopInset)});
    return true;
}

void BrickField::paddleResponse(Ball& ball) {
    const engine::Vec2 p = ball.position();
    const engine::Size s = ball.size();
    const float k = ball.getSpeed();
    const std::optional<float> hit = paddle_.isCollision(s, p, ball.getVX() * k);
    if (!hit) return;
    const float f = *hit;
    const engine::Vec2 b = paddle_.position();
    const engine::Size z = paddle_.size();
    ball.touched();

    if (paddle_.getBarType() == GameBar::kMagnetic) {
        emit(BrickEventKind::MagneticCatch, 0, ball.id());
        // Rest on the paddle's top, whichever part of it made the catch.
        ball.setStopBall(
            {std::clamp(p.x, b.x - z.width / 2, b.x + z.width / 2), b.y + z.height / 2 + s.height / 2});
        return;
    }
    emit(BrickEventKind::PaddleBounce, 0, ball.id());
    float vx = ball.getVX(), vy = ball.getVY();
    const float speed = sizes_.baseSpeed();
    // Absolute values keep the angle between 0 and 90 degrees above the horizontal, whatever the
    // ball's direction.
    const double theta = std::atan2(std::fabs(vy), std::fabs(vx)) / kDegrees;
    if (std::fabs(f) <= 0.2f) {
        vy = std::fabs(vy);
    } else if (std::fabs(f) < 1) {
        // The hit offset scales the angle, which is then held between 15 and 80 degrees so the
        // ball goes neither nearly flat nor straight up. At 45 degrees an offset of 0.5 gives
        // 67.5, -0.5 gives 22.5, 0.9 gives 85.5 cut to 80, and -0.8 gives 9 raised to 15.
        double phi = theta + theta * f;
        if (std::fabs(phi) < 15) phi = phi < 0 ? -15 : 15;
        if (std::fabs(phi) > 80) phi = phi < 0 ? -80 : 80;
        vx = static_cast<float>(speed * std::cos(phi * kDegrees) * (vx > 0 ? 1 : -1));
        vy = static_cast<float>(std::fabs(speed * std::sin(phi * kDegrees)));
    } else {
        // At the paddle's ends the sign of the offset alone picks the side the ball leaves to,
        // whichever way it came.
        vx = std::fabs(vx) * f;
        vy = std::fabs(vy);
    }
    ball.setVX(vx);
    ball.setVY(vy);
    ball.setCombo(0);
}

void BrickField::brickResponse(Ball& ball, int index) {
    Brick& brick = bricks_[index];
    const int code =
        brick.isCollision(ball.position(), ball.size(), {ball.getVX(), ball.getVY()}, ball.getSpeed());
    // The big ball keeps its course through types up to 8 but still scores and damages them;
    // higher types turn it like a normal ball.
    const bool passesThrough = ball.getSuperBall() && brick.getType() <= 8;
    if (!passesThrough) {
        const engine::Vec2 c = brick.position(), p = ball.position();
        const engine::Size bs = brick.size(), s = ball.size();
        if (code == 1 || code == 3) {
            // Sets the direction by absolute value rather than flipping it, so a repeated contact
            // cannot turn the ball back into the brick.
            ball.setVX(code == 1 ? -std::fabs(ball.getVX()) : std::fabs(ball.getVX()));
            // Places the ball just touching the brick's side: brick centre 200 and width 60, ball
            // width 20 on the left, gives 200 - 30 - 10 = 160.
            const float x = c.x > p.x ? c.x - bs.width / 2 - s.width / 2 : c.x + bs.width / 2 + s.width / 2;
            ball.setPosition({x, p.y});
        } else if (code == 2 || code == 4) {
            ball.setVY(code == 2 ? std::fabs(ball.getVY()) : -std::fabs(ball.getVY()));
            const float y =
                c.y > p.y ? c.y - bs.height / 2 - s.height / 2 : c.y + bs.height / 2 + s.height / 2;
            ball.setPosition({p.x, y});
        } else if (!cornerResponse(ball, brick, code)) {
            // A ball moving away from the corner is no contact at all: no combo, score, event or
            // damage.
            return;
        }
    }

    ball.addCombo();
    // Hitting an unbreakable brick does not count as progress, so a ball trapped among such bricks
    // can still have its path bent.
    if (brick.isBreakable())
        ball.touched();
    else
        bendIfLooping(ball);
    // Paid on contact, even if the brick survives: a combo of 3 gives 30 points.
    if (brick.getType() <= Brick::kStrongType) setScore(ball.getCombo() * 10, false);
    emit(BrickEventKind::BrickContact, index, ball.id());
    const int damageBefore = brick.damageStage();
    // The big ball hits with 30, a normal ball with 10 and a bullet with 2.
    if (brick.remove(ball.getSuperBall() ? 30 : 10)) {
        removeBrick(index);
    } else if (brick.damageStage() != damageBefore) {
        emit(BrickEventKind::BrickDamaged, index);
    }
}

bool BrickField::cornerResponse(Ball& ball, const Brick& brick, int code) {
    // The angle from the horizontal is random, in whole degrees: a range of 20 gives 10 to 29.
    const double a =
        (10 + static_cast<int>(draw() % static_cast<std::uint32_t>(cornerAngleRange_))) * kDegrees;
    const float speed = sizes_.baseSpeed();
    const float r = static_cast<float>(speed * std::cos(a)), o = static_cast<float>(speed * std::sin(a));
    const float hx = code <= 10 ? -1.0f : 1.0f;
    // Together the signs point from the brick towards the ball's corner: codes 5 to 7 are lower
    // left, 8 to 10 upper left, 11 to 13 upper right, 14 to 16 lower right.
    const float hy = (code <= 7 || code >= 14) ? -1.0f : 1.0f;
    const float vx = ball.getVX(), vy = ball.getVY();
    if (vx == 0 || vy == 0) return false;
    // A negative product means the ball is approaching on that axis: left of the brick hx is -1,
    // so a rightward vx counts.
    const bool fromSide = vx * hx < 0, fromAbove = vy * hy < 0;
    if (!fromSide && !fromAbove) return false;

    enum { Sideways, Vertical, Both } bounce;
    if (fromSide && !fromAbove) {
        bounce = Sideways;
    } else if (fromAbove && !fromSide) {
        bounce = Vertical;
    } else {
        // Each corner has three codes in the same order. Code 12 gives (12 - 5) % 3 = 1, a
        // vertical bounce; code 5 gives 0, the pure corner.
        switch ((code - 5) % 3) {
            case 1: bounce = Vertical; break;  // within the column span
            case 2: bounce = Sideways; break;  // within the row span
            default: {
                // A pure corner: a brick in a row bounces the ball up or down, one in a column
                // sends it sideways.
                const bool across = brick.getNearBrick(hx < 0 ? 1 : 2) != -1;
                const bool along = brick.getNearBrick(hy < 0 ? 4 : 3) != -1;
                bounce = across && !along ? Vertical : along && !across ? Sideways : Both;
            }
        }
    }
    switch (bounce) {
        case Sideways:
            ball.setVX(hx * r);
            ball.setVY(sign(vy) * o);
            break;
        case Vertical:
            ball.setVX(sign(vx) * r);
            ball.setVY(hy * o);
            break;
        case Both:
            ball.setVX(hx * r);
            ball.setVY(hy * o);
            break;
    }
    return true;
}

// Called at walls and unbreakable bricks, so a path is bent at a bounce and not in mid-flight.
void BrickField::bendIfLooping(Ball& ball) {
    if (ball.framesWithoutTouch() < kLoopFrames) return;
    ball.bendPath();
    ++pathBends_;
}

void BrickField::removeBrick(int index) {
    // The brick keeps its slot in the list, so this reference and the indexes sent in events stay
    // valid.
    const Brick& brick = bricks_[index];
    emit(BrickEventKind::BrickBroken, index, 0, brick.position());
    // Clears the neighbours' links back to this brick, because cornerResponse reads them to tell
    // an exposed corner from a continuous row or column.
    for (int direction = 1; direction <= 4; ++direction) {
        const int n = brick.getNearBrick(direction);
        if (n >= 0 && n < static_cast<int>(bricks_.size()))
            bricks_[n].setNearBrick(Brick::oppositeDirection(direction), -1);
    }
    createItem(brick.position());
}

void BrickField::createItem(engine::Vec2 point) {
    // Gives 0 to 99. Up to 84 nothing drops, 86 to 94 is a coin, and 85 or 95 to 99 is a power-up.
    const int r = static_cast<int>(draw() % 9999) / 100;
    if (r <= 84) return;
    const bool coin = r >= 86 && r <= 94;
    const int n = coin ? allowedCount(score_, 2) : allowedCount(score_, 4);
    const int type = coin ? kCoins[draw() % n] : kPowerUps[draw() % n];
    // Balls, items and bullets share one counter, so an id is not reused between them.
    const int id = nextId_++;
    items_.emplace_back(id, type, point, engine::Vec2{point.x, kPaddleY}, draw());
    emit(BrickEventKind::ItemDropped, type, id, point);
}

// Unlike a real drop, this queues no ItemDropped event and draws no random number.
void BrickField::addItemForTests(int type, engine::Vec2 at) {
    items_.emplace_back(nextId_++, type, at, engine::Vec2{at.x, kPaddleY}, 0);
}

void BrickField::createBullet() {
    if (paddle_.getBarType() == GameBar::kShooter) {
        const engine::Vec2 b = paddle_.position();
        const engine::Size z = paddle_.size();
        const float y = b.y + z.height / 2 + sizes_.bullet.height / 2;
        // The two bullets start 17 inside the paddle's ends: a paddle 100 wide at 300 fires from
        // 267 and 333.
        for (float x : {b.x - z.width / 2 + 17, b.x + z.width / 2 - 17})
            bullets_.emplace_back(nextId_++, engine::Vec2{x, y}, sizes_.bullet);
    }
    emit(BrickEventKind::Volley);
}

void BrickField::bulletStep() {
    const float top = sizes_.box.height - kTopInset;
    for (Bullet& bullet : bullets_) {
        if (bullet.getIsRemove()) continue;
        // Stops at the first brick hit, so a bullet overlapping two bricks damages the one with
        // the lower index.
        for (std::size_t i = 0; i < bricks_.size() && !bullet.getIsRemove(); ++i) {
            Brick& brick = bricks_[i];
            if (brick.getRemove() || !bullet.isCollision(brick.size(), brick.position())) continue;
            if (brick.getType() <= Brick::kStrongType) setScore(2, false);
            bullet.removeBullet();
            const int damageBefore = brick.damageStage();
            if (brick.remove(2)) {
                emit(BrickEventKind::BulletBreak, static_cast<int>(i));
                removeBrick(static_cast<int>(i));
            } else if (brick.damageStage() != damageBefore) {
                emit(BrickEventKind::BrickDamaged, static_cast<int>(i));
            }
        }
        if (bullet.getIsRemove()) continue;
        if (bullet.position().y + bullet.size().height / 2 >= top) {
            bullet.removeBullet();
            continue;
        }
        // Moves after the tests, so a bullet is checked where it stands before it goes on.
        bullet.step();
    }
    bullets_.erase(
        std::remove_if(bullets_.begin(), bullets_.end(), [](const Bullet& b) { return b.getIsRemove(); }),
        bullets_.end());
}

void BrickField::checkItemCollision() {
    // Effects never add or remove items, except the die item, which ends the life (and empties
    // the list): the walk stops there.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.getIsRemove() || !item.isCollisionCheck(paddle_.size(), paddle_.position(), sizes_.item))
            continue;
        item.renderGain();
        // Queued before the effect, so the catch precedes the coin, ball or paddle events it
        // causes.
        emit(BrickEventKind::ItemCaught, item.getType(), item.id(), item.position());
        if (item.getType() == Item::kDie) {
            removeLife();
            gameOver();
            return;
        }
        applyItem(item);
    }
    for (Item& item : items_) item.step();
}

void BrickField::applyItem(const Item& item) {
    const RandomDraw d = [this] { return draw(); };
    const int type = item.getType();
    // Remembered so that a single PaddleChanged is sent at the end, and none when the type stays
    // the same.
    const int barBefore = paddle_.getBarType();
    switch (type) {
        case 1:
            if (barBefore != GameBar::kShooter) {
                // Makes the first volley fire on the next frame. Catching the item again as a
                // shooter leaves the running timer alone.
                bulletTimer_ = 0;
                paddle_.changeBarType(GameBar::kShooter, d);
            }
            break;
        case 2:
            if (barBefore != GameBar::kMagnetic) paddle_.changeBarType(GameBar::kMagnetic, d);
            break;
        case 3: paddle_.changeBarType(3, d); break;
        case 4: paddle_.changeBarType(4, d); break;
        case 5:
            if (lives_ <= 3) addLife();
            break;
        case 7: addBall(); break;
        case 8:
            addBall();
            addBall();
            break;
        case 9:
            balls_.front().setSuperBall();
            emit(BrickEventKind::SuperBall, 0, balls_.front().id());
            break;
        default:
            if (item.isCoin()) {
                emit(BrickEventKind::CoinGained, item.coinValue(), item.id(), item.position());
                setScore(item.coinValue(), false);
            }
    }
    if (paddle_.getBarType() != barBefore) emit(BrickEventKind::PaddleChanged, paddle_.getBarType());
}

// The new ball flies at once, even from a magnetic paddle. Growing the list can invalidate
// references into it, so this must not run during the ball walk in mainScheduler; items are
// handled after that walk.
void BrickField::addBall() {
    const engine::Vec2 b = paddle_.position();
    const float y = b.y + paddle_.size().height / 2 + sizes_.ball.height / 2;
    Ball ball(nextId_++, {b.x, y}, sizes_);
    ball.setSpeed(BrickStage::calcBallSpeed(stage_));
    ball.setLaunchBall([this] { return draw(); });
    balls_.push_back(ball);
    emit(BrickEventKind::BallAdded, 0, balls_.back().id());
}
