#pragma once
// Records every command the game sends to its host (on the Java or the desktop path) and every
// rating-dialog request, so that scene tests can assert on them and answer the dialog.
//
// Every harness::Harness carries one from its start (a default extension):
//   auto& bridge = BridgeRecorder::of(h);
//   EXPECT_TRUE(bridge.sent("KA_InitGameCenter", ""));
//   bridge.answerLastRating("REVIEWED");
// It can also be used on its own (one at a time); it stops recording when destroyed.
// Each harness also starts with a fresh GameStatus, an open touch gate and no pending rating
// call-backs.

#include "Harness.h"

#include <cstdint>
#include <string>
#include <vector>

class BridgeRecorder : public harness::HarnessExtension {
public:
    struct Command {
        std::string name;
        std::string argument;
        bool operator==(const Command&) const = default;
    };
    struct RateRequest {
        std::string message;
        int64_t handle;
    };

    BridgeRecorder();
    ~BridgeRecorder() override;
    BridgeRecorder(const BridgeRecorder&) = delete;
    BridgeRecorder& operator=(const BridgeRecorder&) = delete;

    // The harness' recorder.
    static BridgeRecorder& of(harness::Harness& h);

    const std::vector<Command>& commands() const { return commands_; }
    // The commands with this name, in order.
    std::vector<Command> named(const std::string& name) const;
    int count(const std::string& name, const std::string& argument) const;
    bool sent(const std::string& name, const std::string& argument) const {
        return count(name, argument) > 0;
    }

    const std::vector<RateRequest>& rateRequests() const { return rateRequests_; }
    // Answers the last rating request as the host would; false when its handle is not pending.
    bool answerLastRating(const std::string& result);

    void clear();

private:
    std::vector<Command> commands_;
    std::vector<RateRequest> rateRequests_;
};
