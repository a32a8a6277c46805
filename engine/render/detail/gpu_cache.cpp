/*
 * Turns CPU meshes and textures into GL objects, keyed by the source's address and looked up once
 * per use. Each lookup first checks that the address still belongs to the same source, then
 * uploads if the version differs, and stamps the entry with the frame. Collect compares that stamp
 * with a cutoff, and Clear drops everything. The maps own plain structs without GL destructors, so
 * every path that removes an entry deletes its GL names first. Init must run before a texture
 * lookup with nullptr can return the white texture.
 */
#include "engine/render/detail/gpu_cache.h"

#include <vector>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

// Compares control blocks, not addresses: neither pointer ordering before the other means both
// share one owner. The weak pointer keeps the old control block allocated, so a new mesh at a
// freed mesh's address still compares as different.
bool SameSource(const std::weak_ptr<const Mesh>& cached, const std::shared_ptr<Mesh>& mesh) {
    return !cached.owner_before(mesh) && !mesh.owner_before(cached) && !cached.expired();
}
bool SameSource(const std::weak_ptr<const Texture>& cached, const std::shared_ptr<const Texture>& texture) {
    return !cached.owner_before(texture) && !texture.owner_before(cached) && !cached.expired();
}

// True when every pixel is white and only the alpha varies (UI shapes, text): such a texture goes up
// as one byte a pixel and is read back as (1, 1, 1, a), a quarter of the GPU memory for the same
// samples.
bool WhiteWithAlpha(const std::vector<uint8_t>& rgba) {
    // The AND of the three channels is 255 only if each is: 255, 255, 254 gives 254 and fails. The
    // size must be a multiple of 4, which the caller checks first; an empty vector counts as
    // white.
    for (size_t i = 0; i < rgba.size(); i += 4)
        if ((rgba[i] & rgba[i + 1] & rgba[i + 2]) != 255) return false;
    return true;
}

// Acts on the texture bound to GL_TEXTURE_2D. The setting stays with that texture object across
// uploads, so each upload path sets it again to suit its format.
void Swizzle([[maybe_unused]] GLint r, [[maybe_unused]] GLint g, [[maybe_unused]] GLint b,
             [[maybe_unused]] GLint a) {
#ifndef __EMSCRIPTEN__  // WebGL has no swizzle: its one-byte textures are luminance and alpha instead
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, r);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, g);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, b);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, a);
#endif
}

// Zeroing the names makes a second call harmless and tells Upload to create the objects anew.
void FreeMesh(GpuMesh& gpu) {
    if (gpu.vertexArray) glDeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    gpu.vertexArray = gpu.vertexBuffer = gpu.indexBuffer = 0;
}

}  // namespace

// The returned pointer survives rehashing of the map because the entry is held by unique_ptr. It
// dies when Collect or Clear frees the entry, or when a later call finds another mesh at the same
// address.
GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, int64_t frame) {
    if (!mesh) return nullptr;
    std::unique_ptr<GpuMesh>& slot = meshes_[mesh.get()];
    if (slot && !SameSource(slot->source, mesh)) {  // a new mesh where an old one lived
        FreeMesh(*slot);
        slot.reset();
    }
    if (!slot) slot = std::make_unique<GpuMesh>();
    GpuMesh& gpu = *slot;
    if (gpu.version != mesh->version() || !gpu.vertexArray) {
        gpu.source = mesh;
        gpu.version = mesh->version();
        Upload(gpu, *mesh);
    }
    gpu.lastUsed = frame;
    return gpu.count > 0 ? &gpu : nullptr;
}

// The count goes to 0 first and is set last, so an early return leaves an entry that Get reports
// as nullptr, even if buffers from an earlier version remain.
void MeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    gpu.count = 0;
    if (!mesh.IsValid()) {
        Log::Warning("mesh \"{}\" is not drawn: its indices or attribute counts do not match its positions",
                     mesh.name);
        return;
    }
    // Interleaved position, normal, uv. A mesh without normals is drawn flat: each triangle gets its
    // own three vertices with the face normal.
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    const bool flat = mesh.normals.empty();
    auto push = [&](uint32_t i, const Vector3& normal) {
        const Vector3& p = mesh.positions[i];
        const Vector2 uv = mesh.uvs.empty() ? Vector2(0.0f) : mesh.uvs[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    };
    // Flat meshes are expanded through the indices: a quad of 4 positions and 6 indices becomes 6
    // vertices, or 48 floats. One or two indices left over after the last full triangle are
    // ignored.
    if (flat) {
        vertices.reserve(mesh.indices.size() * 8);
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            Vector3 normal =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            const float length = glm::length(normal);
            // A triangle with practically no area has no usable normal, so it gets straight up
            // instead of a division by zero.
            normal = length > 1e-12f ? normal / length : Vector3(0.0f, 1.0f, 0.0f);
            push(a, normal);
            push(b, normal);
            push(c, normal);
        }
    } else {
        vertices.reserve(mesh.positions.size() * 8);
        for (uint32_t i = 0; i < mesh.positions.size(); ++i) push(i, mesh.normals[i]);
        indices = mesh.indices;
    }
    const auto [lo, hi] = mesh.Bounds();
    gpu.bounds = {lo, hi};
    if (vertices.empty()) return;

    // The layout is recorded once per vertex array. It refers to the buffer's name, not its
    // storage, so later versions can refill the same buffer without setting the pointers again.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        // The instance attributes read the renderer's instance buffer; their pointers are set per draw.
        for (GLuint a = kInstanceRow0; a <= kInstanceColor; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // Expanded vertices are already in triangle order and need no indices. An index buffer from an
    // earlier version is kept but not used while indexed is false.
    if (flat) {
        gpu.indexed = false;
        gpu.count = static_cast<GLsizei>(vertices.size() / 8);
    } else {
        if (!gpu.indexBuffer) glGenBuffers(1, &gpu.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);  // recorded in the vertex array
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        gpu.indexed = true;
        gpu.count = static_cast<GLsizei>(indices.size());
    }
    // Unbinding keeps a later element buffer binding from being recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
}

// The cutoff frame itself counts as used: with unusedSince 100, an entry last used in frame 100
// stays and one from frame 99 goes. A mesh that no longer exists is freed whatever its frame.
void MeshCache::Collect(int64_t unusedSince) {
    std::erase_if(meshes_, [&](auto& entry) {
        GpuMesh& gpu = *entry.second;
        if (!gpu.source.expired() && gpu.lastUsed >= unusedSince) return false;
        FreeMesh(gpu);
        return true;
    });
}

void MeshCache::Clear() {
    for (auto& entry : meshes_) FreeMesh(*entry.second);
    meshes_.clear();
}

// Repeated calls do nothing until Clear resets the name. The filters must be set because GL's
// default minifying filter expects mipmaps, and this texture has a single level.
void TextureCache::Init() {
    if (white_) return;
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// A new or changed texture is left bound on the active texture unit, while an unchanged one binds
// nothing, so callers must bind the returned name themselves.
GLuint TextureCache::Get(const std::shared_ptr<const Texture>& texture, int64_t frame) {
    if (!texture) return white_;
    std::unique_ptr<GpuTexture>& slot = textures_[texture.get()];
    if (slot && !SameSource(slot->source, texture)) {
        glDeleteTextures(1, &slot->name);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->name);
        glBindTexture(GL_TEXTURE_2D, slot->name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    GpuTexture& gpu = *slot;
    if (gpu.version != texture->version()) {
        gpu.source = texture;
        gpu.version = texture->version();
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        const GLint wrap = texture->repeating() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Rows are tightly packed. With the default alignment of 4, a one-byte texture 5 pixels
        // wide would be read as 8 bytes a row, skewing the image and running past the buffer.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The sides are widened before multiplying so that the product is not computed in int.
        const size_t expected =
            static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4u;
        const std::vector<uint8_t>& pixels = texture->pixels();
        // The size test must come first, since WhiteWithAlpha reads whole groups of four bytes.
        if (pixels.size() == expected && WhiteWithAlpha(pixels)) {
#ifdef __EMSCRIPTEN__
            // WebGL cannot swizzle a one-byte texture into (1, 1, 1, a): two bytes, luminance and alpha,
            // read back the same (without this the UI's shapes and texts draw as red boxes).
            std::vector<uint8_t> alpha(pixels.size() / 2);
            // Two bytes per pixel: 2 pixels are 8 source bytes and 4 here, so the loop runs twice.
            for (size_t i = 0; i < alpha.size() / 2; ++i) {
                alpha[i * 2] = 255;
                alpha[i * 2 + 1] = pixels[i * 4 + 3];
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, texture->width(), texture->height(), 0,
                         GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
#else
            std::vector<uint8_t> alpha(pixels.size() / 4);
            for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = pixels[i * 4 + 3];
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->width(), texture->height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, alpha.data());
#endif
            Swizzle(GL_ONE, GL_ONE, GL_ONE, GL_RED);
            texture->ReleasePaintedPixels();  // the GPU has them now; a painter draws them again
        } else if (pixels.size() == expected) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
            Swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA);  // it may have gone up white before
            texture->ReleasePaintedPixels();
        } else {
            Log::Warning("a {} x {} texture holds {} bytes instead of {}; it shows white", texture->width(),
                         texture->height(), texture->pixels().size(), expected);
            const uint8_t white[4] = {255, 255, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            Swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA);
        }
    }
    gpu.lastUsed = frame;
    return gpu.name;
}

void TextureCache::Collect(int64_t unusedSince) {
    std::erase_if(textures_, [&](auto& entry) {
        GpuTexture& gpu = *entry.second;
        if (!gpu.source.expired() && gpu.lastUsed >= unusedSince) return false;
        glDeleteTextures(1, &gpu.name);
        return true;
    });
}

// Frees the white texture too, so Init has to run again before untextured surfaces can be drawn.
void TextureCache::Clear() {
    for (auto& entry : textures_) glDeleteTextures(1, &entry.second->name);
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

}  // namespace engine::gl
