/*
 * Runs the start screen as a chain of callbacks: the logo's action sequence ends in
 * spriteMoveFinished, which either leaves for the menu or starts a request that checkResponse
 * polls for. The answer goes to callbackNetwork, which fills the promotion record shared through
 * GameStatus; checkDownload and checkThread then wait for the banner. The branches meet in
 * moveToMainScene, where left_ lets just the first call through. Both polls measure against one
 * deadline, set when the request starts.
 */
#include "Intro.h"

#include "AppSettings.h"
#include "GameList.h"
#include "KaLib.h"
#include "PromotionFetch.h"

#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/Animation.h>
#include <engine/Audio.h>
#include <engine/FileUtils.h>
#include <engine/ImageDecoder.h>
#include <engine/Log.h>
#include <engine/Settings.h>
#include <engine/SpriteBatchNode.h>
#include <engine/SpriteFrame.h>
#include <engine/Texture.h>

#include <vector>

namespace {

constexpr const char* kMusic[] = {"Sound/gamebgm.mp3", "Sound/mainbgm.mp3"};
constexpr const char* kEffects[] = {
    "Sound/comboclear.wav", "Sound/failed.wav",  "Sound/fall.wav",      "Sound/levelup.wav", "Sound/move.wav",
    "Sound/move_01.wav",    "Sound/readygo.wav", "Sound/rotate_01.wav", "Sound/upblock.wav",
};

}  // namespace

bool Intro::init() {
    if (!Common::init()) return false;
    status_ = GameStatus::getInstance();
    buildLogo();
    status_->crossBannerShown = false;
    return true;
}

void Intro::buildLogo() {
    const engine::Vec2 centre(320, 480);
    if (engine::Sprite* bg = engine::Sprite::create(addImageSuffix("bg.jpg", "CI/"))) {
        bg->setPosition(centre);
        designRoot->addChild(bg, 0);
    }
    if (engine::Sprite* title = engine::Sprite::create(addImageSuffix("title.png", "CI/"))) {
        // A sprite is placed by its centre, so half the height keeps the gap to the middle line at
        // 20 for any image size: a title 100 high sits at y = 410. The logo mirrors this above the
        // line.
        title->setPosition(320, 480 - title->getContentSize().height / 2 - 20);
        designRoot->addChild(title, 1, kTitleTag);
    }

    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(addImageSuffix("ani_ci.png", "CI/"), 29);
    if (!batch) {
        // Without the logo art the intro still has to move on.
        preLoadSound();
        // Queued as an action, not called directly, because init is still running here and the
        // scene change has to wait until the layer is up. The promotion step still runs this way.
        runAction(engine::CallFunc::create(this, &Intro::spriteMoveFinished));
        return;
    }
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 0; i < kFrameCount; ++i) {
        // The sheet is cut row by row, five frames to a row: i = 7 is column 2 of row 1, so its
        // rectangle starts at (548, 276).
        const engine::Rect rect(kFrameWidth * (i % kFramesPerRow), kFrameHeight * (i / kFramesPerRow),
                                kFrameWidth, kFrameHeight);
        frames.push_back(engine::SpriteFrame::create(batch->getTexture(), rect));
    }
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrame(frames.front());
    const engine::Vec2 logoCentre(320, 480 + logo->getContentSize().height / 2 + 20);
    logo->setPosition(logoCentre);
    batch->addChild(logo, 1, kLogoTag);
    designRoot->addChild(batch, 1);
    if (engine::Sprite* lantern = engine::Sprite::create(addImageSuffix("lantern_bg.png", "CI/"))) {
        lantern->setPosition(logoCentre);
        designRoot->addChild(lantern, 0);
    }

    engine::Animation* animation = engine::Animation::create(frames, kFrameDelay);
    // Keeps the last frame showing when the animation ends, so the logo does not jump back to its
    // first frame while the promotion step waits.
    animation->setRestoreOriginalFrame(false);
    // Spawn lasts as long as its longest part, 10 frames * 0.06 s * 3 repeats, so the preload runs
    // at the start of the logo and spriteMoveFinished follows when the animation is over.
    logo->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Repeat::create(engine::Animate::create(animation), kLogoRepeats),
                              engine::CallFunc::create(this, &Intro::preLoadSound)),
        engine::CallFunc::create(this, &Intro::spriteMoveFinished)));
}

void Intro::onEnter() {
    Common::onEnter();
    status_->currentScene = kSceneIntro;
}

void Intro::cleanup() {
    unschedule(&Intro::checkResponse);
    unschedule(&Intro::checkThread);
    request_.reset();  // breaks the request → layer reference
    Common::cleanup();
}

const char* Intro::languageCode(engine::Language language) {
    switch (language) {
        case engine::Language::Chinese: return "zh";
        case engine::Language::Korean: return "ko";
        case engine::Language::Japanese: return "ja";
        case engine::Language::Arabic: return "ar";
        default: return "en";
    }
}

// Goes from the cheap test to the costly one: header, size limits, then a decoding test. It is
// static and uses no layer state, so the download thread can call it even after the layer has
// gone.
bool Intro::isBannerImage(const std::string& bytes, std::string* why) {
    const engine::ImageDecoder* decoder = engine::imageDecoder();
    engine::ImageHeader header;
    if (!decoder || !decoder->readHeader(bytes.data(), bytes.size(), header, why)) return false;
    if (!engine::imageSizeWithin(header.width, header.height, kMaxBannerWidth, kMaxBannerHeight,
                                 std::int64_t(kMaxBannerWidth) * kMaxBannerHeight, why))
        return false;
    return engine::Texture::canDecode(bytes.data(), bytes.size(), why);
}

void Intro::preLoadSound() {
    engine::Audio& audio = engine::Audio::instance();
    for (const char* music : kMusic) audio.preloadBackgroundMusic(music);
    for (const char* effect : kEffects) audio.preloadEffect(effect);
}

void Intro::spriteMoveFinished() {
    // Set before the checks below, so the default link is in place on each way out, offline
    // included.
    status_->bannerLinkUrl = AppSettings::get().defaultStorePage;
    if (!KaLib::getInstance()->getNetworkState()) {
        moveToMainScene();
        return;
    }
    const std::string server = AppSettings::get().promotionServer();
    if (server.empty()) {
        engine::logInfo("no promotion server configured: skipping the cross-promotion");
        moveToMainScene();
        return;
    }
    const std::string url =
        PromotionFetch::requestAddress(server, languageCode(engine::Application::getCurrentLanguage()));
    // This object is not sent from here. It carries the callback and its target until an answer is
    // in, while PromotionFetch does the transfer from the same address.
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setMethod(engine::HttpRequest::Method::Get);
    request->setResponseCallback(this, &Intro::callbackNetwork);
    request_ = request;
    // Engine time is in milliseconds, so this is now + 4000. It is not renewed for the download:
    // an answer after 1.5 s leaves 2.5 s for the banner.
    promotionDeadlineMs_ = getCurrentTime() + kPromotionSeconds * 1000;
    schedule(&Intro::checkResponse);
    PromotionFetch::startRequest(url);
}

bool Intro::promotionTimedOut(const char* waitingFor) const {
    if (getCurrentTime() < promotionDeadlineMs_) return false;
    engine::logInfo("cross-promotion: no %s within %g s, on to the menu", waitingFor, kPromotionSeconds);
    return true;
}

void Intro::checkResponse(float) {
    PromotionFetch::Result result;
    // The answer is looked for before the clock, so one that is ready in this frame is still used
    // even if the deadline has just passed.
    if (!PromotionFetch::takeResponse(result)) {
        if (promotionTimedOut("answer")) {
            unschedule(&Intro::checkResponse);
            request_.reset();
            moveToMainScene();
        }
        return;
    }
    unschedule(&Intro::checkResponse);
    // The response container is made here, on the GL thread: the worker never touches engine objects.
    engine::RefPtr<engine::HttpRequest> request = std::move(request_);
    // The move above empties request_, so the layer lets go of the request and the local reference
    // keeps it alive until its callback returns.
    if (!request || !request->hasCallback() || !request->getTarget()) {
        moveToMainScene();
        return;
    }
    engine::HttpResponse* response = engine::HttpResponse::create(request.get());
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.status);
    response->responseData().assign(result.body.begin(), result.body.end());
    response->responseHeader().assign(result.headers.begin(), result.headers.end());
    response->setErrorBuffer(result.error);
    request->invokeCallback(response);
}

void Intro::callbackNetwork(engine::Ref*, engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::logInfo("promotion request failed (status %ld)", response ? response->getResponseCode() : 0L);
        moveToMainScene();
        return;
    }
    const std::vector<char>& data = response->getResponseData();
    const auto answer = PromotionFetch::parseAnswer(std::string(data.begin(), data.end()));
    if (!answer) {
        moveToMainScene();
        return;
    }
    // The name comes from the server: only a plain file name inside the writable directory is used.
    const std::string name = PromotionFetch::bannerFileName(answer->imageUrl);
    if (name.empty()) {
        engine::logInfo("promotion image name refused: \"%s\"", engine::printable(answer->imageUrl).c_str());
        moveToMainScene();
        return;
    }
    PromotionInfo* promotion = status_->promotion.get();
    {
        // The three fields change under one lock, so code holding the same mutex cannot see the
        // address of one answer with the path of another. The block ends before checkDownload
        // starts the worker.
        std::lock_guard<std::mutex> lock(PromotionFetch::downloadMutex());
        promotion->imageUrl = answer->imageUrl;
        promotion->imagePath = engine::FileUtils::instance().getWritablePath() + name;
        promotion->linkUrl = answer->linkUrl;
    }
    if (engine::FileUtils::instance().isFileExist(promotion->imagePath)) {
        moveToMainScene();
        return;
    }
    // Flushed before the download starts, so that if the app stops midway the stored setting
    // already says the banner is incomplete.
    engine::Settings::instance().setBool("isDownloadComplete", false);
    engine::Settings::instance().flush();
    checkDownload();
}

void Intro::checkDownload() {
    PromotionInfo* promotion = status_->promotion.get();
    if (promotion->imagePath.empty() || promotion->imageUrl.empty() ||
        engine::FileUtils::instance().isFileExist(promotion->imagePath)) {
        moveToMainScene();
        return;
    }
    // The isDownloaded flag passed to the worker below is the one checkThread polls, so both must
    // keep using the same promotion record.
    schedule(&Intro::checkThread, kDownloadPollSeconds);
    PromotionFetch::startDownload(promotion->imageUrl, promotion->imagePath, promotion->isDownloaded,
                                  &Intro::isBannerImage);
}

void Intro::checkThread(float) {
    // While the banner is neither finished nor out of time the timer stays scheduled; both other
    // cases fall through to the same exit.
    if (!PromotionFetch::downloadFinished(status_->promotion->isDownloaded)) {
        if (!promotionTimedOut("banner")) return;
        PromotionFetch::abandonDownload();  // nothing lands once the menu has been shown
    }
    unschedule(&Intro::checkThread);
    moveToMainScene();
}

void Intro::moveToMainScene() {
    if (left_) return;
    // Set before the fade is requested, so a late callback during the fade cannot replace the
    // scene a second time.
    left_ = true;
    replaceFadeScene(this, GameList::returnScene("intro"));
}
