#include "Help.h"

#include "GameList.h"
#include "KALocalizedString.h"
#include "KaButton.h"

bool Help::init() {
    if (!Common::init()) return false;
    GameStatus::getInstance()->currentScene = kSceneHelp;

    if (engine::Sprite* picture =
            engine::Sprite::create(addImageSuffix(KALocalizedString("help.jpg", nullptr)))) {
        picture->setPosition(320, 480);
        designRoot->addChild(picture, 0);
    }
    if (KaButton* home =
            KaButton::create(this, addImageSuffix("help_bt_home.png"), addImageSuffix("help_bt_home_on.png"),
                             &Help::callbackClick, KaButton::kTypeImage, false, nullptr)) {
        home->setTag(kHomeTag);
        home->setAnchorPoint(engine::Vec2(1, 1));
        home->setPosition(float(designWidth), float(designHeight));
        designRoot->addChild(home, 1);
        focus_.add(home);
        focus_.setBack([this, home] { callbackClick(home); });
    }
    focus_.attach(designRoot, 10);
    setLocalBanner(this, &Common::moveToLink);
    return true;
}

void Help::onEnter() {
    Common::onEnter();
    focus_.activate();
}

void Help::onExit() {
    focus_.deactivate();
    Common::onExit();
}

void Help::callbackClick(engine::Ref* sender) {
    playSound(kClickSound);
    replaceSlideScene(sender, GameList::returnScene("help"));
}
