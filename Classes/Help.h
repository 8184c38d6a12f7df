#pragma once
// The help screen (tag 9995, shared with the Action stage select): one localized help picture
// and a home button back to the menu.
#include "Common.h"
#include "GameStatus.h"

class Help : public CommonScreen<Help, kSceneHelp> {
public:
    static constexpr int kHomeTag = 100;

    bool init() override;
    void callbackClick(engine::Ref* sender);
};
