// Particle systems: files written by Python's plistlib, emission over fixed frames, duration,
// auto-remove, the explosion preset, seeded repeatability and drawing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/ParticleSystem.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Writes a property list with Python, loads it as a particle system, adds that to a running scene
// and steps the director a fixed number of frames before looking at particle counts, child counts
// or pixels. Emission is judged by frames at 60 a second, not by the clock, so the counts are
// exact. The director and the random generator are shared by the whole process, so the fixture
// puts a fresh scene in place for each test and the repeatability test reseeds before each run.
// The system must be in the scene before stepping, because stepping is what updates it.
class Particles : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The process id and the test name keep tests that run side by side out of each other's
        // files.
        dir = fs::temp_directory_path() / ("tessel-particles-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        Director::instance().stepFrame();  // the scene becomes the running one
    }
    void TearDown() override {
        RenderFixture::TearDown();
        fs::remove_all(dir);
    }

    // Writes `python` (a dict literal) with Python's plistlib into name under the temp dir.
    std::string writePlist(const std::string& name, const std::string& python) {
        fs::path path = dir / name;
        fs::path script = dir / "write.py";
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before Python starts. The dict is pasted in as source, so it needs Python spelling
        // such as True.
        std::ofstream(script) << "import plistlib, sys\n"
                              << "with open(sys.argv[1], 'wb') as f:\n"
                              << "    plistlib.dump(" << python << ", f)\n";
        std::string cmd = "/usr/bin/python3 " + script.string() + " " + path.string();
        // ASSERT_EQ cannot be used in a function that returns a value. A failed run is recorded
        // here and the path is returned all the same, leaving the caller's own check to stop the
        // test.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return path.string();
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::instance().stepFrame();
    }

    fs::path dir;
    Scene* scene = nullptr;
};

TEST_F(Particles, EveryKeyOfAFileWrittenByPlistlibIsRead) {
    // A 4 x 4 texture beside the file.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "spark.png").c_str()), 0);
    SDL_FreeSurface(s);
    // The texture is named without a directory and must be found beside the list. Numbers are
    // written both as integers (160) and as reals (200.0), and both kinds must load into float
    // fields.
    std::string file = writePlist(
        "lineclear.plist",
        "{'texture': 'spark.png', 'totalParticles': 60, 'duration': 0.3, 'emissionRate': 200.0,"
        " 'life': 0.6, 'lifeVariance': 0.2, 'speed': 160, 'speedVariance': 60.5, 'angle': 45,"
        " 'angleVariance': 180, 'gravityX': 3, 'gravityY': -200, 'startSize': 24, 'startSizeVariance': 2,"
        " 'endSize': 4, 'endSizeVariance': 1, 'startColor': [1, 0.9, 0.4, 1], 'startColorVariance': [0.1, 0, "
        "0, 0],"
        " 'endColor': [1, 0.5, 0.1, 0], 'endColorVariance': [0, 0.2, 0, 0], 'sourcePositionVarianceX': 180,"
        " 'sourcePositionVarianceY': 4, 'autoRemove': True, 'blendAdditive': True}");
    ParticleSystem* ps = ParticleSystem::create(file);
    ASSERT_TRUE(ps);
    ASSERT_TRUE(ps->getTexture());
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(ps->getTotalParticles(), 60);
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 200);
    EXPECT_FLOAT_EQ(ps->getLife(), 0.6f);
    EXPECT_FLOAT_EQ(ps->getLifeVar(), 0.2f);
    EXPECT_FLOAT_EQ(ps->getSpeed(), 160);
    EXPECT_FLOAT_EQ(ps->getSpeedVar(), 60.5f);
    EXPECT_FLOAT_EQ(ps->getAngle(), 45);
    EXPECT_FLOAT_EQ(ps->getAngleVar(), 180);
    EXPECT_EQ(ps->getGravity(), Vec2(3, -200));
    EXPECT_FLOAT_EQ(ps->getStartSize(), 24);
    EXPECT_FLOAT_EQ(ps->getStartSizeVar(), 2);
    EXPECT_FLOAT_EQ(ps->getEndSize(), 4);
    EXPECT_FLOAT_EQ(ps->getEndSizeVar(), 1);
    // The two variances sit in different channels, red for the start and green for the end, so
    // mixing them up would fail.
    EXPECT_EQ(ps->getStartColor(), Color4F(1, 0.9f, 0.4f, 1));
    EXPECT_EQ(ps->getStartColorVar(), Color4F(0.1f, 0, 0, 0));
    EXPECT_EQ(ps->getEndColor(), Color4F(1, 0.5f, 0.1f, 0));
    EXPECT_EQ(ps->getEndColorVar(), Color4F(0, 0.2f, 0, 0));
    EXPECT_EQ(ps->getPosVar(), Vec2(180, 4));
    EXPECT_TRUE(ps->isAutoRemoveOnFinish());
    EXPECT_TRUE(ps->isBlendAdditive());
}

TEST_F(Particles, MissingKeysTakeDefaultsAndBadFilesGiveNothing) {
    ParticleSystem* ps =
        ParticleSystem::create(writePlist("empty-ish.plist", "{'life': 2, 'startColor': [1, 2]}"));
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->getTotalParticles(), 100);
    // A negative duration means the system emits until it is stopped.
    EXPECT_FLOAT_EQ(ps->getDuration(), -1);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50);           // total / life
    EXPECT_EQ(ps->getStartColor(), Color4F(1, 1, 1, 1));  // a two-element colour is refused
    EXPECT_FALSE(ps->isAutoRemoveOnFinish());
    EXPECT_EQ(ps->getTexture(), nullptr);

    EXPECT_EQ(ParticleSystem::create((dir / "absent.plist").string()), nullptr);
    // This file exists but does not parse, a different failure from the absent one above, with the
    // same null result.
    std::ofstream(dir / "junk.plist") << "not a property list";
    EXPECT_EQ(ParticleSystem::create((dir / "junk.plist").string()), nullptr);
}

TEST_F(Particles, EmissionCountsWholeFramesAndStopsAtTheDuration) {
    // The total of 100 is far above the ten particles emitted in half a second, so the cap plays
    // no part in these counts.
    ParticleSystem* ps = ParticleSystem::create(writePlist(
        "steady.plist",
        "{'totalParticles': 100, 'duration': 0.5, 'emissionRate': 20, 'life': 2, 'autoRemove': True}"));
    ASSERT_TRUE(ps);
    scene->addChild(ps);
    step(1);  // the first update runs on the frame after adding
    step(2);
    EXPECT_EQ(ps->getParticleCount(), 1);  // 20/s is one particle every third frame
    step(27);
    EXPECT_EQ(ps->getParticleCount(), 10);  // 30 frames = 0.5 s
    EXPECT_TRUE(ps->isActive() == false);
    // By now 90 frames, or 1.5 s, have passed. The oldest particle is still under its life of 2 s,
    // so a changed count could only come from further emission.
    step(60);
    EXPECT_EQ(ps->getParticleCount(), 10);  // no emission after the duration
    EXPECT_EQ(ps->getParent(), scene);
    // That makes 290 frames, about 4.8 s, well past the 2.5 s at which a particle born at the end
    // of the emission dies.
    step(200);
    EXPECT_EQ(scene->getChildrenCount(), 0u);  // all died, then it removed itself
}

TEST_F(Particles, ForeverEmittersStayAndTotalCapsTheLiving) {
    ParticleSystem* ps = ParticleSystem::create(writePlist(
        "forever.plist",
        "{'totalParticles': 8, 'duration': -1, 'emissionRate': 600, 'life': 1, 'autoRemove': True}"));
    scene->addChild(ps);
    // At 600 a second ten particles are due each frame, so the cap of 8 is reached at once. Two
    // seconds also outlast the life of 1 s, so the dead must have been replaced.
    step(1 + 120);
    EXPECT_EQ(ps->getParticleCount(), 8);
    EXPECT_TRUE(ps->isActive());
    // Auto-remove waits for emission to end, which here takes an explicit stop. The 70 frames that
    // follow, about 1.17 s, let the last particle live out its 1 s.
    ps->stopSystem();
    step(70);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Particles, TheExplosionPresetBurstsItsTotalAndRemovesItself) {
    ParticleSystem* boom = ParticleSystem::createExplosion();
    ASSERT_TRUE(boom);
    EXPECT_TRUE(boom->isAutoRemoveOnFinish());
    // Overrides the preset before the system is added, so all of its particles are born with these
    // values.
    boom->setTotalParticles(5);
    boom->setLife(0.5f);
    boom->setLifeVar(0);
    boom->setStartSizeVar(60);
    boom->setEndSize(60);
    scene->addChild(boom);
    step(1 + 6);  // duration 0.1 s
    // Seven frames are about 0.12 s: long enough for the whole burst and well short of the 0.5 s
    // life, so the living count equals the total.
    EXPECT_EQ(boom->getParticleCount(), 5);
    EXPECT_FALSE(boom->isActive());
    // A particle born as late as 0.1 s is dead at 0.6 s, which is 36 frames; 37 have run by the
    // end of this step.
    step(30);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    auto run = [&](std::uint64_t seed) {
        // Reseeding comes before the system is created, so random numbers drawn in creation and in
        // emission start from the same state in each run.
        seedRandom(seed);
        ParticleSystem* ps = ParticleSystem::createExplosion();
        // Keeps the system in the scene, so the pointer is still good when the particles are read
        // after stepping.
        ps->setAutoRemoveOnFinish(false);
        scene->addChild(ps);
        step(1 + 10);
        std::vector<float> xs;
        // Folds position and size into one number so that a change in either shows: x = 12 and
        // size 30 give 30012.
        for (const auto& p : ps->particles()) xs.push_back(p.position.x + 1000 * p.size);
        ps->removeFromParent();
        return xs;
    };
    auto a = run(7), b = run(7), c = run(8);
    // Two empty lists would compare equal, so the match below counts for something only if
    // particles exist.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(Particles, ParticlesAreDrawnAroundTheOrigin) {
    ParticleSystem* ps = ParticleSystem::createExplosion();
    // With no speed and with equal sizes and base colours at start and end, the picture does not
    // depend on how old the particles are when it is taken.
    ps->setSpeed(0);
    ps->setSpeedVar(0);
    ps->setStartSize(40);
    ps->setStartSizeVar(0);
    ps->setEndSize(40);
    ps->setStartColor(Color4F(1, 0, 0, 1));
    ps->setEndColor(Color4F(1, 0, 0, 1));
    ps->setPosition(128, 128);
    scene->addChild(ps);
    step(1 + 3);
    auto p = draw(scene);
    EXPECT_GT(p.at(128, 128).r, 100);
    EXPECT_EQ(p.at(128, 128).b, 0);
    // This point is about 139 pixels from the emitter, while a particle of size 40 reaches 20 to
    // each side of its centre.
    EXPECT_EQ(p.at(30, 30).r, 0);
}

}  // namespace
