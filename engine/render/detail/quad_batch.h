#pragma once
// Internal to the renderer: draws Quad2Ds over the frame in the order given, batching neighbours
// that share a texture into one draw call. A radially filled quad is a draw call of its own, cut in the
// fragment shader.
#include "engine/render/gl_functions.h"

#include <vector>

#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gpu_cache.h"
#include "engine/render/quad_2d.h"

namespace engine::gl {

class QuadBatch : public QuadSink {
public:
    /// Builds the program (through `programs`) and buffers; false when the shaders fail.
    bool Init(ProgramCache& programs);
    void Release();

    /// Starts a pass over a screen of `width` x `height` pixels.
    void Begin(TextureCache& textures, int width, int height, int64_t frame);
    void Draw(const Quad2D& quad) override;
    /// Draws what is batched and restores nothing: the next pass sets its own state.
    void End();

    [[nodiscard]] int quadCount() const { return quads_; }
    [[nodiscard]] int drawCalls() const { return drawCalls_; }

private:
    void Flush();
    /// Sets the fill uniforms for a quad between `uvMin` and `uvMax`, which it first widens where they
    /// span nothing.
    void SetFill(float fill, Vector2& uvMin, Vector2& uvMax);
    void EnsureIndices(size_t quads);

    TextureCache* textures_ = nullptr;
    GLuint program_ = 0;
    GLint screenSize_ = -1;
    GLint sampler_ = -1;
    GLint fill_ = -1, fillCenter_ = -1, fillScale_ = -1, fillEdge_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t indexCapacity_ = 0;  // in quads
    std::vector<float> vertices_;
    GLuint batchTexture_ = 0;
    float batchFill_ = 1.0f;  // the fill the uniforms hold
    int64_t frame_ = 0;
    int quads_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine::gl
