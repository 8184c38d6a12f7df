#pragma once
// A failing disk for one file, through the file layer's seam: the first `failures` opens or reads
// of `path` fail with `error` (every one with kAlways), as an I/O error or a full file table
// would. Reads of other files and every write go on as usual. Removed when it goes out of scope.
#include <engine/FileUtils.h>

#include <climits>
#include <memory>
#include <string>

class FailingReads {
public:
    static constexpr int kAlways = INT_MAX;

    FailingReads(std::string path, int error, int failures = kAlways)
        : state_(std::make_shared<State>(State{std::move(path), error, failures, 0})) {
        engine::FileUtils::instance().setFault(
            [state = state_](const std::string& path, engine::FileUtils::Failure what) {
                if (what != engine::FileUtils::Failure::Read || path != state->path ||
                    state->failed >= state->failures)
                    return 0;
                ++state->failed;
                return state->error;
            });
    }
    ~FailingReads() { stop(); }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    // How many opens and reads failed so far.
    int failed() const { return state_->failed; }
    // The disk works again.
    void stop() { engine::FileUtils::instance().setFault({}); }

private:
    struct State {
        std::string path;
        int error;
        int failures;
        int failed;
    };
    std::shared_ptr<State> state_;
};
