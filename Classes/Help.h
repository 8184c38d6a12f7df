#pragma once
// The help screen (tag 9995, shared with the Action stage select): one localized help picture
// and a home button back to the menu. Return, space, Escape (or the controller's A and B) go home
// too.
#include "Common.h"
#include "GameStatus.h"
#include "KeyFocus.h"

class Help : public CommonScreen<Help, kSceneHelp> {
public:
    static constexpr int kHomeTag = 100;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void callbackClick(engine::Ref* sender);
    KeyFocus& focus() { return focus_; }

private:
    KeyFocus focus_;
};
