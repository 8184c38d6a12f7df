#pragma once
// The first scene (tag 9990): the makers' logo animation (1.8 s) while the common sounds preload,
// then the cross-promotion step, then a fade to the main menu.
//
// Promotion step: offline, or with no promotion server configured, the menu follows at once.
// Otherwise one worker thread asks the server for the current entry ("image address|link") and,
// when that image is not on disk yet, a second one downloads it into the writable directory
// (PromotionFetch). The layer polls them from the GL thread: the response every frame, the
// download every 0.1 s. Whatever fails (transfer, status, answer, file name, image) ends at the
// menu with the promotion record unchanged, so the menu shows no new banner. Leaving for the
// menu happens once per layer.
//
// The whole promotion step (answer and banner together) has kPromotionSeconds from the logo's
// end, by the engine clock: a slow server never holds the player on the logo longer. Past it the
// menu follows; the workers finish in the background, and a banner that arrives later is on disk
// for a later visit of the menu (its path is recorded before the download starts).
//
// The layer holds its pending request (which retains the layer as its target) until the response
// has been handled or the layer is cleaned up.
#include "Common.h"
#include "GameStatus.h"

#include <engine/Application.h>
#include <engine/Http.h>
#include <engine/Ref.h>

#include <string>

class Intro : public CommonScreen<Intro, kSceneIntro> {
public:
    static constexpr float kFrameDelay = 0.06f;
    static constexpr int kFrameCount = 10;
    static constexpr int kFramesPerRow = 5;
    static constexpr float kFrameWidth = 274, kFrameHeight = 276;
    static constexpr unsigned kLogoRepeats = 3;
    static constexpr float kDownloadPollSeconds = 0.1f;
    static constexpr double kPromotionSeconds = 4.0;
    static constexpr int kTitleTag = 1, kLogoTag = 1;

    bool init() override;
    void onEnter() override;
    void cleanup() override;

    // The language code of the promotion request: zh, ko, ja, ar, en for every other language.
    static const char* languageCode(engine::Language language);
    // The largest banner kept: the design frame (640 x 960) and a quarter more. Larger ones are
    // refused from their header, before any decoding, and not kept.
    static constexpr int kMaxBannerWidth = 800, kMaxBannerHeight = 1200;
    // Whether downloaded bytes are a banner image: within the size above, and decoding (the
    // download thread calls it). The reason in `why` when not.
    static bool isBannerImage(const std::string& bytes, std::string* why);

    // Step call-backs (public so that the actions and timers can name them).
    void preLoadSound();
    void spriteMoveFinished();
    void checkResponse(float dt);
    void callbackNetwork(engine::Ref* sender, engine::HttpResponse* response);
    void checkDownload();
    void checkThread(float dt);
    void moveToMainScene();

    // Whether the fade to the menu has been asked for (tests).
    bool hasLeft() const { return left_; }

private:
    void buildLogo();
    // True (with a log line) once the promotion step has run out of time.
    bool promotionTimedOut(const char* waitingFor) const;

    GameStatus* status_ = nullptr;
    engine::RefPtr<engine::HttpRequest> request_;
    bool left_ = false;
    double promotionDeadlineMs_ = 0;
};
