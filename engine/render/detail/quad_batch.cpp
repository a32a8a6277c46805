#include "engine/render/detail/quad_batch.h"

#include "engine/render/detail/gl_program.h"

namespace engine::gl {
namespace {

constexpr int kFloatsPerVertex = 11;  // position 2, uv 2, colour 4, fill (local x, local y, amount) 3

const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aFill;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec3 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The radial fill keeps the part of a full turn clockwise from the top centre: atan(x, y) is the
// angle from +y towards +x.
const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vFill.z < 0.9999) {
        float turn = atan(vFill.x, vFill.y) / 6.2831853;
        if (turn < 0.0) turn += 1.0;
        if (turn >= vFill.z) discard;
    }
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

bool QuadBatch::Init(ProgramCache& programs) {
    program_ = programs.Build("overlay", kQuadVertex, kQuadFragment);
    if (!program_) return false;
    screenSize_ = Uniform(program_, "uScreenSize");
    sampler_ = Uniform(program_, "uTexture");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[4] = {2, 2, 4, 3};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    indexCapacity_ = 0;
    EnsureIndices(256);
    return true;
}

void QuadBatch::Release() {
    if (program_) glDeleteProgram(program_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    program_ = vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    indexCapacity_ = 0;
}

void QuadBatch::EnsureIndices(size_t quads) {
    if (quads <= indexCapacity_) return;
    size_t capacity = indexCapacity_ ? indexCapacity_ : 256;
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
        const uint32_t v = q * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBindVertexArray(vertexArray_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexCapacity_ = capacity;
}

void QuadBatch::Begin(TextureCache& textures, int width, int height, int64_t frame) {
    textures_ = &textures;
    frame_ = frame;
    quads_ = drawCalls_ = 0;
    vertices_.clear();
    batchTexture_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // a quad scaled by -1 turns over and must still show
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
}

void QuadBatch::Draw(const Quad2D& quad) {
    if (!textures_ || quad.color.a <= 0.0f || quad.radialFill <= 0.0f) return;
    const GLuint texture = textures_->Get(quad.texture, frame_);
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    const Vector2 uvs[4] = {{quad.uvMin.x, quad.uvMin.y},
                            {quad.uvMax.x, quad.uvMin.y},
                            {quad.uvMax.x, quad.uvMax.y},
                            {quad.uvMin.x, quad.uvMax.y}};
    const Vector2 local[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vector2& p = quad.corners[i];
        vertices_.insert(vertices_.end(),
                         {p.x, p.y, uvs[i].x, uvs[i].y, quad.color.r, quad.color.g, quad.color.b,
                          quad.color.a, local[i].x, local[i].y, quad.radialFill});
    }
    ++quads_;
}

void QuadBatch::Flush() {
    const size_t quads = vertices_.size() / (4 * kFloatsPerVertex);
    if (quads == 0) return;
    EnsureIndices(quads);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

void QuadBatch::End() {
    Flush();
    textures_ = nullptr;
}

}  // namespace engine::gl
