#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gpu_cache.h"
#include "engine/render/detail/quad_batch.h"
#include "engine/render/directional_light.h"
#include "engine/render/drawable.h"
#include "engine/render/frustum.h"
#include "engine/render/render_world.h"

namespace engine {
namespace {

// The casual look, lit per vertex (software rendering and phones both like a light fragment stage):
// a sunlit side with a soft wrap into the shade, hemisphere ambient, and a faint rim that keeps
// shapes apart from the background. The normal goes through the model matrix divided by its squared
// axis scales, which is the inverse transpose for any rotation and scale (shear aside).
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uUnlit;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    mat3 linear = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vec3 n = normalize(linear * (aNormal / scale2));
    float facing = dot(n, -uLightDirection);
    float diffuse = clamp(facing, 0.0, 1.0) * 0.8 + (facing * 0.5 + 0.5) * 0.2;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - world);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.10;
    vec3 light = uUnlit > 0.5 ? vec3(1.0) : ambient + uLightColor * diffuse;
    vColor = vec4(iColor.rgb * light + vec3(uUnlit > 0.5 ? 0.0 : rim), iColor.a);
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = min(texture(uTexture, vUv) * vColor, vec4(1.0));
}
)";

// Blob shadows are built on the CPU, four corners a disc, and drawn in one call: each disc is too
// small to be worth an instance.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;  // x, y across the disc (-1..1), opacity
uniform mat4 uViewProjection;
out vec3 vShape;
void main() {
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec3 vShape;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float d = length(vShape.xy);
    float a = vShape.z * (1.0 - smoothstep(0.3, 1.0, d));
    if (a <= 0.002) discard;
    fragColor = vec4(uShadowColor, a);
}
)";

constexpr int kInstanceFloats = 16;     // model rows 12, colour 4
constexpr int kShadowVertexFloats = 6;  // position 3, across the disc 2, opacity 1
constexpr float kShadowLift = 0.015f;
// GPU copies whose mesh or texture is gone are freed every second or so (texts make a new texture
// whenever they change); copies unused for ten seconds go too.
constexpr int64_t kCollectEvery = 60;
constexpr int64_t kKeepUnused = 600;

struct Item {
    gl::GpuMesh* mesh;
    GLuint texture;
    bool unlit;
    bool mirrored;
    bool transparent;
    Aabb bounds;
    std::array<float, kInstanceFloats> instance;
};

bool SameBatch(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit && a.mirrored == b.mirrored;
}
bool BatchLess(const Item& a, const Item& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.unlit != b.unlit) return a.unlit < b.unlit;
    return a.mirrored < b.mirrored;
}

}  // namespace

struct Renderer::Gpu {
    gl::MeshCache meshes;
    gl::TextureCache textures;
    gl::QuadBatch quads;
    GLuint meshProgram = 0;
    GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambientSky = -1, ambientGround = -1,
          cameraPosition = -1, unlit = -1, sampler = -1;
    GLuint shadowProgram = 0;
    GLint shadowViewProjection = -1, shadowColor = -1;
    GLuint shadowVertexArray = 0, shadowVertices = 0, shadowIndices = 0;
    size_t shadowIndexCapacity = 0;  // in discs
    GLuint instanceBuffer = 0;
    int64_t frame = 0;

    // Scratch, kept between frames so that a steady scene allocates nothing.
    std::vector<Item> items;
    std::vector<uint32_t> order;
    std::vector<float> upload;
    std::vector<BlobShadow::Disc> discs;

    bool Init();
    void Release();
    void UploadInstances(const std::vector<uint32_t>& indices);
    /// The shadow vertex array must be bound.
    void EnsureShadowIndices(size_t discs);
    void DrawRuns(const std::vector<uint32_t>& indices, Stats& stats);
};

bool Renderer::Gpu::Init() {
    meshProgram = gl::BuildProgram("mesh", kMeshVertex, kMeshFragment);
    shadowProgram = meshProgram ? gl::BuildProgram("blob shadow", kShadowVertex, kShadowFragment) : 0;
    if (!meshProgram || !shadowProgram || !quads.Init()) return false;
    viewProjection = gl::Uniform(meshProgram, "uViewProjection");
    lightDirection = gl::Uniform(meshProgram, "uLightDirection");
    lightColor = gl::Uniform(meshProgram, "uLightColor");
    ambientSky = gl::Uniform(meshProgram, "uAmbientSky");
    ambientGround = gl::Uniform(meshProgram, "uAmbientGround");
    cameraPosition = gl::Uniform(meshProgram, "uCameraPosition");
    unlit = gl::Uniform(meshProgram, "uUnlit");
    sampler = gl::Uniform(meshProgram, "uTexture");
    shadowViewProjection = gl::Uniform(shadowProgram, "uViewProjection");
    shadowColor = gl::Uniform(shadowProgram, "uShadowColor");
    textures.Init();
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &shadowVertexArray);
    glGenBuffers(1, &shadowVertices);
    glGenBuffers(1, &shadowIndices);
    glBindVertexArray(shadowVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVertices);
    const GLsizei stride = kShadowVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndices);
    glBindVertexArray(0);
    return true;
}

void Renderer::Gpu::Release() {
    meshes.Clear();
    textures.Clear();
    quads.Release();
    if (meshProgram) glDeleteProgram(meshProgram);
    if (shadowProgram) glDeleteProgram(shadowProgram);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (shadowVertexArray) glDeleteVertexArrays(1, &shadowVertexArray);
    if (shadowVertices) glDeleteBuffers(1, &shadowVertices);
    if (shadowIndices) glDeleteBuffers(1, &shadowIndices);
    meshProgram = shadowProgram = instanceBuffer = shadowVertexArray = shadowVertices = shadowIndices = 0;
    shadowIndexCapacity = 0;
}

void Renderer::Gpu::UploadInstances(const std::vector<uint32_t>& indices) {
    upload.resize(indices.size() * kInstanceFloats);
    float* out = upload.data();
    for (const uint32_t i : indices) {
        std::memcpy(out, items[i].instance.data(), sizeof(float) * kInstanceFloats);
        out += kInstanceFloats;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(float)), upload.data(),
                 GL_STREAM_DRAW);
}

void Renderer::Gpu::EnsureShadowIndices(size_t discs) {
    if (discs <= shadowIndexCapacity) return;
    size_t capacity = shadowIndexCapacity ? shadowIndexCapacity : 256;
    while (capacity < discs) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t d = 0; d < capacity; ++d) {
        const uint32_t v = d * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    shadowIndexCapacity = capacity;
}

// Draws `indices` (already uploaded in this order) as runs of the same batch, one instanced call a run.
void Renderer::Gpu::DrawRuns(const std::vector<uint32_t>& indices, Stats& stats) {
    GLuint boundTexture = ~0u;
    int boundUnlit = -1;
    int boundMirrored = -1;
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (size_t begin = 0; begin < indices.size();) {
        const Item& first = items[indices[begin]];
        size_t end = begin + 1;
        while (end < indices.size() && SameBatch(items[indices[end]], first)) ++end;
        if (first.texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = first.texture);
        if (static_cast<int>(first.unlit) != boundUnlit) {
            boundUnlit = first.unlit;
            glUniform1f(unlit, first.unlit ? 1.0f : 0.0f);
        }
        if (static_cast<int>(first.mirrored) != boundMirrored) {
            boundMirrored = first.mirrored;
            glFrontFace(first.mirrored ? GL_CW : GL_CCW);  // a mirrored matrix turns the winding over
        }
        glBindVertexArray(first.mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t base = begin * stride;
        for (GLuint r = 0; r < 3; ++r)
            glVertexAttribPointer(gl::kInstanceRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + r * 4 * sizeof(float)));
        glVertexAttribPointer(gl::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + 12 * sizeof(float)));
        const auto count = static_cast<GLsizei>(end - begin);
        if (first.mesh->indexed)
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr, count);
        else
            glDrawArraysInstanced(GL_TRIANGLES, 0, first.mesh->count, count);
        ++stats.drawCalls;
        stats.instances += count;
        begin = end;
    }
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
}

Renderer::Renderer(Scene& scene) : scene_(scene) {
    scene.AddPhaseHook(FramePhase::Render, "Renderer", [this] { RenderFrame(); });
    scene.AddPhaseHook(FramePhase::EndOfFrame, "Screen capture", [this] { EndOfFrame(); });
}

// Without DetachGpu the GPU objects are left to the context (the caches make no GL calls here,
// since the context may already be gone).
Renderer::~Renderer() = default;

Renderer& Renderer::Of(Scene& scene) {
    if (Renderer* existing = scene.GetService<Renderer>()) return *existing;
    return scene.AddService<Renderer>(scene);
}

bool Renderer::AttachGpu() {
    if (gpu_) return true;
    if (epoxy_gl_version() < 30) {
        Log::Error("the renderer needs OpenGL ES 3.0; this context offers {}",
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        return false;
    }
    auto gpu = std::make_unique<Gpu>();
    if (!gpu->Init()) {
        gpu->Release();
        return false;
    }
    gpu_ = std::move(gpu);
    return true;
}

void Renderer::DetachGpu() {
    if (!gpu_) return;
    gpu_->Release();
    gpu_.reset();
}

bool Renderer::gpuAttached() const {
    return gpu_ != nullptr;
}

void Renderer::SetOverlay(std::function<void(QuadSink&)> overlay) {
    overlay_ = std::move(overlay);
}

const Renderer::Stats& Renderer::stats() const {
    return stats_;
}

void Renderer::RenderFrame() {
    stats_ = {};
    if (!gpu_) return;
    const auto started = std::chrono::steady_clock::now();
    Gpu& gpu = *gpu_;
    const int64_t frame = ++gpu.frame;
    const Screen screen = Screen::Of(scene_);
    glViewport(0, 0, screen.width(), screen.height());
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Cameras by depth; the stable sort keeps hierarchy order among equal depths.
    std::vector<Camera*> cameras = scene_.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    stats_.cameras = static_cast<int>(cameras.size());

    RenderWorld& world = RenderWorld::Of(scene_);
    gpu.items.clear();
    if (!cameras.empty()) {
        for (const Drawable* drawable : world.drawables()) {
            const Material* material = drawable->drawnMaterial();
            const std::shared_ptr<Mesh>& mesh = drawable->drawnMesh();
            if (!material || !mesh || material->color.a <= 0.0f) continue;
            gl::GpuMesh* gpuMesh = gpu.meshes.Get(mesh, frame);
            if (!gpuMesh) continue;
            const Matrix4 model = drawable->transform().localToWorldMatrix();
            const glm::mat3 linear(model);
            const float determinant = glm::determinant(linear);
            if (std::abs(determinant) < 1e-12f) continue;  // scaled to nothing
            Item& item = gpu.items.emplace_back();
            item.mesh = gpuMesh;
            item.texture = gpu.textures.Get(material->texture, frame);
            item.unlit = material->unlit;
            item.mirrored = determinant < 0.0f;
            item.transparent = material->transparent();
            item.bounds = TransformAabb(gpuMesh->bounds, model);
            float* out = item.instance.data();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) *out++ = model[c][r];
            for (int k = 0; k < 4; ++k) *out++ = material->color[k];
        }
        gpu.discs.clear();
        for (const BlobShadow* shadow : world.blobShadows()) {
            const BlobShadow::Disc disc = shadow->ComputeDisc();
            if (disc.opacity > 0.003f && disc.radius > 0.0f) gpu.discs.push_back(disc);
        }
    }

    Vector3 lightDirection(0.0f, -1.0f, 0.0f), lightColor(0.0f);
    if (const DirectionalLight* light = world.light()) {
        lightDirection = light->direction();
        lightColor = light->color * light->intensity;
    }

    bool first = true;
    for (const Camera* camera : cameras) {
        const Vector4& background = camera->backgroundColor;
        glDepthMask(GL_TRUE);  // a clear of the depth buffer obeys the mask the last pass left
        if (first || camera->clearFlags == Camera::Clear::ColorAndDepth) {
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera->clearFlags == Camera::Clear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        first = false;
        const Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        const Frustum frustum = Frustum::FromViewProjection(viewProjection);
        const Vector3 eye = camera->transform().position();

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glUseProgram(gpu.meshProgram);
        glUniformMatrix4fv(gpu.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(gpu.lightDirection, 1, &lightDirection[0]);
        glUniform3fv(gpu.lightColor, 1, &lightColor[0]);
        glUniform3fv(gpu.ambientSky, 1, &world.ambientSkyColor[0]);
        glUniform3fv(gpu.ambientGround, 1, &world.ambientGroundColor[0]);
        glUniform3fv(gpu.cameraPosition, 1, &eye[0]);
        glUniform1i(gpu.sampler, 0);
        glActiveTexture(GL_TEXTURE0);

        // Opaque, grouped into instanced batches.
        std::vector<uint32_t>& order = gpu.order;
        order.clear();
        for (uint32_t i = 0; i < gpu.items.size(); ++i) {
            const Item& item = gpu.items[i];
            if (item.transparent) continue;
            if (frustum.Intersects(item.bounds))
                order.push_back(i);
            else
                ++stats_.culled;
        }
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return BatchLess(gpu.items[a], gpu.items[b]); });
        gpu.UploadInstances(order);
        gpu.DrawRuns(order, stats_);

        // Blob shadows, over the ground and under what stands on it.
        gpu.upload.clear();
        for (const BlobShadow::Disc& disc : gpu.discs) {
            const Aabb box{disc.center - Vector3(disc.radius, 0.05f, disc.radius),
                           disc.center + Vector3(disc.radius, 0.05f, disc.radius)};
            if (!frustum.Intersects(box)) continue;
            const float y = disc.center.y + kShadowLift;
            for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)})
                gpu.upload.insert(gpu.upload.end(),
                                  {disc.center.x + corner.x * disc.radius, y,
                                   disc.center.z - corner.y * disc.radius, corner.x, corner.y, disc.opacity});
        }
        if (!gpu.upload.empty()) {
            const size_t count = gpu.upload.size() / (4 * kShadowVertexFloats);
            glUseProgram(gpu.shadowProgram);
            glUniformMatrix4fv(gpu.shadowViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
            glUniform3fv(gpu.shadowColor, 1, &world.shadowColor[0]);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
            glBindVertexArray(gpu.shadowVertexArray);
            gpu.EnsureShadowIndices(count);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.shadowVertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.upload.size() * sizeof(float)),
                         gpu.upload.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
            glBindVertexArray(0);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_CULL_FACE);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            ++stats_.drawCalls;
            stats_.shadows += static_cast<int>(count);
            glUseProgram(gpu.meshProgram);
        }

        // Transparent, far to near, blended over everything opaque.
        order.clear();
        for (uint32_t i = 0; i < gpu.items.size(); ++i) {
            const Item& item = gpu.items[i];
            if (!item.transparent) continue;
            if (frustum.Intersects(item.bounds))
                order.push_back(i);
            else
                ++stats_.culled;
        }
        if (!order.empty()) {
            auto distance = [&](uint32_t i) { return glm::length(gpu.items[i].bounds.center() - eye); };
            std::stable_sort(order.begin(), order.end(),
                             [&](uint32_t a, uint32_t b) { return distance(a) > distance(b); });
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            gpu.UploadInstances(order);
            gpu.DrawRuns(order, stats_);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    }
    if (cameras.empty()) {
        glClearColor(0.08f, 0.08f, 0.10f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    if (overlay_) {
        gpu.quads.Begin(gpu.textures, screen.width(), screen.height(), frame);
        overlay_(gpu.quads);  // a throw leaves through the Render hook's boundary; End runs next frame
        gpu.quads.End();
        stats_.quads = gpu.quads.quadCount();
        stats_.drawCalls += gpu.quads.drawCalls();
    }
    glUseProgram(0);

    if (frame % kCollectEvery == 0) {
        gpu.meshes.Collect(frame - kKeepUnused);
        gpu.textures.Collect(frame - kKeepUnused);
    }
    stats_.cpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::Finish() const {
    if (gpu_) glFinish();
}

std::optional<Bitmap> Renderer::ReadFrame() const {
    if (!gpu_) return std::nullopt;
    const Screen screen = Screen::Of(scene_);
    Bitmap image{screen.width(), screen.height(), {}};
    const size_t row = static_cast<size_t>(image.width) * 4u;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(image.height - 1 - y) * row], row);
    // The screen is opaque: what blending left in the alpha channel is not part of the picture.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Renderer::CaptureToPng(const std::filesystem::path& path) {
    const std::optional<Bitmap> image = ReadFrame();
    if (!image) {
        Log::Error("cannot capture {}: nothing is drawn without a window", path.string());
        return false;
    }
    return WritePng(path, *image);
}

void Renderer::CaptureAtEndOfFrame(std::filesystem::path path) {
    pendingCapture_ = std::move(path);
}

void Renderer::SetKeepLastFrame(bool keep) {
    keepLastFrame_ = keep;
    if (!keep) lastFrame_ = {};
}

bool Renderer::WriteLastFrame(const std::filesystem::path& path) const {
    if (lastFrame_.empty()) {
        Log::Error("cannot capture {}: no frame was drawn", path.string());
        return false;
    }
    return WritePng(path, lastFrame_);
}

void Renderer::EndOfFrame() {
    if (pendingCapture_) {
        const std::filesystem::path path = std::move(*pendingCapture_);
        pendingCapture_.reset();
        if (CaptureToPng(path)) Log::Info("screenshot written to {}", path.string());
    }
    if (keepLastFrame_ && gpu_) {
        if (std::optional<Bitmap> image = ReadFrame()) lastFrame_ = std::move(*image);
    }
}

}  // namespace engine
