#pragma once
// The help screen (tag 9995, shared with the Action stage select), three pages turned by the
// arrows at the bottom, the Left and Right keys past the last button that way, Page Up and Page
// Down (the controller's shoulder buttons):
//   1. the localized help picture: how each game plays, by touch;
//   2. the keys and controller buttons in force (GameBindings, as the controls page set them),
//      every game's commands under its name;
//   3. the brick breaker's items, each picture with what catching it does.
// A home button goes back to the menu; Escape (or the controller's B) too.
#include "Common.h"
#include "GameStatus.h"
#include "KeyFocus.h"

#include <engine/DelegateRegistration.h>
#include <engine/Keyboard.h>
#include <engine/Ref.h>
#include <engine/TextLabel.h>

#include <optional>
#include <string>
#include <vector>

class Help : public CommonScreen<Help, kSceneHelp>, public engine::KeyDelegate {
public:
    static constexpr int kHomeTag = 100;
    static constexpr int kPreviousTag = 101;
    static constexpr int kNextTag = 102;
    static constexpr int kPageCount = 3;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void callbackClick(engine::Ref* sender);
    bool onKeyDown(const std::string& name) override;

    // Shows page `page` (0 to 2; others are refused).
    void showPage(int page);
    int page() const { return page_; }
    engine::Node* pageNode(int page) const;
    // The texts written on page 2, row by row ("ROTATE|UP|A"), for the tests.
    const std::vector<std::string>& keyRows() const { return keyRows_; }
    KeyFocus& focus() { return focus_; }

private:
    void buildPicturePage();
    void buildKeysPage();
    void buildItemsPage();
    engine::Node* addPage(const char* background);
    engine::TextLabel* text(const std::string& s, float size, float width, engine::TextHAlign align,
                            const engine::Color3B& colour, float height = 0);

    KeyFocus focus_;
    std::optional<engine::KeyRegistration> keyRegistration_;  // while on stage
    std::vector<engine::RefPtr<engine::Node>> pages_;
    engine::RefPtr<engine::TextLabel> pageLabel_;
    std::vector<std::string> keyRows_;
    int page_ = 0;
};
