/*
 * Draws sets of coloured squares that face the camera, expanding four shared corners for each
 * instance in the vertex shader. Init records the vertex layout in a vertex array and must succeed
 * before Draw, which culls and orders the sets, then refills one instance buffer and issues one
 * call for each. The scratch vectors are members kept from call to call, so a pass serves one Draw
 * at a time. Release deletes what Init made.
 */
#include "engine/render/detail/billboard_pass.h"

#include <algorithm>
#include <numeric>

#include "engine/render/detail/gl_program.h"

namespace engine::gl {
namespace {

// The attribute offsets in Init count on this layout: position and size in floats 0 to 3, colour
// in 4 to 7, rotation in 8, with no padding.
static_assert(sizeof(Billboard) == 9 * sizeof(float), "a billboard is uploaded as it is: 9 floats");

// The corner spans the square along the camera's right and up axes; the untextured dot fades from
// half its radius to its edge.
const char* const kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    float c = cos(iRotation);
    float s = sin(iRotation);
    vec2 turned = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 world = iPositionSize.xyz + (uRight * turned.x + uUp * turned.y) * (0.5 * iPositionSize.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Texture rows count from the top: corner y = 1 samples v = 0 and y = -1 samples v = 1. A dot's
// corners lie 1.41 from the centre, where the fade has reached zero, so they are discarded.
const char* const kBillboardFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vCorner;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uRound;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vec2(vCorner.x * 0.5 + 0.5, 0.5 - vCorner.y * 0.5)) * vColor;
    if (uRound > 0.5) color.a *= 1.0 - smoothstep(0.5, 1.0, length(vCorner));
    if (color.a <= 0.004) discard;
    fragColor = min(color, vec4(1.0));
}
)";

enum : GLuint { kCorner = 0, kPositionSize = 1, kColor = 2, kRotation = 3 };

}  // namespace

bool BillboardPass::Init(ProgramCache& programs) {
    program_ = programs.Build("billboard", kBillboardVertex, kBillboardFragment);
    if (!program_) return false;
    viewProjection_ = Uniform(program_, "uViewProjection");
    right_ = Uniform(program_, "uRight");
    up_ = Uniform(program_, "uUp");
    round_ = Uniform(program_, "uRound");
    sampler_ = Uniform(program_, "uTexture");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vertexArray_);
    // Strip order: the first three corners make one triangle, the last three the other.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kCorner);
    glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // glVertexAttribPointer captures the buffer bound at the time, so the instance buffer must be
    // bound before the next three attributes. A divisor of 1 moves them on once per square instead
    // of once per corner.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const GLsizei stride = sizeof(Billboard);
    glEnableVertexAttribArray(kPositionSize);
    glVertexAttribPointer(kPositionSize, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(kPositionSize, 1);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(kColor, 1);
    glEnableVertexAttribArray(kRotation);
    glVertexAttribPointer(kRotation, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(8 * sizeof(float)));
    glVertexAttribDivisor(kRotation, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void BillboardPass::Release() {
    if (program_) glDeleteProgram(program_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (corners_) glDeleteBuffers(1, &corners_);
    if (instances_) glDeleteBuffers(1, &instances_);
    // Zeroed so a second Release does nothing.
    program_ = vertexArray_ = corners_ = instances_ = 0;
}

BillboardPass::Counts BillboardPass::Draw(const std::vector<BillboardSet*>& sets, const Matrix4& view,
                                          const Matrix4& viewProjection, const Frustum& frustum,
                                          TextureCache& textures, int64_t frame) {
    Counts counts;
    // The camera's axes in the world are the rows of the view's rotation; depth grows along -z.
    const Vector3 right(view[0][0], view[1][0], view[2][0]);
    const Vector3 up(view[0][1], view[1][1], view[2][1]);
    const Vector3 back(view[0][2], view[1][2], view[2][2]);
    // With the camera at z = 5 looking along -z, view[3][2] is -5 and a point at the origin gets
    // depth 5.
    const auto depthOf = [&](const Vector3& p) { return -(glm::dot(back, p) + view[3][2]); };

    visible_.clear();
    for (const BillboardSet* set : sets)
        if (set->layer == BillboardLayer::World && !set->billboards.empty() &&
            frustum.Intersects(set->bounds))
            visible_.push_back({depthOf(set->bounds.center()), static_cast<uint32_t>(visible_.size()), set});
    if (visible_.empty()) return counts;
    // Far to near, equal depths in list order (std::sort: a stable sort would take a buffer each frame).
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(right_, 1, &right[0]);
    glUniform3fv(up_, 1, &up[0]);
    glUniform1i(sampler_, 0);
    // Chosen before the loop because textures.Get may bind and upload on the active unit.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // With depth writes on, the see-through parts of a square would hide whatever is drawn behind
    // it later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (const Visible& entry : visible_) {
        const BillboardSet* set = entry.set;
        const std::vector<Billboard>& squares = set->billboards;
        const Billboard* data = squares.data();
        if (set->blend == BillboardBlend::Alpha) {
            // Separate alpha factors give the frame alpha a + d * (1 - a); the colour factors
            // would multiply the source's alpha by itself.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            depth_.resize(squares.size());
            order_.resize(squares.size());
            for (size_t i = 0; i < squares.size(); ++i) depth_[i] = depthOf(squares[i].position);
            // Sorting indices moves 4 bytes at a time instead of a 36-byte square: depths 2, 9, 5
            // give the order 1, 2, 0.
            std::iota(order_.begin(), order_.end(), 0u);
            std::sort(order_.begin(), order_.end(),
                      [&](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });
            upload_.resize(squares.size());
            for (size_t i = 0; i < squares.size(); ++i) upload_[i] = squares[order_[i]];
            data = upload_.data();
        } else {
            // A sum does not depend on the order within the set, so these squares go up unsorted,
            // straight from the set. The frame's alpha stays as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
        glBindTexture(GL_TEXTURE_2D, textures.Get(set->texture, frame));
        glUniform1f(round_, set->texture ? 0.0f : 1.0f);
        // Replacing the whole store leaves earlier draws their own data. The vertex array refers
        // to the buffer by name, so its pointers stay valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(squares.size() * sizeof(Billboard)), data,
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(squares.size()));
        ++counts.drawCalls;
        counts.billboards += static_cast<int>(squares.size());
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    return counts;
}

}  // namespace engine::gl
