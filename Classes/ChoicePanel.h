#pragma once
// A question in the game's own look: a message and up to four choices (the rating prompt, the
// quit question). A choice closes the panel and then runs its action; Escape (or the
// controller's B) is the choice given as `backChoice`.
#include "ModalPanel.h"

class ChoicePanel : public ModalPanel {
public:
    struct Choice {
        std::string caption;
        std::function<void()> action;
        bool primary = false;  // drawn in the green of the main choice
    };
    static constexpr int kFirstButtonTag = 1;  // choice i has tag 1 + i

    // Builds the panel and adds it to `screen`. Null when the screen is null or already shows a
    // panel (a second question never covers the first).
    static ChoicePanel* show(Common* screen, const std::string& message, std::vector<Choice> choices,
                             int backChoice);

    // Closes the panel and runs choice `index` (ignored once the panel is closed).
    void choose(int index);
    const std::string& message() const { return message_; }

private:
    bool build(Common* screen, const std::string& message, std::vector<Choice> choices, int backChoice);

    std::vector<Choice> choices_;
    std::string message_;
};
