// Draws every wall of the game as the game draws it (the play field, the bricks at their places,
// the paddle and the ball ready on it) with the engine's software renderer and the shipped art,
// ten stages to a row with their numbers, and writes the sheet as a PNG. --stages draws only
// some of them (a closer look at a few walls, at a larger scale).
//
//   brick-wallsheet --assets build/assets --out tools/brickwalls/walls.png [--scale 0.25] [--stages A-B]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BrickField.h"
#include "BrickStage.h"
#include "Common.h"
#include "Screenshot.h"
#include "engine/Engine.h"
#include "engine/TextLabel.h"
#include "engine/sdl/Backends.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

constexpr int kPerRow = 10;
// Height in pixels of the number strip above each field; --scale does not affect it.
constexpr float kLabelBand = 34;

// One stage's field with its wall, in box coordinates (origin bottom-left).
Node* drawField(int stage) {
    Sprite* box = Sprite::create(Common::addImageSuffix("game_bg_bric_box.png"));
    if (!box) return nullptr;
    // Scaling and placing then work from the bottom-left corner, which main relies on to fit the
    // field into its cell.
    box->setAnchorPoint({0, 0});
    BrickField field(stage);
    // Must come before the paddle and ball are read below; front() needs a ball to exist.
    field.startGame();
    for (const Brick& brick : field.bricks()) {
        Sprite* s = Sprite::create(Common::addImageSuffix(brick.imageName()));
        // A missing brick image leaves a gap, while a missing box image makes the whole call
        // return null.
        if (!s) continue;
        s->setPosition(brick.position());
        box->addChild(s);
    }
    if (Sprite* bar = Sprite::create(field.paddle().imageName())) {
        bar->setPosition(field.paddle().position());
        box->addChild(bar);
    }
    if (Sprite* ball = Sprite::create(Common::addImageSuffix("game_ball_1.png"))) {
        ball->setPosition(field.balls().front().position());
        box->addChild(ball);
    }
    return box;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, out;
    float scale = 0.25f;
    int first = 1, last = BrickStage::kStageCount;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--assets")
            assets = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--scale")
            scale = std::strtof(argv[i + 1], nullptr);
        else if (a == "--stages" && std::sscanf(argv[i + 1], "%d-%d", &first, &last) == 1)
            last = first;
    }
    if (assets.empty() || out.empty() || scale <= 0 || first < 1 || last > BrickStage::kStageCount ||
        first > last) {
        std::fprintf(stderr,
                     "usage: brick-wallsheet --assets DIR --out FILE.png [--scale S] [--stages A-B]\n");
        return 2;
    }
    sdl::installBackends();
    FileUtils::instance().setAssetRoot(assets);
    const BrickSizes sizes;
    const float cellW = sizes.box.width * scale, cellH = sizes.box.height * scale + kLabelBand;
    const int rows = (last - first + kPerRow) / kPerRow;
    const int width = static_cast<int>(cellW * kPerRow), height = static_cast<int>(cellH * rows);
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(width, height, &error);
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", error.c_str());
        return 1;
    }
    Director::instance().setWindowSize(Size(width, height));
    Director::instance().setRenderer(renderer.get());

    Node* sheet = Node::create();
    sheet->retain();
    for (int stage = first; stage <= last; ++stage) {
        const int col = (stage - first) % kPerRow, row = (stage - first) / kPerRow;
        const float x = col * cellW, top = height - row * cellH;
        Node* field = drawField(stage);
        if (!field) {
            std::fprintf(stderr, "the play field image did not load from %s\n", assets.c_str());
            return 1;
        }
        field->setScale(scale);
        field->setPosition({x, top - cellH});
        sheet->addChild(field);
        TextLabel* label = TextLabel::create(std::to_string(stage), "Font/digital-7 (italic).ttf", 24);
        if (label) {
            label->setColor(Color3B(255, 211, 8));
            label->setPosition({x + cellW / 2, top - kLabelBand / 2});
            sheet->addChild(label);
        }
    }
    renderer->beginFrame(Color4B(12, 14, 30, 255));
    sheet->visit(renderer.get(), AffineTransform::identity());
    renderer->endFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer->readWindowPixels(rgba, w, h) || !desktop::writePng(out, rgba, w, h, &error)) {
        std::fprintf(stderr, "could not write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    sheet->release();
    Director::instance().setRenderer(nullptr);
    resetEngine();
    return 0;
}
