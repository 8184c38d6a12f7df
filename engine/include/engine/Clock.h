#pragma once
// The one clock. Everything in the engine (and the games) that needs wall time asks
// engine::clock(); tests install a ManualClock and move it themselves.
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the Unix epoch (what gettimeofday gives).
    virtual std::int64_t microseconds() const = 0;
    std::int64_t milliseconds() const { return microseconds() / 1000; }
    double seconds() const { return microseconds() / 1e6; }
    // For measuring intervals (the frame loop): never moves backwards, unlike the wall time,
    // which the system may set back. Any origin.
    virtual std::int64_t monotonicMicroseconds() const { return microseconds(); }
};

class WallClock final : public Clock {
public:
    std::int64_t microseconds() const override;
    std::int64_t monotonicMicroseconds() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMicroseconds = 1'700'000'000'000'000) : now_(startMicroseconds) {}
    std::int64_t microseconds() const override { return now_; }
    void setMicroseconds(std::int64_t us) { now_ = us; }
    void advanceMicroseconds(std::int64_t us) { now_ += us; }
    void advanceMilliseconds(std::int64_t ms) { now_ += ms * 1000; }
    void advanceSeconds(double s) { now_ += static_cast<std::int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }

private:
    std::int64_t now_;
};

// The current clock (a WallClock unless one was installed).
Clock& clock();
// Installs `clock` (not owned; must outlive its use). nullptr restores the wall clock.
void setClock(Clock* clock);

}  // namespace engine
