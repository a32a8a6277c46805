#pragma once
// Internal to the renderer: the GPU copies of meshes and textures. A copy is made on first use and
// made again when the source's version changes; copies whose source is gone, or that went unused
// for a while, are freed. Needs a current OpenGL ES 3.0 context; Clear() frees everything and must run
// while the context is still there (the destructors make no GL calls, so a cache that outlives its
// context only leaks).
#include "engine/render/gl_functions.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/camera/mesh.h"
#include "engine/render/frustum.h"
#include "engine/render/texture.h"

namespace engine::gl {

/// Vertex attribute locations shared by the mesh shaders and the vertex arrays.
enum MeshAttribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kInstanceRow0 = 3,  // three rows of the affine model matrix
    kInstanceColor = 6,
};

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    uint64_t version = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei count = 0;  // indices, or vertices when not indexed; 0 draws nothing
    bool indexed = false;
    Aabb bounds;
    int64_t lastUsed = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The GPU copy of `mesh`, uploaded now if needed; nullptr when the mesh cannot be drawn (an
    /// invalid mesh is reported once per version).
    GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, int64_t frame);
    /// Frees copies of meshes that are gone or unused since `unusedSince`.
    void Collect(int64_t unusedSince);
    void Clear();
    [[nodiscard]] size_t size() const { return meshes_.size(); }

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    uint64_t version = 0;
    GLuint name = 0;
    int64_t lastUsed = 0;
};

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Makes the 1 x 1 white texture that untextured surfaces sample.
    void Init();
    /// The GL texture of `texture`, or the white one for nullptr.
    GLuint Get(const std::shared_ptr<const Texture>& texture, int64_t frame);
    void Collect(int64_t unusedSince);
    void Clear();

private:
    std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
    GLuint white_ = 0;
};

}  // namespace engine::gl
