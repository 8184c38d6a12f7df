#pragma once
// The countdown of one Action stage, in whole timer ticks of one second.
//
// The bar's percentage is derived from the ticks that ran (100 · timeLeft / stageTime),
// so the stage ends exactly on the tick where its time runs out, whatever the stage time:
// summing a single-precision step of 100 / stageTime leaves a remainder for some stage
// times (60 s) and would run the stage one tick over. The label never shows a negative
// second.
#include <string>

class ActionStageClock {
public:
    // stageSeconds: the stage's time; a value of 0 or less counts as one second, so that
    // a broken stage file still ends on the first tick instead of never.
    explicit ActionStageClock(float stageSeconds);

    // One timer tick while the stage runs. Returns true on the tick that ends the stage.
    // Further ticks after the end change nothing.
    bool tick();

    float stageTime() const { return stageTime_; }
    float timeLeft() const { return stageTime_ - static_cast<float>(ticks_); }
    int ticks() const { return ticks_; }  // the playing time in seconds
    float percentage() const;             // 100 to 0
    bool ended() const { return percentage() <= 0.0f; }

    // "%d : %02d": whole minutes and seconds of a time in seconds, negatives shown as 0.
    static std::string format(float seconds);

private:
    float stageTime_;
    int ticks_ = 0;
};
