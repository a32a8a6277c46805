#include "engine/render/renderer.h"

#include "engine/render/gl_functions.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

// The caller frees the text.
EM_JS(char*, posedrop_webgl_renderer, (), {
    var info = GLctx.getExtension("WEBGL_debug_renderer_info");
    return allocateUTF8(String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER)));
});
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/detail/billboard_pass.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gpu_cache.h"
#include "engine/render/detail/quad_batch.h"
#include "engine/render/detail/shaders.h"
#include "engine/render/directional_light.h"
#include "engine/render/drawable.h"
#include "engine/render/frustum.h"
#include "engine/render/render_world.h"

namespace engine {
namespace {

constexpr int kInstanceFloats = 16;     // model rows 12, colour 4
constexpr int kShadowVertexFloats = 9;  // position 3, across the disc 2, colour 3 and opacity
// Raises the discs a little above their ground, so that the two do not fight over the same depth.
constexpr float kShadowLift = 0.015f;
// GPU copies whose mesh or texture is gone are freed every second or so (texts make a new texture
// whenever they change); copies unused for ten seconds go too.
constexpr int64_t kCollectEvery = 60;
// Both limits count rendered frames, so they last longer when the frame rate is below 60.
constexpr int64_t kKeepUnused = 600;

// One drawable, flattened for this frame. The mesh pointer comes from the cache, which may free
// its copy in Collect, so items must not be used in a later frame.
struct Item {
    gl::GpuMesh* mesh;
    GLuint texture;
    bool unlit;
    // The model matrix flips handedness, as a scale of (-1, 1, 1) does; the front face has to be
    // swapped for it.
    bool mirrored;
    bool transparent;
    // In world space, ready for the frustum test.
    Aabb bounds;
    std::array<float, kInstanceFloats> instance;
};

// Colour and matrix may differ within a batch, since they travel per instance. `transparent` is
// not compared because Cull never puts both kinds in one list.
bool SameBatch(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit && a.mirrored == b.mirrored;
}
// Compares the same four fields as SameBatch, so sorting brings equal items together. A field
// added to one must be added to the other, or batches break apart or mix.
bool BatchLess(const Item& a, const Item& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.unlit != b.unlit) return a.unlit < b.unlit;
    return a.mirrored < b.mirrored;
}

// What one camera sees and from where, with the frame's light.
struct CameraView {
    // Kept beside the combined matrix for the billboard pass; the other passes need only the
    // product.
    Matrix4 worldToCamera;
    Matrix4 viewProjection;
    Frustum frustum;
    Vector3 eye;
    Vector3 lightDirection;
    Vector3 lightColor;
};

// Where `t` stands in the hierarchy: the sibling index of each of its parents from the root down, then
// its own; comparing two of them compares hierarchy order.
void HierarchyPlace(const Transform& t, std::vector<int>& place) {
    place.clear();
    for (const Transform* at = &t; at; at = at->parent()) place.push_back(at->GetSiblingIndex());
    std::reverse(place.begin(), place.end());
}

// The enabled cameras on active objects (as they registered, no walk of the tree) by depth, and in
// hierarchy order among equal depths. A scene has a few cameras, so finding their places is cheap.
void CamerasByDepth(const Scene& scene, std::vector<Camera*>& cameras) {
    cameras = Camera::enabledCameras(scene);
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    if (cameras.size() < 2) return;
    std::vector<std::pair<Camera*, std::vector<int>>> placed(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        placed[i].first = cameras[i];
        HierarchyPlace(cameras[i]->transform(), placed[i].second);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.first->depth != b.first->depth) return a.first->depth < b.first->depth;
        return a.second < b.second;
    });
    for (size_t i = 0; i < cameras.size(); ++i) cameras[i] = placed[i].first;
}

// Collects the overlay's quads, so that the renderer knows before it draws anything what they cover.
class RecordingSink final : public QuadSink {
public:
    explicit RecordingSink(std::vector<Quad2D>& quads) : quads_(quads) {}
    void Draw(const Quad2D& quad) override { quads_.push_back(quad); }

private:
    std::vector<Quad2D>& quads_;
};

// A quad of plain opaque colour whose sides run along the screen's edges or beyond them: nothing
// drawn before it shows.
bool CoversScreen(const Quad2D& quad, int width, int height) {
    if (quad.texture || quad.color.a < 1.0f || quad.radialFill < 1.0f) return false;
    const Vector2* c = quad.corners;  // bottom-left, bottom-right, top-right, top-left
    const bool upright = c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y;
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    const float bottom = std::min(c[0].y, c[3].y), top = std::max(c[0].y, c[3].y);
    return upright && left <= 0.0f && bottom <= 0.0f && right >= static_cast<float>(width) &&
           top >= static_cast<float>(height);
}

// Clears what the camera asks for; the first camera of a frame clears everything.
void ClearFor(const Camera& camera, bool firstOfFrame) {
    const Vector4& background = camera.backgroundColor;
    glDepthMask(GL_TRUE);  // a clear of the depth buffer obeys the mask the last pass left
    if (firstOfFrame || camera.clearFlags == Camera::Clear::ColorAndDepth) {
        // The background's alpha is ignored; the target starts out opaque.
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::Clear::DepthOnly) {
        // Keeps the picture of the earlier cameras but lets this one draw over it at any distance.
        // With other flags both buffers stay as they are.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

CameraView ViewOf(const Camera& camera, const RenderWorld& world) {
    CameraView view;
    view.worldToCamera = camera.worldToCameraMatrix();
    // Read from right to left: a point goes to camera space first, then through the projection.
    view.viewProjection = camera.projectionMatrix() * view.worldToCamera;
    view.frustum = Frustum::FromViewProjection(view.viewProjection);
    view.eye = camera.transform().position();
    // Without a light the colour stays black, and the direction is still a unit vector.
    view.lightDirection = Vector3(0.0f, -1.0f, 0.0f);
    view.lightColor = Vector3(0.0f);
    if (const DirectionalLight* light = world.light()) {
        view.lightDirection = light->direction();
        view.lightColor = light->color * light->intensity;
    }
    return view;
}

}  // namespace

struct Renderer::Gpu {
    gl::MeshCache meshes;
    gl::TextureCache textures;
    gl::QuadBatch quads;
    gl::BillboardPass billboards;
    GLuint meshProgram = 0;
    // GL silently ignores a uniform set at location -1.
    GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambientSky = -1, ambientGround = -1,
          cameraPosition = -1, unlit = -1, sampler = -1;
    GLuint shadowProgram = 0;
    GLint shadowViewProjection = -1;
    GLuint shadowVertexArray = 0, shadowVertices = 0, shadowIndices = 0;
    size_t shadowIndexCapacity = 0;  // in discs
    GLuint instanceBuffer = 0;
    // Advances only in RenderFrame with a GPU attached; the caches date the use of their entries
    // by it.
    int64_t frame = 0;

    // Scratch, kept between frames so that a steady scene allocates nothing.
    std::vector<Item> items;
    std::vector<uint32_t> order;
    std::vector<float> upload;
    std::vector<BlobShadow::Disc> discs;
    std::vector<Camera*> cameras;
    std::vector<Quad2D> overlayQuads;

    // The cameras' own buffer when they draw at less than the screen's resolution.
    GLuint sceneFramebuffer = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;

    // After a failure some objects may exist already, so the caller has to call Release.
    bool Init(gl::ProgramCache& programs);
    void Release();

    // The steps of a frame: what is drawn is gathered once, then each camera draws the opaque items,
    // the blob shadows, the transparent items and the billboard sets inside its view.
    void Gather(const RenderWorld& world, int64_t frame);
    void DrawOpaque(const CameraView& view, const RenderWorld& world, Stats& stats);
    void DrawShadows(const CameraView& view, const RenderWorld& world, Stats& stats);
    void DrawTransparent(const CameraView& view, Stats& stats);
    void DrawBillboards(const CameraView& view, const RenderWorld& world, int64_t frame, Stats& stats);

    /// Fills `order` with the opaque or the transparent items inside the frustum, counting the others
    /// as culled.
    void Cull(const Frustum& frustum, bool transparent, Stats& stats);
    void UploadInstances(const std::vector<uint32_t>& indices);
    /// The shadow vertex array must be bound.
    void EnsureShadowIndices(size_t discs);
    void DrawRuns(const std::vector<uint32_t>& indices, Stats& stats);
    /// Binds a colour and depth buffer of `width` x `height` for the cameras, made or remade as needed.
    void BindSceneTarget(int width, int height);
    void ReleaseSceneTarget();
};

void Renderer::Gpu::BindSceneTarget(int width, int height) {
    if (!sceneFramebuffer) {
        glGenFramebuffers(1, &sceneFramebuffer);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    if (width == sceneWidth && height == sceneHeight) return;
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    sceneWidth = width;
    sceneHeight = height;
}

void Renderer::Gpu::ReleaseSceneTarget() {
    if (sceneFramebuffer) glDeleteFramebuffers(1, &sceneFramebuffer);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFramebuffer = sceneColor = sceneDepth = 0;
    sceneWidth = sceneHeight = 0;
}

bool Renderer::Gpu::Init(gl::ProgramCache& programs) {
    meshProgram = programs.Build("mesh", gl::kMeshVertex, gl::kMeshFragment);
    shadowProgram = meshProgram ? programs.Build("blob shadow", gl::kShadowVertex, gl::kShadowFragment) : 0;
    // Stops at the first failure; names not yet created stay 0, which Release skips.
    if (!meshProgram || !shadowProgram || !quads.Init(programs) || !billboards.Init(programs)) return false;
    viewProjection = gl::Uniform(meshProgram, "uViewProjection");
    lightDirection = gl::Uniform(meshProgram, "uLightDirection");
    lightColor = gl::Uniform(meshProgram, "uLightColor");
    ambientSky = gl::Uniform(meshProgram, "uAmbientSky");
    ambientGround = gl::Uniform(meshProgram, "uAmbientGround");
    cameraPosition = gl::Uniform(meshProgram, "uCameraPosition");
    unlit = gl::Uniform(meshProgram, "uUnlit");
    sampler = gl::Uniform(meshProgram, "uTexture");
    shadowViewProjection = gl::Uniform(shadowProgram, "uViewProjection");
    textures.Init();
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &shadowVertexArray);
    glGenBuffers(1, &shadowVertices);
    glGenBuffers(1, &shadowIndices);
    // The vertex array records the attribute layout and the index buffer bound below, so it has to
    // be bound first.
    glBindVertexArray(shadowVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVertices);
    // 9 floats are 36 bytes a vertex, with the attributes at bytes 0, 12 and 20.
    const GLsizei stride = kShadowVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndices);
    // Unbound so that a later index buffer binding does not end up in this vertex array.
    glBindVertexArray(0);
    return true;
}

void Renderer::Gpu::Release() {
    ReleaseSceneTarget();
    meshes.Clear();
    textures.Clear();
    quads.Release();
    billboards.Release();
    if (meshProgram) glDeleteProgram(meshProgram);
    if (shadowProgram) glDeleteProgram(shadowProgram);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (shadowVertexArray) glDeleteVertexArrays(1, &shadowVertexArray);
    if (shadowVertices) glDeleteBuffers(1, &shadowVertices);
    if (shadowIndices) glDeleteBuffers(1, &shadowIndices);
    meshProgram = shadowProgram = instanceBuffer = shadowVertexArray = shadowVertices = shadowIndices = 0;
    shadowIndexCapacity = 0;
}

void Renderer::Gpu::Gather(const RenderWorld& world, int64_t frame) {
    for (const Drawable* drawable : world.drawables()) {
        const Material* material = drawable->drawnMaterial();
        const std::shared_ptr<Mesh>& mesh = drawable->drawnMesh();
        // Alpha zero would leave nothing visible, so such an item costs no upload either.
        if (!material || !mesh || material->color.a <= 0.0f) continue;
        gl::GpuMesh* gpuMesh = meshes.Get(mesh, frame);
        if (!gpuMesh) continue;
        const Matrix4 model = drawable->transform().localToWorldMatrix();
        const glm::mat3 linear(model);
        const float determinant = glm::determinant(linear);
        // Such a matrix flattens the mesh. A scale of 0.001 on all axes gives 1e-9 and still
        // draws; zero on one axis gives 0 and is skipped.
        if (std::abs(determinant) < 1e-12f) continue;  // scaled to nothing
        // Added only after the last `continue`, so no half-filled item stays in the list.
        Item& item = items.emplace_back();
        item.mesh = gpuMesh;
        item.texture = textures.Get(material->texture, frame);
        item.unlit = material->unlit;
        item.mirrored = determinant < 0.0f;
        item.transparent = material->transparent();
        item.bounds = TransformAabb(gpuMesh->bounds, model);
        // glm stores columns, so this writes the upper three rows; the fourth is left out as it is
        // (0, 0, 0, 1) for such a transform. The translation lands in floats 3, 7 and 11.
        float* out = item.instance.data();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) *out++ = model[c][r];
        for (int k = 0; k < 4; ++k) *out++ = material->color[k];
    }
    for (const BlobShadow* shadow : world.blobShadows()) {
        const BlobShadow::Disc disc = shadow->ComputeDisc();
        // Discs too faint to notice or without size are dropped before any camera tests them.
        if (disc.opacity > 0.003f && disc.radius > 0.0f) discs.push_back(disc);
    }
}

// Opaque, grouped into instanced batches; leaves the mesh program in use for the steps after it.
void Renderer::Gpu::DrawOpaque(const CameraView& view, const RenderWorld& world, Stats& stats) {
    // Sets every state it relies on, since the billboards or the overlay drawn before may have
    // left other values.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(meshProgram);
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(lightDirection, 1, &view.lightDirection[0]);
    glUniform3fv(lightColor, 1, &view.lightColor[0]);
    glUniform3fv(ambientSky, 1, &world.ambientSkyColor[0]);
    glUniform3fv(ambientGround, 1, &world.ambientGroundColor[0]);
    glUniform3fv(cameraPosition, 1, &view.eye[0]);
    glUniform1i(sampler, 0);
    glActiveTexture(GL_TEXTURE0);

    Cull(view.frustum, false, stats);
    // Sorted for few draw calls, not by distance: the depth test settles what is in front.
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return BatchLess(items[a], items[b]); });
    UploadInstances(order);
    DrawRuns(order, stats);
}

// Blob shadows, over the ground and under what stands on it.
void Renderer::Gpu::DrawShadows(const CameraView& view, const RenderWorld& world, Stats& stats) {
    upload.clear();
    const Vector3& color = world.shadowColor;
    for (const BlobShadow::Disc& disc : discs) {
        // The disc is flat, so the box gets a small thickness for the frustum test.
        const Aabb box{disc.center - Vector3(disc.radius, 0.05f, disc.radius),
                       disc.center + Vector3(disc.radius, 0.05f, disc.radius)};
        if (!view.frustum.Intersects(box)) continue;
        const float y = disc.center.y + kShadowLift;
        for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)})
            upload.insert(upload.end(),
                          {disc.center.x + corner.x * disc.radius, y, disc.center.z - corner.y * disc.radius,
                           corner.x, corner.y, color.r, color.g, color.b, disc.opacity});
    }
    // Returns before any state changes, with the mesh program still in use.
    if (upload.empty()) return;
    // Four vertices of 9 floats make 36 a disc, so 72 floats are 2 discs.
    const size_t count = upload.size() / (4 * kShadowVertexFloats);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: at 0.5 over 1 it gives 0.5
    // + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows are still tested against depth but do not write it, so overlapping discs all blend
    // and nothing drawn later is hidden by them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(shadowVertexArray);
    EnsureShadowIndices(count);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(float)), upload.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Puts back the state and, below, the program that DrawTransparent expects.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.shadows += static_cast<int>(count);
    glUseProgram(meshProgram);
}

// Transparent, far to near, blended over everything opaque (with the mesh program's uniforms of the
// opaque step).
void Renderer::Gpu::DrawTransparent(const CameraView& view, Stats& stats) {
    Cull(view.frustum, true, stats);
    if (order.empty()) return;
    // Measured to the centre of the bounds, one value for a whole item, so items that pass through
    // each other are not sorted piece by piece.
    auto distance = [&](uint32_t i) { return glm::length(items[i].bounds.center() - view.eye); };
    // Distance decides before batching: only neighbours in this order can share a call, so meshes
    // A, B, A take three. Equal distances keep the gathered order, which avoids flicker.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A transparent surface must not hide what is blended after it; opaque surfaces in front still
    // hide it through the depth test.
    glDepthMask(GL_FALSE);
    UploadInstances(order);
    DrawRuns(order, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Particles and other billboards, blended over everything.
void Renderer::Gpu::DrawBillboards(const CameraView& view, const RenderWorld& world, int64_t frame,
                                   Stats& stats) {
    const auto drawn = billboards.Draw(world.billboardSets(), view.worldToCamera, view.viewProjection,
                                       view.frustum, textures, frame);
    stats.drawCalls += drawn.drawCalls;
    stats.billboards += drawn.billboards;
}

void Renderer::Gpu::Cull(const Frustum& frustum, bool transparent, Stats& stats) {
    order.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // Items of the other kind are not counted here; their own step does that. An item outside
        // the view of two cameras therefore counts twice in a frame.
        if (item.transparent != transparent) continue;
        if (frustum.Intersects(item.bounds))
            order.push_back(i);
        else
            ++stats.culled;
    }
}

void Renderer::Gpu::UploadInstances(const std::vector<uint32_t>& indices) {
    // Entry k of the list starts at float 16 * k. An empty list uploads nothing, and DrawRuns then
    // draws nothing.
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
    // Doubles from 256, so 300 discs make room for 512 and growth is rare.
    size_t capacity = shadowIndexCapacity ? shadowIndexCapacity : 256;
    while (capacity < discs) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t d = 0; d < capacity; ++d) {
        // The pattern depends only on the disc's number, so the buffer is rebuilt only to grow.
        // Disc 1 gets 4, 5, 6 and 4, 6, 7.
        const uint32_t v = d * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    // Fills the index buffer recorded in the bound vertex array; with another one bound, its
    // indices would be overwritten.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    shadowIndexCapacity = capacity;
}

// Draws `indices` (already uploaded in this order) as runs of the same batch, one instanced call a run.
void Renderer::Gpu::DrawRuns(const std::vector<uint32_t>& indices, Stats& stats) {
    // Starting values that no run can match, so the first run sets texture, unlit flag and front
    // face.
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
        // glVertexAttribPointer takes whatever buffer is bound at the call, so the instance buffer
        // is bound before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL ES 3.0 has no first-instance argument, so the pointers are moved to the start of
        // the run instead: a run from entry 5 begins at byte 5 * 64 = 320.
        const size_t base = begin * stride;
        for (GLuint r = 0; r < 3; ++r)
            glVertexAttribPointer(gl::kInstanceRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + r * 4 * sizeof(float)));
        glVertexAttribPointer(gl::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + 12 * sizeof(float)));
        const auto count = static_cast<GLsizei>(end - begin);
        // `count` of the mesh means indices in the first case and vertices in the second.
        if (first.mesh->indexed)
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr, count);
        else
            glDrawArraysInstanced(GL_TRIANGLES, 0, first.mesh->count, count);
        ++stats.drawCalls;
        stats.instances += count;
        begin = end;
    }
    glBindVertexArray(0);
    // The last run may have been mirrored; later passes should find the usual winding.
    glFrontFace(GL_CCW);
}

// Both hooks capture `this`, so the renderer must stay at its address for as long as the scene may
// run them.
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

bool Renderer::AttachGpu(const std::filesystem::path& programCache) {
    if (gpu_) return true;
    if (!GlFunctionsLoaded()) {
        Log::Error(
            "the renderer has no OpenGL ES functions: they are looked up when the window makes its context");
        return false;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (GlesVersion(version ? version : "") < 30) {
        Log::Error("the renderer needs OpenGL ES 3.0; this context offers {}",
                   version ? version : "no version");
        return false;
    }
    softwareRenderer_ = IsSoftwareRenderer(CurrentRendererName());
    auto gpu = std::make_unique<Gpu>();
    gl::ProgramCache programs(programCache);
    if (!gpu->Init(programs)) {
        gpu->Release();
        return false;
    }
    programs.Save();
    programsLoaded_ = programs.loaded();
    gpu_ = std::move(gpu);
    return true;
}

// Call it while the context is still current, since it deletes GL objects. The renderer can be
// attached again afterwards.
void Renderer::DetachGpu() {
    if (!gpu_) return;
    gpu_->Release();
    gpu_.reset();
}

bool Renderer::gpuAttached() const {
    return gpu_ != nullptr;
}

// Keeps the value of the last successful attach, even after DetachGpu.
int Renderer::programsLoaded() const {
    return programsLoaded_;
}

// An empty function turns the overlay off.
void Renderer::SetOverlay(std::function<void(QuadSink&)> overlay) {
    overlay_ = std::move(overlay);
}

const Renderer::Stats& Renderer::stats() const {
    return stats_;
}

bool IsSoftwareRenderer(std::string_view renderer) {
    for (const std::string_view software :
         {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

std::string CurrentRendererName() {
#ifdef __EMSCRIPTEN__
    char* unmasked = posedrop_webgl_renderer();
    std::string name = unmasked ? unmasked : "";
    std::free(unmasked);
    return name;
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
#endif
}

float ResolveRenderScale(float asked, bool softwareRenderer, int width, int height) {
    if (asked > 0.0f && asked <= 1.0f) return asked;
    if (asked != kAutoRenderScale || !softwareRenderer || width <= 0 || height <= 0) return 1.0f;
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (pixels <= kSoftwareScenePixels) return 1.0f;
    return static_cast<float>(std::sqrt(kSoftwareScenePixels / pixels));
}

void Renderer::SetRenderScale(float scale) {
    renderScale_ = scale;
}

void Renderer::RenderFrame() {
    stats_ = {};
    if (!gpu_) return;
    const auto started = std::chrono::steady_clock::now();
    Gpu& gpu = *gpu_;
    const int64_t frame = ++gpu.frame;
    const Screen screen = Screen::SizeOf(scene_);

    // The overlay first, as quads: the last one that covers the screen hides all before it.
    gpu.overlayQuads.clear();
    if (overlay_) {
        RecordingSink recording(gpu.overlayQuads);
        overlay_(recording);  // a throw leaves through the Render hook's boundary
    }
    size_t visibleFrom = gpu.overlayQuads.size();
    while (visibleFrom > 0 &&
           !CoversScreen(gpu.overlayQuads[visibleFrom - 1], screen.width(), screen.height()))
        --visibleFrom;
    stats_.covered = visibleFrom > 0;

    glViewport(0, 0, screen.width(), screen.height());
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    std::vector<Camera*>& cameras = gpu.cameras;
    cameras.clear();
    if (!stats_.covered) CamerasByDepth(scene_, cameras);
    stats_.cameras = static_cast<int>(cameras.size());
    if (!cameras.empty()) {
        DrawCameras(cameras, frame);
    } else if (stats_.covered) {
        // The covering quad is one opaque colour over every pixel, which a clear sets for a fraction of
        // what drawing it costs: a software renderer shades and blends each pixel of a quad (at
        // 1080 x 2400 the full-screen ad's curtain took 60 % of the processor time of its frame), a
        // clear fills them in bulk.
        const Vector4& curtain = gpu.overlayQuads[visibleFrom - 1].color;
        glClearColor(curtain.r, curtain.g, curtain.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats_.quads = 1;
    } else {
        glClearColor(0.08f, 0.08f, 0.10f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawOverlay(screen, frame, visibleFrom);
    glUseProgram(0);

    if (frame % kCollectEvery == 0) {
        gpu.meshes.Collect(frame - kKeepUnused);
        gpu.textures.Collect(frame - kKeepUnused);
    }
    stats_.cpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The cameras by depth, into their own smaller buffer when the render scale asks for one, which is
// then stretched over the screen.
void Renderer::DrawCameras(const std::vector<Camera*>& cameras, int64_t frame) {
    Gpu& gpu = *gpu_;
    const Screen screen = Screen::SizeOf(scene_);
    const float scale = ResolveRenderScale(renderScale_, softwareRenderer_, screen.width(), screen.height());
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.width()) * scale)));
    const int height =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.height()) * scale)));
    bool scaled = width < screen.width() || height < screen.height();
    if (scaled) {
        // A stretched copy cannot go into a multisampled surface: such a window draws at full size.
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        scaled = samples <= 1;
    }
    GLint window = 0;
    if (scaled) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
        gpu.BindSceneTarget(width, height);
        glViewport(0, 0, width, height);
    }
    stats_.sceneWidth = scaled ? width : screen.width();
    stats_.sceneHeight = scaled ? height : screen.height();

    RenderWorld& world = RenderWorld::Of(scene_);
    gpu.items.clear();
    gpu.discs.clear();
    gpu.Gather(world, frame);
    bool first = true;
    for (const Camera* camera : cameras) {
        ClearFor(*camera, first);
        first = false;
        const CameraView view = ViewOf(*camera, world);
        gpu.DrawOpaque(view, world, stats_);
        gpu.DrawShadows(view, world, stats_);
        gpu.DrawTransparent(view, stats_);
        gpu.DrawBillboards(view, world, frame, stats_);
    }
    if (!scaled) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(window));
    glBlitFramebuffer(0, 0, width, height, 0, 0, screen.width(), screen.height(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
    glViewport(0, 0, screen.width(), screen.height());
    ++stats_.drawCalls;
}

// The overlay's quads from `from` on (those before it are hidden), over the whole screen, after
// every camera.
void Renderer::DrawOverlay(const Screen& screen, int64_t frame, size_t from) {
    Gpu& gpu = *gpu_;
    if (!overlay_) return;
    gpu.quads.Begin(gpu.textures, screen.width(), screen.height(), frame);
    for (size_t i = from; i < gpu.overlayQuads.size(); ++i) gpu.quads.Draw(gpu.overlayQuads[i]);
    gpu.quads.End();
    stats_.quads += gpu.quads.quadCount();
    stats_.drawCalls += gpu.quads.drawCalls();
}

// Runs the overlay once more with a sink that draws nothing and only fetches textures, so that
// their uploads happen before the frame that shows them.
void Renderer::UploadOverlayTextures() {
    if (!gpu_ || !overlay_) return;
    // Counted as used in the next frame, which draws them.
    class Uploading final : public QuadSink {
    public:
        Uploading(gl::TextureCache& textures, int64_t frame) : textures_(textures), frame_(frame) {}
        void Draw(const Quad2D& quad) override {
            // Only the upload matters here, so the returned texture name is dropped.
            if (quad.texture) (void)textures_.Get(quad.texture, frame_);
        }

    private:
        gl::TextureCache& textures_;
        int64_t frame_;
    };
    // RenderFrame raises the counter before drawing: after frame 10 these uses are dated 11.
    Uploading sink(gpu_->textures, gpu_->frame + 1);
    overlay_(sink);
}

// Blocks until the GPU has carried out all calls so far; without a GPU it does nothing.
void Renderer::Finish() const {
    if (gpu_) glFinish();
}

}  // namespace engine
