#pragma once
// Internal to the renderer: draws Quad2Ds over the frame in the order given, batching neighbours
// that share a texture into one draw call. Radial fill is cut in the fragment shader.
#include <epoxy/gl.h>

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
    void EnsureIndices(size_t quads);

    TextureCache* textures_ = nullptr;
    GLuint program_ = 0;
    GLint screenSize_ = -1;
    GLint sampler_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t indexCapacity_ = 0;  // in quads
    std::vector<float> vertices_;
    GLuint batchTexture_ = 0;
    int64_t frame_ = 0;
    int quads_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine::gl
