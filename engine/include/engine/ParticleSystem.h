#pragma once
// Particles emitted from the node's origin, each living a while as a textured square that moves,
// grows or shrinks and changes colour. Loaded from a property-list file (the format and the
// meaning of every value: engine/PARTICLES.md) or made as the explosion preset.
//
// Timing: the system advances once per director frame by the frame's fixed step; emission,
// duration and lives are counted in those steps, so a seeded run repeats exactly. Random
// variances draw from engine::random().
// Particles live in the node's own space (they move with the node). Content size 0; anchor
// irrelevant. With auto-remove on, the node removes itself from its parent (with clean-up) once
// it has stopped emitting and its last particle died.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Node.h"

namespace engine {

class Dictionary;
class Texture;

class ParticleSystem : public Node {
public:
    // From a particle file (resolved by FileUtils). Null (log line) when the file holds no
    // dictionary. Autoreleased; emitting at once.
    static ParticleSystem* create(const std::string& plistFile);
    // From an already read dictionary; "texture" resolves against `directory` first.
    static ParticleSystem* createWithDictionary(const Dictionary* dict, const std::string& directory = "");
    // The explosion burst (values in engine/PARTICLES.md); change them before the first frame.
    static ParticleSystem* createExplosion();
    bool initWithDictionary(const Dictionary* dict, const std::string& directory);

    // ---- the emitter's values (see engine/PARTICLES.md)
    void setTexture(Texture* texture);  // null: the built-in soft disc
    Texture* getTexture() const { return texture_; }
    void setTotalParticles(int n);
    int getTotalParticles() const { return total_; }
    void setDuration(float seconds) { duration_ = seconds; }  // -1: forever
    float getDuration() const { return duration_; }
    // Particles per second; 0 derives it from the total (a burst over the duration, else one
    // life's worth), and keeps deriving it when the total, duration or life change.
    void setEmissionRate(float perSecond);
    float getEmissionRate() const;
    void setLife(float s) { life_ = s; }
    float getLife() const { return life_; }
    void setLifeVar(float s) { lifeVar_ = s; }
    float getLifeVar() const { return lifeVar_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getSpeedVar() const { return speedVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getGravity() const { return gravity_; }
    void setStartSize(float s) { startSize_ = s; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float s) { endSize_ = s; }  // -1: the start size
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& getPosVar() const { return posVar_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setBlendAdditive(bool on) { additive_ = on; }
    bool isBlendAdditive() const { return additive_; }

    // ---- running
    // Starts emitting again from time 0 (particles alive stay).
    void resetSystem();
    // Stops emitting; particles alive live out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    struct Particle {
        Vec2 position, velocity;
        float size = 0, sizeDelta = 0;
        Color4F color, colorDelta;
        float age = 0, life = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    ParticleSystem();
    ~ParticleSystem() override;

private:
    void emit();

    Texture* texture_ = nullptr;
    int total_ = 100;
    float duration_ = -1, rate_ = 0;
    float life_ = 1, lifeVar_ = 0, speed_ = 100, speedVar_ = 0, angle_ = 90, angleVar_ = 0;
    Vec2 gravity_, posVar_;
    float startSize_ = 16, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0}, endColor_{1, 1, 1, 0},
        endColorVar_{0, 0, 0, 0};
    bool autoRemove_ = false, additive_ = false;

    bool active_ = true;
    long ticks_ = 0;
    double emitCounter_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
