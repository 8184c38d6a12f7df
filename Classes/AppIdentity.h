#pragma once
// The names and sizes the engine takes from this game: its log tag, the folder name of its
// writable directory and its design frame (the window size until the host sets the real one).
// Every host, and every test program, calls AppIdentity::apply() once at start-up, before the
// first log line or file; resetEngine() keeps what it set.

class AppIdentity {
public:
    static constexpr const char* kLogTag = "TesselFree";
    static constexpr const char* kDataFolder = "tessel";
    static constexpr float kDesignWidth = 640, kDesignHeight = 960;

    static void apply();
};
