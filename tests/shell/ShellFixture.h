/*
 * SetUp swaps the engine's process-wide services for ones the fixture controls, and TearDown
 * detaches them while the members they refer to still exist. In between, a test writes files under
 * `assets` or `data`, drives `clock`, and inspects `audio` and `logLines`. A derived fixture that
 * overrides SetUp or TearDown must call these versions too.
 */
#pragma once
// A fresh engine for each shell test: temporary asset and writable directories, an empty settings
// store, a manual clock, recording audio and a fresh GameStatus.

#include "GameState.h"
#include "GameStatus.h"

#include <engine/Engine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetEngine();
        // mkdtemp replaces the X's in place, so this has to be a writable array, not a pointer to
        // a literal.
        char pattern[] = "/tmp/tessel-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        assets = root + "/assets/";
        data = root + "/data/";
        std::filesystem::create_directories(assets);
        std::filesystem::create_directories(data);
        engine::FileUtils::instance().setAssetRoot(assets);
        engine::FileUtils::instance().setWritablePath(data);
        engine::Settings::instance().reset();
        engine::setClock(&clock);
        // Ownership moves to the engine; `audio` is just a view for the test to inspect.
        audio = &static_cast<engine::RecordingAudio&>(
            engine::Audio::install(std::make_unique<engine::RecordingAudio>()));
        harness::resetGameState();
        previousSink = engine::setLogSink(
            [this](engine::LogPriority priority, std::string_view tag, std::string_view message) {
                // Copied into strings because the views need not outlive the call.
                logLines.push_back({priority, std::string(tag), std::string(message)});
            });
    }

    void TearDown() override {
        // The sink captures `this` and the clock is a member, so both are detached before the
        // fixture is destroyed.
        engine::setLogSink(previousSink);
        engine::setClock(nullptr);
        engine::resetEngine();
        // With an error_code, remove_all reports a failed cleanup here instead of throwing.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // A file that can't be opened reads as "", the same as an empty one.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs Debian's Python with `script`; returns its standard output.
    static std::string python(const std::string& script, const std::string& argument) {
        // The process id keeps test processes running in parallel off each other's script.
        const std::string scriptPath = "/tmp/tessel-shell-script-" + std::to_string(getpid()) + ".py";
        writeFile(scriptPath, script);
        const std::string command = "/usr/bin/python3 " + scriptPath + " '" + argument + "'";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
            pclose(pipe);
        }
        std::remove(scriptPath.c_str());
        return out;
    }

    struct LogLine {
        engine::LogPriority priority;
        std::string tag, message;
    };
    // Needs the exact priority but only part of the message; lines logged before SetUp installed
    // the sink are not found.
    bool logged(engine::LogPriority priority, const std::string& fragment) const {
        for (const LogLine& line : logLines)
            if (line.priority == priority && line.message.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::string root, assets, data;
    engine::ManualClock clock;
    engine::RecordingAudio* audio = nullptr;
    std::vector<LogLine> logLines;
    engine::LogSink previousSink;
};
