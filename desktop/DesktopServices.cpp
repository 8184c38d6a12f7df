#include "DesktopServices.h"

#include <SDL.h>

#include "engine/Log.h"

namespace desktop {

// The dialog takes the focus from the game window and gives it back: that is not a trip to the
// background, so those focus changes are dropped (other window events stay queued, in order).
void DesktopServices::dropDialogFocusEvents() {
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            continue;
        kept.push_back(e);
    }
    for (auto& k : kept) SDL_PushEvent(&k);
}

std::string DesktopServices::option(const std::string& name) const {
    return name == AppSettings::kPromotionServerOption ? promotionUrl_ : std::string();
}

int DesktopServices::showChoiceDialog(const std::string& title, const std::string& message,
                                      const std::vector<std::string>& buttons) {
    if (isHeadless() || buttons.empty()) return -1;
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = static_cast<int>(i);
        b.text = buttons[i].c_str();
        if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        data.push_back(b);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int chosen = -1;
    const bool shown = SDL_ShowMessageBox(&box, &chosen) == 0;
    if (!shown) engine::logError("dialog: %s", SDL_GetError());
    dropDialogFocusEvents();
    return shown ? chosen : -1;
}

}  // namespace desktop
