#pragma once
// The screens this build holds, one row each: the games (games()) and the other screens
// (screens()). The desktop command line, the menu, the application shell and the phone bridge
// all read these tables, and every screen leaves through them: a screen builds the next one by
// its row's name (sceneNamed) or goes back where its row returns to (returnScene), so no screen
// includes another. The rows themselves are GameCatalog's, which every host (and test program)
// installs at start-up; adding a game is adding its row there.
//
// A row's "--start" name is `name`, or "name:N" with N in [firstStage, lastStage] when the row
// has a stage range. Names kept for games this build does not hold yet (unbuilt()) are accepted
// by the command line and refused by the host and the menu with one log line.
#include <engine/Scene.h>

#include <string>
#include <string_view>
#include <vector>

class GameList {
public:
    // A game's button on the main menu: its images (localized names, as the menu's own buttons)
    // and centre in the design frame, and its touch priority (higher takes a touch first: the
    // mode buttons overlap the Classic button).
    struct MenuLook {
        const char* normal = nullptr;
        const char* pressed = nullptr;
        float x = 0, y = 0;
        int priority = 0;
    };

    struct Row {
        const char* name;   // "--start" name without the ":N" stage
        const char* title;  // for log lines: "Classic", "the Action stage select"
        int firstStage = 0;
        int lastStage = 0;   // 0: the name takes no stage
        int sceneTag = 0;    // the layer's tag in its scene (0 for names without a screen yet)
        int menuButton = 0;  // the main menu's button for it; 0 when the menu has none
        // Builds the screen for stage N (0 without a stage), setting what the screen reads from
        // GameStatus on the way. Null for rows of unbuilt games.
        engine::Scene* (*makeScene)(int stage) = nullptr;
        // The shell opens the game's pause menu when the app goes to the background (or the
        // desktop window loses focus) during play.
        bool pausesOnBackground = false;
        // The phone host's own pause request (its activity pauses) opens the pause menu too.
        bool pausesOnHostPause = false;
        // The name of the row its screen goes back to (Escape, quit, home); null: none.
        const char* returnsTo = nullptr;
        MenuLook menu{};  // where menuButton sits, when it is not 0

        bool hasStages() const { return lastStage > 0; }
    };

    static const std::vector<Row>& games();
    static const std::vector<Row>& screens();
    static const std::vector<Row>& unbuilt();
    // The three tables from now on (GameCatalog::install). The vectors must outlive every use;
    // until a host installs them all three are empty.
    static void install(const std::vector<Row>* games, const std::vector<Row>* screens,
                        const std::vector<Row>* unbuilt);

    // The row of that "--start" name (without ":N"), in any table, or null.
    static const Row* rowNamed(std::string_view name);
    // The screen of row `name` at `stage` (0 without one). Null, with one log line, for a name no
    // row has or a row of a game this build does not hold.
    static engine::Scene* sceneNamed(std::string_view name, int stage = 0);
    // The screen the screen of row `from` goes back to; null with a log line when it has none.
    static engine::Scene* returnScene(std::string_view from);
    // The rows with a main-menu button, games first, in table order.
    static std::vector<const Row*> menuRows();

    // A parsed "--start" name: the row and the stage (0 without one); row null when unknown.
    struct Start {
        const Row* row = nullptr;
        int stage = 0;
        bool built() const { return row && row->makeScene; }
    };
    // Looks `text` up in all three tables; a row with stages wants "name:N", one without wants
    // the bare name.
    static Start parseStart(const std::string& text);
    // The row (game or screen, built or not) of a menu button, or null.
    static const Row* rowForMenuButton(int button);
    // Every start name, for usage texts: "intro, menu, ..., action:1..100, ...".
    static std::string startNames();
};
