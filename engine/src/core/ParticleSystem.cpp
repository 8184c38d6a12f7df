/*
 * Simulates and draws a burst or stream of small textured squares as one node. Settings come from
 * a property list or from the built-in explosion; update then ages the live particles, emits new
 * ones at the current rate and stops emission when the duration runs out, and draw turns the
 * survivors into one batch of triangles. Positions, velocities and sizes are in the node's own
 * space. Stopping ends emission alone, so live particles play out before an auto-removing system
 * leaves its parent.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Value.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Uniform in [-1, 1] from the engine's one random source.
float spread() { return static_cast<float>(random() / 4294967295.0 * 2.0 - 1.0); }

// A white disc fading to transparent at its rim: the particle when no texture is named.
// Held for the whole process (caches may be purged around it).
Texture* softDisc() {
    static Texture* disc = [] {
        const int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // Opacity is the square of the closeness to the centre. Pixel (16, 16) has dx = dy
                // = 0.03125, so a is about 0.956 and alpha 233; corner pixels lie outside the disc
                // and clamp to 0.
                float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                std::uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(a * a * 255));
            }
        Texture* t = Texture::createWithPixels(n, n, std::move(px));
        t->retain();
        return t;
    }();
    return disc;
}

Color4F colorFrom(const Dictionary* d, const char* key, Color4F fallback) {
    const Array* a = d->arrayForKey(key);
    if (!a || a->count() < 4) {
        // A missing key falls back silently; a key with the wrong shape is logged first.
        if (d->hasKey(key)) logError("particles: \"%s\" wants an array of four numbers", key);
        return fallback;
    }
    return Color4F(static_cast<float>(doubleFromObject(a->objectAtIndex(0), fallback.r)),
                   static_cast<float>(doubleFromObject(a->objectAtIndex(1), fallback.g)),
                   static_cast<float>(doubleFromObject(a->objectAtIndex(2), fallback.b)),
                   static_cast<float>(doubleFromObject(a->objectAtIndex(3), fallback.a)));
}

Color4F varied(const Color4F& base, const Color4F& var) {
    return Color4F(
        std::clamp(base.r + var.r * spread(), 0.0f, 1.0f), std::clamp(base.g + var.g * spread(), 0.0f, 1.0f),
        std::clamp(base.b + var.b * spread(), 0.0f, 1.0f), std::clamp(base.a + var.a * spread(), 0.0f, 1.0f));
}

// Keeps the trailing slash: "fx/fire.plist" gives "fx/", and a bare file name gives an empty
// string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    if (!FileUtils::instance().isFileExist(plistFile)) {
        logError("particles: no file %s", plistFile.c_str());
        return nullptr;
    }
    Dictionary* dict = PropertyList::readDictionary(plistFile);
    // readDictionary answers a failed parse with an empty dictionary, so the count is what reveals
    // the failure.
    if (!dict || dict->count() == 0) {
        logError("particles: %s holds no dictionary", plistFile.c_str());
        return nullptr;
    }
    return createWithDictionary(dict, directoryOf(plistFile));
}

ParticleSystem* ParticleSystem::createWithDictionary(const Dictionary* dict, const std::string& directory) {
    auto* ps = new ParticleSystem();
    if (!ps->initWithDictionary(dict, directory)) {
        delete ps;
        return nullptr;
    }
    return autoreleased(ps);
}

ParticleSystem* ParticleSystem::createExplosion() {
    auto* ps = new ParticleSystem();
    // A null dictionary keeps the member defaults but still schedules updates.
    if (!ps->initWithDictionary(nullptr, "")) {
        delete ps;
        return nullptr;
    }
    // Unless rate_ is positive, the rate is 40 / 0.1 = 400 per second. At 60 steps a second, six
    // steps emit the 40 particles before the duration ends emission.
    ps->total_ = 40;
    ps->duration_ = 0.1f;
    ps->life_ = 0.6f;
    ps->lifeVar_ = 0.2f;
    ps->speed_ = 120;
    ps->speedVar_ = 40;
    ps->angle_ = 90;
    ps->angleVar_ = 360;
    ps->startSize_ = 24;
    ps->startSizeVar_ = 8;
    ps->endSize_ = 4;
    ps->startColor_ = Color4F(1, 0.8f, 0.3f, 1);
    ps->endColor_ = Color4F(1, 0.3f, 0.1f, 0);
    ps->autoRemove_ = true;
    ps->additive_ = true;
    return autoreleased(ps);
}

bool ParticleSystem::initWithDictionary(const Dictionary* d, const std::string& directory) {
    if (!Node::init()) return false;
    if (d) {
        total_ = std::max(0, d->intForKey("totalParticles", total_));
        duration_ = d->floatForKey("duration", duration_);
        // 0 means no explicit rate, and getEmissionRate then derives one.
        rate_ = std::max(0.0f, d->floatForKey("emissionRate", 0));
        life_ = d->floatForKey("life", life_);
        lifeVar_ = d->floatForKey("lifeVariance", lifeVar_);
        speed_ = d->floatForKey("speed", speed_);
        speedVar_ = d->floatForKey("speedVariance", speedVar_);
        angle_ = d->floatForKey("angle", angle_);
        angleVar_ = d->floatForKey("angleVariance", angleVar_);
        gravity_ = Vec2(d->floatForKey("gravityX", 0), d->floatForKey("gravityY", 0));
        startSize_ = d->floatForKey("startSize", startSize_);
        startSizeVar_ = d->floatForKey("startSizeVariance", startSizeVar_);
        endSize_ = d->floatForKey("endSize", endSize_);
        endSizeVar_ = d->floatForKey("endSizeVariance", endSizeVar_);
        startColor_ = colorFrom(d, "startColor", startColor_);
        startColorVar_ = colorFrom(d, "startColorVariance", startColorVar_);
        endColor_ = colorFrom(d, "endColor", endColor_);
        endColorVar_ = colorFrom(d, "endColorVariance", endColorVar_);
        posVar_ =
            Vec2(d->floatForKey("sourcePositionVarianceX", 0), d->floatForKey("sourcePositionVarianceY", 0));
        autoRemove_ = d->boolForKey("autoRemove", false);
        additive_ = d->boolForKey("blendAdditive", false);
        std::string name = d->stringForKey("texture");
        if (!name.empty()) {
            auto& files = FileUtils::instance();
            // An image next to the property list wins; otherwise the bare name goes to the texture
            // cache.
            std::string beside = directory + name;
            Texture* t = TextureCache::instance().addImage(
                !directory.empty() && files.isFileExist(beside) ? beside : name);
            if (t) setTexture(t);
        }
    }
    scheduleUpdate();
    return true;
}

// Owns one reference to the texture. Null is accepted and makes draw use the soft disc.
void ParticleSystem::setTexture(Texture* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void ParticleSystem::setTotalParticles(int n) { total_ = std::max(0, n); }

void ParticleSystem::setEmissionRate(float perSecond) { rate_ = std::max(0.0f, perSecond); }

// An explicit rate wins. Otherwise total_ is spread over the duration or, for a negative or zero
// duration, over one lifetime: 100 particles living 2 seconds give 50 per second, which keeps
// about 100 alive.
float ParticleSystem::getEmissionRate() const {
    if (rate_ > 0) return rate_;
    if (duration_ > 0) return total_ / duration_;
    return total_ / std::max(life_, 1.0f / 60);
}

// Restarts emission from time zero without clearing particles that are still alive.
void ParticleSystem::resetSystem() {
    active_ = true;
    ticks_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    Particle p;
    // The floor of 1/60 second keeps the divisions by p.life below away from zero.
    p.life = std::max(life_ + lifeVar_ * spread(), 1.0f / 60);
    p.position = Vec2(posVar_.x * spread(), posVar_.y * spread());
    // Degrees from the x axis towards positive y, so 90 shoots up.
    float angle = (angle_ + angleVar_ * spread()) * kPi / 180;
    float speed = speed_ + speedVar_ * spread();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.size = std::max(0.0f, startSize_ + startSizeVar_ * spread());
    // A negative end size means the particle keeps its starting size. Otherwise sizeDelta is a
    // change per second: from 24 to 4 over 0.5 seconds is -40.
    float end = endSize_ < 0 ? p.size : std::max(0.0f, endSize_ + endSizeVar_ * spread());
    p.sizeDelta = (end - p.size) / p.life;
    p.color = varied(startColor_, startColorVar_);
    Color4F endColor = varied(endColor_, endColorVar_);
    p.colorDelta = Color4F((endColor.r - p.color.r) / p.life, (endColor.g - p.color.g) / p.life,
                           (endColor.b - p.color.b) / p.life, (endColor.a - p.color.a) / p.life);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Existing particles age first; the ones born this step start fresh.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life - 1e-6f) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. i stays put because the moved particle has not aged yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.color = Color4F(std::clamp(p.color.r + p.colorDelta.r * dt, 0.0f, 1.0f),
                          std::clamp(p.color.g + p.colorDelta.g * dt, 0.0f, 1.0f),
                          std::clamp(p.color.b + p.colorDelta.b * dt, 0.0f, 1.0f),
                          std::clamp(p.color.a + p.colorDelta.a * dt, 0.0f, 1.0f));
        ++i;
    }
    if (active_) {
        ++ticks_;
        // Fractions of a particle carry over: at 90 per second and 60 steps a second, 1.5 is due
        // per step, so one is born, then two.
        emitCounter_ += static_cast<double>(getEmissionRate()) * dt;
        // The small tolerance stops rounding from delaying a birth by a step. A total_ of 0 emits
        // nothing.
        while (emitCounter_ >= 1 - 1e-9 && static_cast<int>(particles_.size()) < total_) {
            emit();
            emitCounter_ -= 1;
        }
        // While full, time does not pile up into a later burst.
        if (emitCounter_ > 1) emitCounter_ = 1;
        // A negative duration runs until stopSystem. Elapsed time is the step count times dt,
        // which avoids summing rounding errors but relies on a steady dt.
        if (duration_ >= 0 && ticks_ * static_cast<double>(dt) >= duration_ - 1e-6) stopSystem();
    }
    // Must stay last: leaving the parent may drop the final reference and delete this object.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent(true);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (particles_.empty()) return;
    const Texture* tex = texture_ ? texture_ : softDisc();
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    std::vector<TexturedVertex> v;
    v.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const float h = p.size / 2;
        if (h <= 0) continue;
        // The particle colour is multiplied by the node's displayed tint and opacity, so fading
        // the node fades its particles.
        Color4B c = Color4F(p.color.r * tint.r / 255, p.color.g * tint.g / 255, p.color.b * tint.b / 255,
                            p.color.a * opacity)
                        .toBytes();
        if (c.a == 0) continue;
        // Texture coordinates are in pixels with 0 at the image's top row, while local y grows
        // upwards, so the top corners get 0.
        TexturedVertex tl{{p.position.x - h, p.position.y + h}, {0, 0}, c};
        TexturedVertex tr{{p.position.x + h, p.position.y + h}, {tw, 0}, c};
        TexturedVertex bl{{p.position.x - h, p.position.y - h}, {0, th}, c};
        TexturedVertex br{{p.position.x + h, p.position.y - h}, {tw, th}, c};
        v.insert(v.end(), {tl, tr, bl, bl, tr, br});
    }
    if (!v.empty())
        renderer.drawTriangles(*tex, v, toWorld, additive_ ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace engine
