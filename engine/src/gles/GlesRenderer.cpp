/*
 * Draws textured quads, triangles and solid rectangles through one GL program, gathering them into
 * batches that flush() sends as single draw calls. A frame runs from beginFrame() to endFrame();
 * between them `targets_` is a stack whose first entry is the window and whose further entries are
 * textures being rendered into. Draw calls turn their input into vertices in the current target's
 * pixels, let batch() decide whether they fit the pending batch, then append them. Textures are
 * uploaded when first drawn or when their revision changes, and the record of each upload lives
 * inside the texture. Whatever changes GL state that pending vertices depend on must flush first,
 * and the cached binding and blend mode must stay in step with GL.
 */
#include "engine/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

// One vertex in the current target's pixels (y-up). `clamp` keeps bilinear samples inside the
// source rectangle (texel centres, normalised); clamp.x above 1 marks a solid (untextured) vertex.
struct GlesRenderer::Vertex {
    // Position in pixels, then the texture coordinate, normalised and with v = 0 at the top row,
    // since uploads start with that row.
    float x, y, u, v;
    float clamp[4];
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(float) * 8 + 4 == 36);

// This renderer's uploads that live (in their textures), and the GL names of those that went with
// their texture, to delete at the next frame. Shared with the uploads, which may outlive the
// renderer (it marks itself gone then).
struct GlesRenderer::Uploads {
    // Plain pointers, valid because an upload takes itself out of the set when its texture drops
    // it.
    std::unordered_set<Upload*> live;
    std::vector<GLuint> dead;
    bool rendererAlive = true;
};

// One texture's copy in GL. The texture owns it through its backend data, and `owner` keeps the
// shared bookkeeping alive for as long as the upload exists. Comparing `owner` with a renderer's
// `uploads_` tells whose upload it is.
struct GlesRenderer::Upload {
    std::shared_ptr<Uploads> owner;
    const Texture* texture = nullptr;  // the texture holding this upload
    // Zero until uploaded, after a failed upload and after the context was lost.
    GLuint name = 0;
    // The texture's revision at the last upload; a different one there means the pixels must be
    // sent again.
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every alpha is 255
    bool failed = false;  // no pixels for this revision
};

namespace {

// Fixed attribute locations, bound before the program is linked. applyState() sets the arrays by
// these numbers, and holdsCurrentContext() checks one of them.
constexpr GLuint kPosition = 0, kTexCoord = 1, kClamp = 2, kColour = 3;
// The fragment shader tests against 1.5. Textured vertices stay below 1 there, as their clamp is a
// texel centre divided by the texture's width.
constexpr float kSolid = 2.0f;                    // clamp.x of a solid vertex
// Indices then run to 65534 at most, which a 16-bit index can hold.
constexpr std::size_t kMaxBatchVertices = 65535;  // 16-bit indices

// Maps target pixels to GL's -1 to 1 range: `u_scale` is 2 / size, so x = 400 in a target 800 wide
// gives 400 * 2 / 800 - 1 = 0, the middle.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_clamp;
attribute vec4 a_colour;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying vec4 v_clamp;
varying vec4 v_colour;
void main() {
    v_texCoord = a_texCoord;
    v_clamp = a_clamp;
    v_colour = vec4(a_colour.rgb * a_colour.a, a_colour.a);
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
}
)";

// Texels are premultiplied: bilinear samples mix colours weighted by their alpha, as the software
// canvas's do. The tint (straight) is premultiplied in the vertex shader.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_clamp;
varying vec4 v_colour;
void main() {
    float solid = step(1.5, v_clamp.x);
    vec4 texel = texture2D(u_texture, clamp(v_texCoord, v_clamp.xy, v_clamp.zw));
    gl_FragColor = mix(texel, vec4(1.0), solid) * v_colour;
}
)";

// Returns 0 on failure, with the shader already deleted and the compiler's message, cut to the
// buffer's length, in `error` if the caller passed one.
GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

// Straight alpha to premultiplied, rounded.
void premultiply(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    out.resize(in.size());
    for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
        const unsigned a = in[i + 3];
        // Division by 255 with rounding, without dividing: 200 at alpha 128 gives x = 25728, then
        // (25728 + 100) >> 8 = 100. Full alpha leaves a value as it is: 255 gives 65153, then
        // 65407 >> 8 = 255.
        for (int c = 0; c < 3; ++c) {
            const unsigned x = in[i + c] * a + 128;
            out[i + c] = static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
        }
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
}

// Targets hold premultiplied colour; textures straight alpha.
void unpremultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Full alpha changes nothing, and zero alpha would divide by zero.
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to nearest: 100 at alpha 128 becomes 25564 / 128 = 199. The limit of
        // 255 matters after additive drawing, which raises colour but keeps alpha: 200 at alpha
        // 100 would come out as 510.
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

// GL reads rows bottom-up; the engine's pixels run top row first.
void flipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from both ends inward. With an odd height the middle row stays: of five rows, 0
    // and 4 then 1 and 3 change places.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[y * row];
        std::swap_ranges(a, a + row, &rgba[(height - 1 - y) * row]);
    }
}

std::string glString(GLenum name) {
    // A null from GL becomes an empty string, which hasCurrentContext() takes to mean that no
    // context is there to answer.
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

GlesRenderer::GlesRenderer() : uploads_(std::make_shared<Uploads>()) {}

std::size_t GlesRenderer::textureCount() const { return uploads_->live.size(); }

bool GlesRenderer::hasCurrentContext() { return !glString(GL_VERSION).empty(); }

bool GlesRenderer::holdsCurrentContext() const {
    // The names of a lost context may exist in a new one (the host's own objects): its program
    // with this renderer's attribute is the mark.
    return program_ && hasCurrentContext() && glIsProgram(program_) == GL_TRUE &&
           glGetAttribLocation(program_, "a_clamp") == static_cast<GLint>(kClamp);
}

// The only GL work before this succeeds is buildProgram(). If that fails, the half-built renderer
// is destroyed on return, and its destructor passes over the names that are still 0.
std::unique_ptr<GlesRenderer> GlesRenderer::create(int width, int height, std::string* error) {
    if (!hasCurrentContext()) {
        if (error) *error = "no GL context is current";
        return nullptr;
    }
    std::unique_ptr<GlesRenderer> r(new GlesRenderer());
    if (!r->buildProgram(error)) return nullptr;
    r->setOutputSize(width, height);
    return r;
}

GlesRenderer::~GlesRenderer() {
    // The GL objects go first, while the shared record still counts this renderer as alive.
    // Textures that outlive it keep their uploads, whose names are 0 by now, and the flag stops
    // them from queueing anything for a renderer that is gone.
    deleteGlObjects();
    uploads_->rendererAlive = false;
}

bool GlesRenderer::buildProgram(std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations only take effect at the next link, so they must be bound before glLinkProgram.
    glBindAttribLocation(program_, kPosition, "a_position");
    glBindAttribLocation(program_, kTexCoord, "a_texCoord");
    glBindAttribLocation(program_, kClamp, "a_clamp");
    glBindAttribLocation(program_, kColour, "a_colour");
    glLinkProgram(program_);
    // GL keeps attached shaders until the program goes, so deleting them here only gives up our
    // own hold on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        if (error) *error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    scaleLocation_ = glGetUniformLocation(program_, "u_scale");
    samplerLocation_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Bound for batches of solids only, so that the sampler never reads an incomplete texture.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps, without which this one-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Zero stands for a binding that is not known, so the next flush() binds its texture whatever
    // GL holds.
    boundTexture_ = 0;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Images larger than GL can hold are refused before they are decoded.
    if (maxSide > 0) setMaxTextureSide(std::min(maxSide, maxTextureSide()));
    return true;
}

// Drops each name without a GL call, along with pending vertices and open targets. Uploads stay in
// `live` with name 0, which makes textureName() send their pixels again.
void GlesRenderer::forgetGlObjects() {
    program_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    for (Upload* u : uploads_->live) u->name = 0;
    uploads_->dead.clear();
    for (auto& t : targets_) t.framebuffer = t.colour = 0;
    targets_.clear();
    vertices_.clear();
    indices_.clear();
    blendKnown_ = false;
    boundTexture_ = 0;
}

// Needs the context that made the objects to be current. It ends by forgetting the names, so a
// second call finds nothing to delete.
void GlesRenderer::deleteGlObjects() {
    for (auto& t : targets_) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.colour) glDeleteTextures(1, &t.colour);
    }
    for (Upload* u : uploads_->live)
        if (u->name) glDeleteTextures(1, &u->name);
    deleteDeadTextures();
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
    forgetGlObjects();
}

void GlesRenderer::contextRestored() {
    // The names belong to a context that is gone: nothing to delete.
    forgetGlObjects();
    std::string error;
    if (!buildProgram(&error)) logError("renderer: GL shaders not rebuilt: %s", error.c_str());
    // Each upload is held by its texture, so the pointer back to it is good here. The batch was
    // emptied above, so the flush() inside upload() draws nothing.
    for (Upload* u : uploads_->live) upload(*u->texture, *u);
}

std::string GlesRenderer::glRendererName() const { return glString(GL_RENDERER); }
std::string GlesRenderer::glVersion() const { return glString(GL_VERSION); }

void GlesRenderer::setOutputSize(int width, int height) {
    outputWidth_ = std::max(0, width);
    outputHeight_ = std::max(0, height);
    updateLetterbox();
}

void GlesRenderer::setLogicalSize(int width, int height) {
    logicalWidth_ = std::max(0, width);
    logicalHeight_ = std::max(0, height);
    updateLetterbox();
}

// Fits the logical area into the output at one scale and centres it. A logical 480x320 in an
// output of 960x720 gets the scale min(2, 2.25) = 2 and offsets 0 and floor((720 - 640) / 2) = 40.
// With either size empty, or both equal, scale 1 and no offset remain.
void GlesRenderer::updateLetterbox() {
    scale_ = 1;
    offsetX_ = offsetY_ = 0;
    const int w = outputWidth_, h = outputHeight_;
    if (logicalWidth_ <= 0 || logicalHeight_ <= 0 || w <= 0 || h <= 0) return;
    if (w == logicalWidth_ && h == logicalHeight_) return;
    scale_ = std::min(static_cast<float>(w) / logicalWidth_, static_cast<float>(h) / logicalHeight_);
    // Whole pixels, so that the scissor box in beginFrame(), which takes integers, starts exactly
    // where the drawing does.
    offsetX_ = std::floor((w - logicalWidth_ * scale_) / 2);
    offsetY_ = std::floor((h - logicalHeight_ * scale_) / 2);
}

// Takes and returns points with y down, but the offsets count from the bottom, hence the two
// turns. With 480x320 in 960x720 (scale 2, offset 40), the point (100, 50) has yUp 670, then lyUp
// 315, and ends as (50, 5). Points on the bars fall outside the logical area: an output y of 20
// gives -10.
Vec2 GlesRenderer::outputToLogical(const Vec2& p) const {
    const float h = static_cast<float>(outputHeight_);
    const float yUp = h - p.y;
    const float lx = (p.x - offsetX_) / scale_, lyUp = (yUp - offsetY_) / scale_;
    const float lh = logicalHeight_ > 0 ? static_cast<float>(logicalHeight_) : h;
    return Vec2(lx, lh - lyUp);
}

AffineTransform GlesRenderer::frameTransform(const AffineTransform& m) const {
    // Only the window is letterboxed. Inside a render target the size of the stack is above 1 and
    // drawing keeps the texture's own pixels.
    if (targets_.size() != 1 || (scale_ == 1 && offsetX_ == 0 && offsetY_ == 0)) return m;
    return AffineTransform::translation(offsetX_, offsetY_) * AffineTransform::scaling(scale_, scale_) * m;
}

// Sets all the state the draws rely on, since the host shares the context and may have changed it
// between frames.
void GlesRenderer::applyState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glUseProgram(program_);
    glUniform1i(samplerLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Bound before the attribute pointers are set, because glVertexAttribPointer records the array
    // buffer bound at that moment. flush() also fills whatever buffers are bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kClamp);
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kClamp, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, clamp)));
    // Normalised: the bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    // The host may have used other blending and textures, so the cached values no longer count.
    blendKnown_ = false;
    boundTexture_ = 0;
}

void GlesRenderer::pushFrameTarget() {
    // Looked up each time, as the host need not draw into framebuffer 0. A target whose own
    // framebuffer is 0 stands for this one.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &hostFramebuffer_);  // the host's own, drawn into
    applyState();
    Target frame;
    frame.width = outputWidth_;
    frame.height = outputHeight_;
    targets_.push_back(frame);
}

void GlesRenderer::beginFrame(const Color4B& clear) {
    if (!program_) return;
    stats_ = FrameStats{};
    deleteDeadTextures();
    // Whatever the stack still holds goes, including the last frame's window entry, which
    // endFrame() leaves in place and which owns no GL objects.
    for (auto& t : targets_) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.colour) glDeleteTextures(1, &t.colour);
    }
    targets_.clear();
    vertices_.clear();
    indices_.clear();
    // Must come before the uniform below, which is set on the program that applyState() puts in
    // use.
    pushFrameTarget();
    glViewport(0, 0, outputWidth_, outputHeight_);
    glUniform2f(scaleLocation_, 2.0f / std::max(1, outputWidth_), 2.0f / std::max(1, outputHeight_));
    const bool letterboxed = scale_ != 1 || offsetX_ != 0 || offsetY_ != 0;
    // The whole output turns black first, then the scissor limits the second clear to the logical
    // area; in the 960x720 example that is the box from (0, 40) of 960x640. Scissor boxes count
    // from the bottom left, as the offsets do.
    if (letterboxed) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(offsetX_), static_cast<GLint>(offsetY_),
                  static_cast<GLsizei>(std::lround(logicalWidth_ * scale_)),
                  static_cast<GLsizei>(std::lround(logicalHeight_ * scale_)));
    }
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (letterboxed) glDisable(GL_SCISSOR_TEST);
}

void GlesRenderer::endFrame() {
    if (targets_.empty()) return;
    while (targets_.size() > 1) endRenderTarget();
    // The remaining vertices must reach the framebuffer before the capture reads it.
    flush();
    if (capture_) {
        capturedWidth_ = outputWidth_;
        capturedHeight_ = outputHeight_;
        readTarget(targets_.front(), captured_);
    }
    lastStats_ = stats_;
}

void GlesRenderer::deleteDeadTextures() {
    for (GLuint name : uploads_->dead) {
        glDeleteTextures(1, &name);
        // Deleting a bound texture unbinds it, and GL may hand the same number out again. A stale
        // cached name would then make flush() skip a bind it needs.
        if (boundTexture_ == name) boundTexture_ = 0;
    }
    uploads_->dead.clear();
}

// The GL name to draw `texture` with, uploading its pixels if needed, or 0 when there is nothing
// to draw. An upload flushes the pending batch, so callers ask for the name before they call
// batch().
unsigned GlesRenderer::textureName(const Texture& texture) {
    auto* u = static_cast<Upload*>(texture.glBackendData().get());
    if (!u || u->owner != uploads_) {
        // None yet, or another GL renderer's (which frees its own when it goes).
        if (texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) return 0;
        u = new Upload();
        u->owner = uploads_;
        u->texture = &texture;
        uploads_->live.insert(u);
        // The texture now owns the upload, and this deleter runs when it lets go. The GL name is
        // only queued, since a pending batch may still use it and the texture may go at a moment
        // when no GL call should be made. `gone` is deleted last because `owner` is reached
        // through it.
        texture.setGlBackendData(std::shared_ptr<void>(u, [](void* p) {
            auto* gone = static_cast<Upload*>(p);
            if (gone->owner->rendererAlive) {
                if (gone->name) gone->owner->dead.push_back(gone->name);
                gone->owner->live.erase(gone);
            }
            delete gone;
        }));
    }
    // A failed upload is not tried again on each draw, only once the revision changes. A missing
    // name without a failure means a new upload or a lost context.
    if (u->revision != texture.revision() || (!u->name && !u->failed)) upload(texture, *u);
    return u->name;
}

void GlesRenderer::upload(const Texture& texture, Upload& u) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    const std::vector<std::uint8_t>& rgba = texture.getPixels();
    // Recorded before the outcome is known, so that a failure also counts as done for this
    // revision.
    u.revision = texture.revision();
    u.failed = w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4;
    if (u.failed) {
        // Its file could not be decoded again: nothing to draw (until its pixels change).
        if (u.name) glDeleteTextures(1, &u.name);
        if (boundTexture_ == u.name) boundTexture_ = 0;
        u.name = 0;
        return;
    }
    flush();  // a batch may still draw the old pixels
    std::vector<std::uint8_t> premultiplied;
    premultiply(rgba, premultiplied);
    // A texture keeps its GL name across revisions; only its contents are replaced.
    const bool fresh = u.name == 0;
    if (fresh) glGenTextures(1, &u.name);
    glBindTexture(GL_TEXTURE_2D, u.name);
    boundTexture_ = u.name;
    // New storage is needed for the first upload or another size. With the same size the pixels
    // are written over the old ones, and the filters set earlier still hold.
    if (fresh || u.width != w || u.height != h) {
        // NPOT textures in GLES2 and WebGL 1: no mipmaps, clamped edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied.data());
    }
    u.width = w;
    u.height = h;
    u.opaque = true;
    // Stops at the first alpha below 255. It has to run before the decoded copy is released below,
    // because it reads `rgba`.
    for (std::size_t i = 3; i < rgba.size() && u.opaque; i += 4) u.opaque = rgba[i] == 255;
    ++stats_.uploads;
    // GL holds the pixels now (a texture decoded from a file decodes again if it is needed).
    texture.releaseDecodedCopy();
}

// Makes room for `vertices` more vertices: flushes if they cannot join the pending batch, then
// notes what the batch needs. It appends nothing itself. Callers push their vertices straight
// after it and must take their base index only then, since a flush empties the list.
void GlesRenderer::batch(unsigned texture, BlendMode blend, bool covers, float pixels, std::size_t vertices) {
    const bool alpha = blend == BlendMode::Alpha;
    // An additive draw is never made opaque, whatever its alpha, because it needs the colours
    // already in the target.
    Compose compose = alpha ? Compose::Alpha : Compose::Additive;
    // Unblended only when it pays for the draw call it may cost; a covering draw of any size joins
    // an unblended batch, and any alpha draw a blended one.
    if (alpha && covers &&
        (pixels >= kUnblendedPixels || (!vertices_.empty() && batchCompose_ == Compose::Opaque)))
        compose = Compose::Opaque;
    const bool solidOnly = texture == 0;
    // Solids ignore the texture, so they fit any batch. A solid, then texture 7, then another
    // solid with the same blending make one batch with texture 7; texture 9 after them starts a
    // new one.
    const bool sameTexture = solidOnly || batchTexture_ == 0 || batchTexture_ == texture;
    // Counted before adding: 16383 quads are 65532 vertices, and one more would make 65536, so it
    // goes to the next batch.
    if (!vertices_.empty() &&
        (!sameTexture || batchCompose_ != compose || vertices_.size() + vertices > kMaxBatchVertices))
        flush();
    if (vertices_.empty()) {
        batchTexture_ = texture;
        batchCompose_ = compose;
    } else if (!solidOnly && batchTexture_ == 0) {
        batchTexture_ = texture;  // a run of solids takes on the first texture drawn after it
    }
}

// Draws the pending batch into the bound framebuffer with the current scissor, viewport and scale.
// That is why the code calls it before changing any of these, and before a texture's pixels are
// replaced.
void GlesRenderer::flush() {
    if (vertices_.empty() || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    const GLuint texture = batchTexture_ ? batchTexture_ : whiteTexture_;
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
        ++stats_.textureBinds;
    }
    if (!blendKnown_ || glCompose_ != batchCompose_) {
        // Alpha: colour = s·a + d·(1 − a), alpha = a + dA·(1 − a); additive: colour = d + s·a,
        // alpha kept. The fragment colour is premultiplied. Opaque: the alpha formula with a = 1.
        if (batchCompose_ == Compose::Opaque) {
            glDisable(GL_BLEND);
        } else {
            // Blending is switched on only if it was off or unknown; going between alpha and
            // additive changes just the function.
            if (!blendKnown_ || glCompose_ == Compose::Opaque) glEnable(GL_BLEND);
            if (batchCompose_ == Compose::Additive)
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glCompose_ = batchCompose_;
        blendKnown_ = true;
        ++stats_.blendChanges;
    }
    // Both buffers are given new storage each time, so the data of earlier draws need not be
    // waited for.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    // With an index buffer bound, the last argument is an offset into it, and null means its
    // start.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.vertices += static_cast<long>(vertices_.size());
    vertices_.clear();
    indices_.clear();
}

void GlesRenderer::pushQuad(const Vertex (&corners)[4]) {
    // Corners: top-left, top-right, bottom-left, bottom-right.
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    for (int i : {0, 1, 2, 2, 1, 3}) indices_.push_back(static_cast<std::uint16_t>(base + i));
}

// The common guard of the draw calls. It also holds when no target is open or the program is
// missing, so that current() is not asked for on an empty stack.
bool GlesRenderer::clippedAway() const {
    if (targets_.empty() || !program_) return true;
    const auto& clips = current().clips;
    // The innermost clip is enough to look at, since each was made within the one outside it.
    return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
}

void GlesRenderer::applyClip() {
    const Target& t = current();
    ++stats_.scissorChanges;
    if (t.clips.empty() || t.clips.back().w <= 0 || t.clips.back().h <= 0) {
        glDisable(GL_SCISSOR_TEST);  // an empty clip skips the draws instead
        return;
    }
    const Clip& c = t.clips.back();
    glEnable(GL_SCISSOR_TEST);
    // Clips are kept with y down from the target's top, while GL counts from the bottom: in a
    // target 720 high, a clip at y 100 with height 50 starts at 720 - 150 = 570.
    glScissor(c.x, t.height - (c.y + c.h), c.w, c.h);
}

void GlesRenderer::pushClip(const Rect& logicalRect) {
    if (targets_.empty()) return;
    // Vertices already gathered belong to the clip in force until now, so they must be drawn
    // before the scissor moves.
    flush();
    Target& t = current();
    const Rect rect = targets_.size() == 1
                          ? frameTransform(AffineTransform::identity()).applyToRect(logicalRect)
                          : logicalRect;
    // Clips belong to their target: the first one in a target is limited by its whole area, not by
    // clips of the target below.
    const Clip outer = t.clips.empty() ? Clip{0, 0, t.width, t.height} : t.clips.back();
    t.clips.push_back(clipWithin(rect, t.height, outer));
    applyClip();
}

void GlesRenderer::popClip() {
    // A pop without a matching push in this target does nothing.
    if (targets_.empty() || current().clips.empty()) return;
    flush();
    current().clips.pop_back();
    applyClip();
}

void GlesRenderer::drawTexture(const Texture& texture, const Rect& texRect, const AffineTransform& local,
                               const Color4B& tint, bool flipX, bool flipY, BlendMode blend) {
    // Zero alpha makes the premultiplied colour zero, so in either blend mode nothing would
    // change.
    if (clippedAway() || tint.a == 0) return;
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    const int sx = static_cast<int>(std::lround(texRect.origin.x)),
              sy = static_cast<int>(std::lround(texRect.origin.y));
    const int sw = static_cast<int>(std::lround(texRect.size.width)),
              sh = static_cast<int>(std::lround(texRect.size.height));
    // A source rectangle that is empty or reaches outside the texture draws nothing; it is not cut
    // to fit.
    if (sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > tw || sy + sh > th) return;
    const GLuint name = textureName(texture);
    if (!name) return;
    const AffineTransform m = frameTransform(local);
    // As the software canvas places images: source pixels (x right, y down from the rectangle's
    // top-left) to the target's rows (top-down), mirrored by the flips, the linear part on a grid
    // of 1/4096 and the translation on whole pixels.
    const float w = static_cast<float>(sw), h = static_cast<float>(sh);
    const float H = static_cast<float>(current().height);
    // Source rows run down while local y runs up, so an unflipped image takes factor -1 and starts
    // at h: with h = 10, row 0 lies at y 10 and row 10 at y 0. Flipping x works the same way, with
    // factor -1 and start w.
    const float fx = flipX ? -1.0f : 1.0f, ox = flipX ? w : 0.0f;
    const float fy = flipY ? 1.0f : -1.0f, oy = flipY ? 0.0f : h;
    auto grid = [](float v) { return std::round(v * 4096.0f) / 4096.0f; };
    // The terms in b and d change sign because the result is in rows counted down from the
    // target's top. The grid turns a third, for example, into 1365 / 4096.
    const float a = grid(m.a * fx), b = grid(-m.b * fx), c = grid(m.c * fy), d = grid(-m.d * fy);
    // Halves go up, also below zero: 10.5 becomes 11 and -0.5 becomes 0.
    const float tx = std::floor(m.a * ox + m.c * oy + m.tx + 0.5f);
    const float ty = std::floor(H - (m.b * ox + m.d * oy + m.ty) + 0.5f);
    if (std::fabs(a * d - b * c) <= 1e-6f) return;  // collapsed to a line
    const float iw = 1.0f / static_cast<float>(tw), ih = 1.0f / static_cast<float>(th);
    // Half a texel inside each edge, so filtering never mixes in neighbours from the same atlas.
    // For 16 texels from x = 32 in a texture 64 wide, u is kept between 32.5 / 64 and 47.5 / 64.
    // For a single texel both limits meet at its centre.
    const float clampRect[4] = {(sx + 0.5f) * iw, (sy + 0.5f) * ih, (sx + sw - 0.5f) * iw,
                                (sy + sh - 0.5f) * ih};
    Vertex q[4];
    const float xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        // Rows counted from the top; H - py then turns them back to the y-up pixels that vertices
        // use.
        const float px = a * xs[i] + c * ys[i] + tx, py = b * xs[i] + d * ys[i] + ty;
        q[i] = Vertex{px,
                      H - py,
                      (sx + xs[i]) * iw,
                      (sy + ys[i]) * ih,
                      {clampRect[0], clampRect[1], clampRect[2], clampRect[3]},
                      tint.r,
                      tint.g,
                      tint.b,
                      tint.a};
    }
    // textureName() has just made sure that the texture holds an Upload of this renderer, so the
    // cast is to the right type.
    const bool covers = static_cast<const Upload*>(texture.glBackendData().get())->opaque && tint.a == 255;
    // The determinant is how much the transform scales areas, so the product is the number of
    // target pixels covered.
    batch(name, blend, covers, std::fabs(a * d - b * c) * w * h, 4);
    pushQuad(q);
}

void GlesRenderer::drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& v,
                                 const AffineTransform& local, BlendMode blend) {
    if (clippedAway() || v.size() < 3) return;
    const GLuint name = textureName(texture);
    if (!name) return;
    const AffineTransform m = frameTransform(local);
    const float tw = static_cast<float>(texture.getPixelsWide()),
                th = static_cast<float>(texture.getPixelsHigh());
    const float H = static_cast<float>(current().height);
    // The clamp limits for a whole texture, half a texel in from each side.
    const float whole[4] = {0.5f / tw, 0.5f / th, 1 - 0.5f / tw, 1 - 0.5f / th};
    // Particles (six vertices a quad of the whole texture in one colour, axis-aligned) are placed
    // as the software canvas places them: corner and size on whole pixels.
    bool quads = v.size() % 6 == 0 && m.b == 0 && m.c == 0;
    for (std::size_t i = 0; quads && i < v.size(); i += 6) {
        const TexturedVertex* q = &v[i];
        // The expected order is top-left, top-right, bottom-left, then bottom-left, top-right,
        // bottom-right. One group that differs sends the entire list down the plain triangle path.
        quads = q[0].texCoord == Vec2(0, 0) && q[1].texCoord == Vec2(tw, 0) && q[2].texCoord == Vec2(0, th) &&
                q[5].texCoord == Vec2(tw, th) && q[3].position == q[2].position &&
                q[3].texCoord == q[2].texCoord && q[4].position == q[1].position &&
                q[4].texCoord == q[1].texCoord && q[0].position.y == q[1].position.y &&
                q[2].position.y == q[5].position.y && q[0].position.x == q[2].position.x &&
                q[1].position.x == q[5].position.x;
        for (int k = 1; quads && k < 6; ++k) quads = q[k].color == q[0].color;
        // Width and height must come out positive in the target, so mirrored quads take the plain
        // path too.
        quads = quads && (q[1].position.x - q[0].position.x) * m.a > 0 &&
                (q[0].position.y - q[2].position.y) * m.d > 0;
    }
    if (quads) {
        for (std::size_t i = 0; i < v.size(); i += 6) {
            const TexturedVertex* q = &v[i];
            if (q[0].color.a == 0) continue;
            const float left = std::floor(q[0].position.x * m.a + m.tx + 0.5f);
            const float top = std::floor(H - (q[0].position.y * m.d + m.ty) + 0.5f);
            // At least one pixel, so a particle 0.3 pixels wide still shows as one column.
            const float w = std::max(1.0f, std::round((q[1].position.x - q[0].position.x) * m.a));
            const float h = std::max(1.0f, std::round((q[0].position.y - q[2].position.y) * m.d));
            const Color4B& k = q[0].color;
            Vertex out[4];
            const float xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h}, us[4] = {0, 1, 0, 1},
                        vs[4] = {0, 0, 1, 1};
            for (int j = 0; j < 4; ++j)
                out[j] = Vertex{left + xs[j],
                                H - (top + ys[j]),
                                us[j],
                                vs[j],
                                {whole[0], whole[1], whole[2], whole[3]},
                                k.r,
                                k.g,
                                k.b,
                                k.a};
            // Passed as not covering, so these quads are blended whatever their alpha. The same
            // holds for the triangles below.
            batch(name, blend, false, w * h, 4);
            pushQuad(out);
        }
        return;
    }
    // One or two vertices left over at the end are dropped: eight give two triangles.
    const std::size_t n = v.size() - v.size() % 3;
    for (std::size_t i = 0; i < n; i += 3) {
        // Asked for each triangle, so a long list is split over several batches at a triangle's
        // edge and no index points into a batch already drawn.
        batch(name, blend, false, 0, 3);
        const auto base = static_cast<std::uint16_t>(vertices_.size());
        for (std::size_t k = i; k < i + 3; ++k) {
            const Vec2 p = m.apply(v[k].position);
            const Color4B& c = v[k].color;
            vertices_.push_back(Vertex{p.x,
                                       p.y,
                                       clamp01(v[k].texCoord.x / tw),
                                       clamp01(v[k].texCoord.y / th),
                                       {whole[0], whole[1], whole[2], whole[3]},
                                       c.r,
                                       c.g,
                                       c.b,
                                       c.a});
        }
        for (int k = 0; k < 3; ++k) indices_.push_back(static_cast<std::uint16_t>(base + k));
    }
}

void GlesRenderer::drawSolidRect(const Rect& rect, const AffineTransform& local, const Color4B& color,
                                 BlendMode blend) {
    if (clippedAway() || color.a == 0) return;
    const AffineTransform m = frameTransform(local);
    const float H = static_cast<float>(current().height);
    const Color4B& k = color;
    Vertex q[4];
    if (m.b == 0 && m.c == 0) {
        // Whole pixels as the software path takes them: the corner truncated, at least one pixel.
        const Vec2 p0 = m.apply(rect.origin), p1 = m.apply(Vec2(rect.getMaxX(), rect.getMaxY()));
        // Rows from the top: in a target 100 high, a rectangle from y 10 to 30 starts at row 100 -
        // 30 = 70. The min and max keep this right when the transform mirrors the rectangle.
        const float rx = std::min(p0.x, p1.x), ry = H - std::max(p0.y, p1.y);
        // The cast cuts towards zero, so 10.7 becomes 10 and -0.5 becomes 0.
        const float x = static_cast<float>(static_cast<int>(rx)),
                    y = static_cast<float>(static_cast<int>(ry));
        const float w = static_cast<float>(std::max(static_cast<int>(std::fabs(p1.x - p0.x)), 1));
        const float h = static_cast<float>(std::max(static_cast<int>(std::fabs(p1.y - p0.y)), 1));
        const float xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
        for (int i = 0; i < 4; ++i)
            q[i] = Vertex{xs[i], H - ys[i], 0, 0, {kSolid, 0, -1, 0}, k.r, k.g, k.b, k.a};
    } else {
        // In the corner order pushQuad() expects. Rotated or skewed rectangles keep their
        // fractional positions.
        const Vec2 corners[4] = {{rect.getMinX(), rect.getMaxY()},
                                 {rect.getMaxX(), rect.getMaxY()},
                                 {rect.getMinX(), rect.getMinY()},
                                 {rect.getMaxX(), rect.getMinY()}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = m.apply(corners[i]);
            q[i] = Vertex{p.x, p.y, 0, 0, {kSolid, 0, -1, 0}, k.r, k.g, k.b, k.a};
        }
    }
    // The cross product of the top and left edges, which is the area of the parallelogram at any
    // angle.
    const float area =
        std::fabs((q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x));
    // Texture 0 marks a solid, which batch() lets join a batch of any texture.
    batch(0, blend, color.a == 255, area, 4);
    pushQuad(q);
}

// Starts drawing into a new framebuffer of the texture's size; endRenderTarget() later copies the
// result into `target`, which must live until then. Returns false if nothing was opened, in which
// case the caller must not call endRenderTarget(), as that would close an outer target.
bool GlesRenderer::beginRenderTarget(Texture& target, const Color4B& clear) {
    const int w = target.getPixelsWide(), h = target.getPixelsHigh();
    if (w <= 0 || h <= 0 || !program_) return false;
    // Pending vertices belong to the target bound until now.
    flush();
    if (targets_.empty()) {
        // Between frames (a handler reading pixels back): the frame entry is implicit.
        pushFrameTarget();
    }
    Target entry;
    entry.texture = &target;
    entry.width = w;
    entry.height = h;
    glGenTextures(1, &entry.colour);
    glBindTexture(GL_TEXTURE_2D, entry.colour);
    boundTexture_ = entry.colour;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only reserves the storage; the clear below gives it its contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &entry.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.colour, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("renderer: cannot render into a %dx%d texture (framebuffer status 0x%x)", w, h, status);
        glDeleteFramebuffers(1, &entry.framebuffer);
        glDeleteTextures(1, &entry.colour);
        const Target& back = current();
        glBindFramebuffer(GL_FRAMEBUFFER, back.framebuffer ? back.framebuffer : hostFramebuffer_);
        return false;
    }
    targets_.push_back(entry);
    // The viewport and scale follow the size of the target being drawn into. endRenderTarget()
    // sets them back for the one below.
    glViewport(0, 0, w, h);
    glUniform2f(scaleLocation_, 2.0f / w, 2.0f / h);
    // The new target has no clips yet, and the outer target's scissor must not cut its clear.
    glDisable(GL_SCISSOR_TEST);
    // Premultiplied, as everything drawn into it.
    const float a = clear.a / 255.0f;
    // Red 255 at alpha 128, for example, is cleared to about 0.5 in both red and alpha.
    glClearColor(clear.r / 255.0f * a, clear.g / 255.0f * a, clear.b / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void GlesRenderer::readTarget(const Target& t, std::vector<std::uint8_t>& rgba) {
    // Goes to the framebuffer bound now, that of the current target, so it has to happen before
    // another one may be bound below.
    flush();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // `t` need not be on the stack: readWindowPixels() passes a plain entry whose framebuffer is
    // 0, which means the host's.
    const GLint want = t.framebuffer ? static_cast<GLint>(t.framebuffer) : hostFramebuffer_;
    if (bound != want) glBindFramebuffer(GL_FRAMEBUFFER, want);
    rgba.assign(static_cast<std::size_t>(t.width) * t.height * 4, 0);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (bound != want) glBindFramebuffer(GL_FRAMEBUFFER, bound);
    flipRows(rgba, t.width, t.height);
}

void GlesRenderer::endRenderTarget() {
    // The window's entry is never popped here, so an end without a begin does nothing.
    if (targets_.size() < 2) return;
    std::vector<std::uint8_t> rgba;
    readTarget(current(), rgba);
    unpremultiply(rgba);
    // A copy, because the entry is destroyed by the pop while its GL names are still needed for
    // deletion.
    Target t = current();
    targets_.pop_back();
    const Target& back = current();
    glBindFramebuffer(GL_FRAMEBUFFER, back.framebuffer ? back.framebuffer : hostFramebuffer_);
    glViewport(0, 0, back.width, back.height);
    glUniform2f(scaleLocation_, 2.0f / std::max(1, back.width), 2.0f / std::max(1, back.height));
    // Puts back the scissor of the target below, which beginRenderTarget() had switched off.
    applyClip();
    glDeleteFramebuffers(1, &t.framebuffer);
    if (boundTexture_ == t.colour) boundTexture_ = 0;
    glDeleteTextures(1, &t.colour);
    // The texture gets the result as ordinary pixels, straight alpha and top row first, so it can
    // be read or drawn like any other. The GL texture rendered into is not kept.
    if (t.texture) t.texture->setPixels(t.width, t.height, std::move(rgba));
}

bool GlesRenderer::readWindowPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // With capture on, the copy endFrame() took is returned, since a window's buffer need not keep
    // its contents once it has been shown. Otherwise the pixels are read from the framebuffer as
    // it is now.
    if (capture_ && !captured_.empty()) {
        rgba = captured_;
        width = capturedWidth_;
        height = capturedHeight_;
    } else {
        if (!program_ || outputWidth_ <= 0 || outputHeight_ <= 0) return false;
        Target frame;
        frame.width = outputWidth_;
        frame.height = outputHeight_;
        readTarget(frame, rgba);
        width = outputWidth_;
        height = outputHeight_;
    }
    // The window shows no transparency: the picture of it is opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace engine
