#pragma once
// A random draw for rule tests: answers the scripted values in order, then a fixed-seed
// sequence, so a test can dictate exactly the draws it cares about and the rest stays
// deterministic. Copies share one state; draws() counts every draw.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace harness {

class ScriptedDraw {
public:
    explicit ScriptedDraw(std::vector<std::uint32_t> script = {}, std::uint32_t seed = 7)
        : state_(std::make_shared<State>(std::move(script), seed)) {}

    std::uint32_t operator()() const {
        State& s = *state_;
        ++s.draws;
        if (s.next < s.script.size()) return s.script[s.next++];
        return s.rng();
    }
    int draws() const { return state_->draws; }
    // Appends values to answer after those not yet drawn (before the seeded tail).
    void append(const std::vector<std::uint32_t>& values) const {
        state_->script.insert(state_->script.end(), values.begin(), values.end());
    }

private:
    struct State {
        State(std::vector<std::uint32_t> sc, std::uint32_t seed) : script(std::move(sc)), rng(seed) {}
        std::vector<std::uint32_t> script;
        std::size_t next = 0;
        std::mt19937 rng;
        int draws = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace harness
