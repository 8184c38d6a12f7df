#include "DesktopServices.h"

#include <SDL.h>

#include "engine/Log.h"

namespace desktop {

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
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        engine::logError("dialog: %s", SDL_GetError());
        return -1;
    }
    return chosen;
}

}  // namespace desktop
