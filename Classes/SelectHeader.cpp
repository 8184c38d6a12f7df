/*
 * Builds the title and page labels of a stage select and keeps the page text current. update()
 * asks the shownPage call-back for the page and passes it to show(), which rewrites the label only
 * when the number has changed. Without a call-back the header stays on the first page.
 */
#include "SelectHeader.h"

#include "KALocalizedString.h"
#include "KaUtil.h"

#include <algorithm>

namespace {

const engine::Color3B kGold(255, 211, 8);
const engine::Color3B kWhite(232, 236, 255);
const engine::Color3B kStroke(20, 22, 48);

engine::TextLabel* label(const std::string& text, float size, const engine::Color3B& colour) {
    engine::TextLabel* l = engine::TextLabel::create(text, KALocalizedString("font_text", nullptr), size,
                                                     engine::Size(600, size * 1.4f),
                                                     engine::TextHAlign::Center, engine::TextVAlign::Center);
    if (!l) return nullptr;
    l->setFontFillColor(colour);
    l->enableStroke(kStroke, 4);
    return l;
}

}  // namespace

SelectHeader* SelectHeader::create(const char* titleKey, int pages, std::function<int()> shownPage) {
    auto* header = new SelectHeader();
    header->init();
    // At least 1, so that the upper bound pages_ - 1 in show() never falls below 0.
    header->pages_ = std::max(1, pages);
    header->shownPage_ = std::move(shownPage);
    header->title_ = label(KALocalizedString(titleKey, nullptr), 44, kGold);
    header->page_ = label("", 24, kWhite);
    if (!header->title_ || !header->page_) {
        // Gives up the reference held since new; autorelease is reached only on success.
        header->release();
        return nullptr;
    }
    header->title_->setPosition(320, kTitleY);
    header->page_->setPosition(320, kPageY);
    header->addChild(header->title_.get());
    header->addChild(header->page_.get());
    header->show(header->shownPage_ ? header->shownPage_() : 0);
    return engine::autoreleased(header);
}

void SelectHeader::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void SelectHeader::update(float) {
    if (shownPage_) show(shownPage_());
}

void SelectHeader::show(int page) {
    // With 6 pages, a page of 7 becomes 5 and reads "6 / 6". As shown_ starts at -1, the first
    // call always writes the text.
    page = std::clamp(page, 0, pages_ - 1);
    if (page == shown_) return;
    shown_ = page;
    page_->setString(KaUtil::string_format("%d / %d", page + 1, pages_));
}
