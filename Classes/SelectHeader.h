#pragma once
// The band above a stage select's boxes: the screen's title and the page shown ("2 / 6"), which
// follows the page as it slides in (asked every frame of `shownPage`, 0-based).
#include <engine/Node.h>
#include <engine/Ref.h>
#include <engine/TextLabel.h>

#include <functional>
#include <string>

class SelectHeader : public engine::Node {
public:
    static constexpr float kTitleY = 900, kPageY = 852;

    // `titleKey` is a localized key; null when the labels cannot be made.
    static SelectHeader* create(const char* titleKey, int pages, std::function<int()> shownPage);

    std::string title() const { return title_ ? title_->getString() : std::string(); }
    std::string pageText() const { return page_ ? page_->getString() : std::string(); }
    void update(float dt) override;
    void onEnter() override;

private:
    void show(int page);

    engine::RefPtr<engine::TextLabel> title_, page_;
    std::function<int()> shownPage_;
    int pages_ = 1;
    int shown_ = -1;
};
