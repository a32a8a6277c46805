#include "engine/render/detail/quad_batch.h"

#include <cmath>

#include "engine/render/detail/gl_program.h"

namespace engine::gl {
namespace {

constexpr int kFloatsPerVertex = 8;  // position 2, uv 2, colour 4

// The same varyings as the scene's programs (a highp vec2 and a mediump colour, every component read,
// none of them uniform; a different precision is a different layout to the linker): Mesa's
// software renderer then builds one triangle-setup routine for all of them, at every start, instead
// of one each.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A radially filled quad is drawn on its own: uFill is the part of a full turn kept, clockwise from
// the top centre, and the texture coordinates less uFillCenter, times uFillScale, are the point in the
// quad's own square (-1..1). Neither gl_FragCoord nor a varying of its own: either would need a
// triangle-setup routine of its own. The turn is told by half-planes, not by an angle: uFillEdge is
// the direction (x, y) = (sin, cos) of the turn's end, and a point is past it when it lies clockwise
// of that direction (the cross product's sign) in the same half of the square (left or right of the
// vertical). A software renderer runs both sides of a branch for every pixel, so the test must cost
// the plain quads next to nothing: an arctangent in its place took half of the overlay's time on
// Mesa's llvmpipe.
const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;  // the fill's square is found from it, in a small part of a texture too
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uFill;
uniform highp vec2 uFillCenter;
uniform highp vec2 uFillScale;
uniform highp vec2 uFillEdge;
out vec4 fragColor;
void main() {
    if (uFill < 0.9999) {
        highp vec2 local = (vUv - uFillCenter) * uFillScale;
        bool pastEdge = local.x * uFillEdge.y - local.y * uFillEdge.x >= 0.0;
        bool left = local.x < 0.0;
        if (uFill <= 0.5 ? (left || pastEdge) : (left && pastEdge)) discard;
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
    fill_ = Uniform(program_, "uFill");
    fillCenter_ = Uniform(program_, "uFillCenter");
    fillScale_ = Uniform(program_, "uFillScale");
    fillEdge_ = Uniform(program_, "uFillEdge");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[3] = {2, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 3; ++a) {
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
    glUniform1f(fill_, 1.0f);
    batchFill_ = 1.0f;
    glActiveTexture(GL_TEXTURE0);
}

void QuadBatch::Draw(const Quad2D& quad) {
    if (!textures_ || quad.color.a <= 0.0f || quad.radialFill <= 0.0f) return;
    const GLuint texture = textures_->Get(quad.texture, frame_);
    const bool filled = quad.radialFill < 1.0f;
    Vector2 uvMin = quad.uvMin, uvMax = quad.uvMax;
    if (texture != batchTexture_ || filled || batchFill_ < 1.0f) {
        Flush();
        batchTexture_ = texture;
        if (filled) {
            SetFill(quad.radialFill, uvMin, uvMax);
        } else if (batchFill_ < 1.0f) {
            glUniform1f(fill_, 1.0f);
            batchFill_ = 1.0f;
        }
    }
    const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) {
        const Vector2& p = quad.corners[i];
        vertices_.insert(vertices_.end(), {p.x, p.y, uvs[i].x, uvs[i].y, quad.color.r, quad.color.g,
                                           quad.color.b, quad.color.a});
    }
    ++quads_;
}

// The texture coordinates run from uvMin at the corner (-1, -1) of the quad's square to uvMax at
// (1, 1). A span of none is widened by far less than a texel, so that the square can still be found.
void QuadBatch::SetFill(float fill, Vector2& uvMin, Vector2& uvMax) {
    constexpr float kLeastSpan = 1e-5f;
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(uvMax[axis] - uvMin[axis]) < kLeastSpan)
            uvMax[axis] = uvMin[axis] + (uvMax[axis] < uvMin[axis] ? -kLeastSpan : kLeastSpan);
    const Vector2 center = (uvMin + uvMax) * 0.5f;
    const Vector2 span = uvMax - uvMin;
    glUniform1f(fill_, fill);
    glUniform2f(fillCenter_, center.x, center.y);
    glUniform2f(fillScale_, 2.0f / span.x, 2.0f / span.y);
    const float edge = fill * 6.2831853f;
    glUniform2f(fillEdge_, std::sin(edge), std::cos(edge));
    batchFill_ = fill;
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
