// Textures from real image files (written by Pillow), sprites, frames, caches and frame animation.
#include "../screens/TestPng.h"
#include "Harness.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// An asset tree with a 6 × 4 PNG (left half red, right half transparent blue, top row green),
// an atlas of it and a broken "image".
struct Images {
    // Declared before root because the constructor body asks it for the writable folder. As a
    // member it also lives as long as the fixture, so each test creates its Images first and
    // touches the engine afterwards.
    harness::Harness h;
    std::string root;
    // Builds the tree in dependency order: folders, then the script, then the images the script
    // writes, then the broken file and the atlas.
    Images() {
        root = h.writableDir() + "/assets";
        std::filesystem::create_directories(root + "/Images");
        std::string script = root + "/make.py";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Python opens the script. The green row is painted last and so covers both halves:
        // (4, 0) is opaque green, while (4, 1) to (4, 3) stay transparent.
        std::ofstream(script) << R"PY(
import sys
from PIL import Image
img = Image.new("RGBA", (6, 4), (255, 0, 0, 255))
for y in range(4):
    for x in range(3, 6):
        img.putpixel((x, y), (0, 0, 255, 0))
for x in range(6):
    img.putpixel((x, 0), (0, 255, 0, 255))
img.save(sys.argv[1] + "/Images/sheet.png")
img.convert("RGB").save(sys.argv[1] + "/Images/sheet.jpg", quality=95)
)PY";
        std::string cmd = "/usr/bin/python3 " + script + " " + root;
        // An EXPECT, since a fatal ASSERT cannot be used in a constructor. If the script fails,
        // the test goes on without its images and later checks fail too.
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ofstream(root + "/Images/broken.png") << "not a png at all";
        // Splits the 6 x 4 sheet into two 3 x 4 halves. "left.png" and "right.png" exist only as
        // frame names, not as files.
        std::ofstream(root + "/Images/sheet.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>left.png</key><dict><key>frame</key><string>{{0,0},{3,4}}</string></dict>
  <key>right.png</key><dict><key>frame</key><string>{{3,0},{3,4}}</string></dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";
        FileUtils::instance().setAssetRoot(root);
    }
};

TEST(Sprites, ContentSizeAndPixelsComeFromTheDecodedImage) {
    Images im;
    Sprite* s = Sprite::create("Images/sheet.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(6, 4));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Texture* t = s->getTexture();
    // Pixel rows count from the top, so y = 0 is the green row and y = 3 the bottom one.
    EXPECT_EQ(t->pixelAt(0, 0), Color4B(0, 255, 0, 255));  // top row
    EXPECT_EQ(t->pixelAt(1, 3), Color4B(255, 0, 0, 255));
    EXPECT_EQ(t->pixelAt(4, 2).a, 0);
    EXPECT_EQ(t->pixelAt(-1, 0).a, 0);  // outside: transparent
    // Columns run from 0 to 5, so x = 6 is the first one past the right edge.
    EXPECT_EQ(t->pixelAt(6, 0).a, 0);
    Sprite* jpg = Sprite::create("Images/sheet.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->getContentSize(), Size(6, 4));
    Sprite* part = Sprite::create("Images/sheet.png", Rect(3, 0, 3, 2));
    EXPECT_EQ(part->getContentSize(), Size(3, 2));
    EXPECT_EQ(part->getTexture(), t);  // shared through the cache
}

TEST(Sprites, ImagesThatDoNotLoadGiveNullAndALogLine) {
    Images im;
    // Three ways to fail: no such file, a file that is not an image, and a path that climbs out of
    // the asset root.
    for (const char* name : {"Images/missing.png", "Images/broken.png", "../escape.png"}) {
        // Emptied for each name, so a line logged for an earlier name cannot satisfy this one's
        // check.
        im.h.clearLog();
        EXPECT_EQ(Sprite::create(name), nullptr) << name;
        EXPECT_EQ(SpriteBatchNode::create(name), nullptr) << name;
        EXPECT_TRUE(im.h.logContains("E/" + logTag() + ": ")) << name;
    }
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().count(), 0u);  // failures are not cached
    auto bytes = FileUtils::instance().getFileData("Images/sheet.png");
    EXPECT_TRUE(Texture::canDecode(bytes.data(), bytes.size()));
    EXPECT_FALSE(Texture::canDecode("garbage", 7));
    // 2 x 2 pixels at four bytes each need 16 bytes; 15 is one short and gives null.
    EXPECT_EQ(Texture::createWithPixels(2, 2, std::vector<std::uint8_t>(15)), nullptr);
}

// Image bombs as assets: refused from their header by the real decoder, one log line each, and
// the ordinary images beside them still load.
TEST(Sprites, ImagesClaimingHugeSizesAreRefusedFromTheirHeader) {
    Images im;
    struct Case {
        const char* name;
        std::string bytes;
        const char* size;
    };
    // Small files whose headers claim huge pictures: 65535 x 65535 at four bytes a pixel would
    // take about 17 GB once decoded. The last column is the text the log line must contain.
    const Case cases[] = {
        {"Images/bomb1.png", testpng::claiming(65535, 65535), "65535 x 65535 pixels"},
        {"Images/bomb2.png", testpng::claiming(30000, 30000, 8, 2), "30000 x 30000 pixels"},
        {"Images/bomb3.jpg", testpng::jpegClaiming(28016, 26473), "28016 x 26473 pixels"},
    };
    for (const Case& c : cases) {
        // Binary mode keeps the bytes exact on platforms that translate line ends.
        std::ofstream(im.root + "/" + c.name, std::ios::binary) << c.bytes;
        im.h.clearLog();
        EXPECT_EQ(Sprite::create(c.name), nullptr) << c.name;
        EXPECT_EQ(im.h.logLines().size(), 1u) << c.name;
        EXPECT_TRUE(im.h.logContains(c.size)) << c.name;
    }
    EXPECT_NE(Sprite::create("Images/sheet.png"), nullptr);
    EXPECT_NE(Sprite::create("Images/sheet.jpg"), nullptr);
}

TEST(Sprites, FramesFromAnAtlasAndDisplayFrame) {
    Images im;
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Images/sheet.plist"));
    EXPECT_EQ(frames.count(), 2u);
    Sprite* s = Sprite::createWithSpriteFrameName("left.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 3, 4));
    SpriteFrame* right = frames.spriteFrameByName("right.png");
    // Swaps the rectangle on the existing sprite, from the left half at x = 0 to the right half at
    // x = 3.
    s->setDisplayFrame(right);
    EXPECT_TRUE(s->isFrameDisplayed(right));
    EXPECT_EQ(s->getTextureRect(), Rect(3, 0, 3, 4));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("Images/none.plist"));
}

TEST(Sprites, AnimateShowsEachFrameForItsDelayAndKeepsTheLast) {
    Images im;
    Texture* t = TextureCache::instance().addImage("Images/sheet.png");
    std::vector<SpriteFrame*> frames;
    // Each frame is one pixel wide at x = i, so the texture rectangle's x tells which frame is
    // showing.
    for (int i = 0; i < 6; ++i) frames.push_back(SpriteFrame::create(t, Rect(float(i), 0, 1, 1)));
    // Held by RefPtr because the steps below empty the autorelease pool, and anim is not used
    // until after them.
    RefPtr<Animation> once(Animation::create(frames, 0.05f));  // 3 ticks per frame
    RefPtr<Animation> anim(Animation::create(frames, 0.05f));
    anim->setRestoreOriginalFrame(true);
    auto* scene = Scene::create();
    Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    im.h.runScene(scene);
    s->runAction(Animate::create(once.get()));
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
        im.h.step();
        xs.push_back(s->getTextureRect().origin.x);
    }
    // Sampled after each step: frame 0 appears twice, frames 1 to 4 three times each, and frame 5
    // from the 15th sample on, staying after the animation has ended.
    EXPECT_EQ(xs, (std::vector<float>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5}));
    // Frame 2 is put up first so that the restored picture differs from the last frame, 5.
    s->setDisplayFrame(anim->getFrames()[2]);
    s->runAction(Repeat::create(Animate::create(anim.get()), 2));
    // Two runs of six frames at 0.05 s take 0.6 s, so both have ended here.
    im.h.advance(0.6);
    EXPECT_EQ(s->getTextureRect().origin.x, 2);  // restored
}

TEST(Sprites, TheTextureCachePurgesOnlyUnusedTextures) {
    Images im;
    auto& cache = TextureCache::instance();
    RefPtr<Sprite> kept(Sprite::create("Images/sheet.png"));
    cache.addImage("Images/sheet.jpg");
    // Empties the autorelease pool, which would otherwise still hold the new objects and make the
    // JPEG look used.
    im.h.step();
    EXPECT_EQ(cache.count(), 2u);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.textureForKey("Images/sheet.png"), kept->getTexture());
    // Drops the last reference to the sprite, and with it the sprite's hold on the PNG texture, so
    // the next purge can take it.
    kept.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 0u);
}

TEST(Sprites, DrawPassesTextureRectTintAndFlip) {
    Images im;
    harness::RecordingRenderer rec;
    im.h.director().setRenderer(&rec);
    auto* scene = Scene::create();
    auto* batch = SpriteBatchNode::create("Images/sheet.png");
    ASSERT_NE(batch, nullptr);
    Sprite* s = Sprite::createWithTexture(batch->getTexture(), Rect(0, 0, 3, 4));
    s->setPosition(100, 200);
    s->setColor({10, 20, 30});
    s->setOpacity(128);
    s->setFlipX(true);
    batch->addChild(s);
    scene->addChild(batch);
    im.h.runScene(scene);
    // Read without a step: running the scene has already drawn a frame.
    auto draws = rec.lastFrameDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, batch->getTexture());
    EXPECT_EQ(draws[0].rect, Rect(0, 0, 3, 4));
    // Colour and opacity reach the renderer as one value, with the opacity as its alpha.
    EXPECT_EQ(draws[0].color, Color4B(10, 20, 30, 128));
    EXPECT_TRUE(draws[0].flipX);
    // The centre equals the position because a sprite's anchor is its middle by default.
    EXPECT_EQ(draws[0].centre(), Vec2(100, 200));
    // The recorder is a local declared after the harness and dies before it, so the director must
    // drop its pointer first.
    im.h.director().setRenderer(nullptr);
}

}  // namespace

namespace {

TEST(Sprites, ALostGraphicsContextDropsEveryUploadAndTellsTheRenderer) {
    Images im;
    struct Restorable : harness::RecordingRenderer {
        int restored = 0;
        void contextRestored() override { ++restored; }
    } renderer;
    Texture* t = TextureCache::instance().addImage("Images/sheet.png");
    ASSERT_NE(t, nullptr);
    // Any shared pointer can pose as an upload; tagging it with the current revision marks it as
    // up to date.
    t->setBackendData(std::make_shared<int>(1), t->revision());
    // Set before the reload, so that there is a renderer to be told.
    im.h.director().setRenderer(&renderer);
    im.h.director().reloadGraphics();
    EXPECT_EQ(t->backendData(), nullptr);
    EXPECT_EQ(renderer.restored, 1);
    im.h.director().setRenderer(nullptr);
}

TEST(Sprites, UnusedFramesArePurgedAndFlipActionsApply) {
    Images im;
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Images/sheet.plist"));
    RefPtr<Sprite> s(Sprite::createWithSpriteFrameName("left.png"));
    // This reference is what keeps "right.png" through the purge.
    RefPtr<SpriteFrame> held(frames.spriteFrameByName("right.png"));
    im.h.step();  // the pool lets go of the new frames
    frames.removeUnusedSpriteFrames();
    EXPECT_EQ(frames.count(), 1u);  // "left.png" is only shown, not held: the sprite keeps its texture
    EXPECT_NE(frames.spriteFrameByName("right.png"), nullptr);
    auto* scene = Scene::create();
    scene->addChild(s.get());
    im.h.runScene(scene);
    s->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), ToggleVisibility::create()));
    // The three actions take no time, so a single step runs the whole sequence. The toggle hides
    // the sprite because it started visible.
    im.h.step();
    EXPECT_TRUE(s->isFlipX());
    EXPECT_TRUE(s->isFlipY());
    EXPECT_FALSE(s->isVisible());
}

}  // namespace
