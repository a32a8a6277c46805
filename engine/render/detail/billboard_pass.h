#pragma once
// Internal to the renderer: draws the RenderWorld's world-layer billboard sets for one camera, each set one
// instanced call of a four-corner strip, the sets far to near (by the centres of their bounds) and the
// squares of an alpha-blended set far to near too. Blended over the frame, tested against depth
// without writing it, both faces. Nothing is allocated once the scratch has grown to the largest set.
#include "engine/render/gl_functions.h"

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/billboard_set.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gpu_cache.h"
#include "engine/render/frustum.h"

namespace engine::gl {

class BillboardPass {
public:
    /// Builds the program (through `programs`) and buffers; false when the shaders fail.
    bool Init(ProgramCache& programs);
    void Release();

    struct Counts {
        int drawCalls = 0;
        int billboards = 0;
    };
    /// Draws `sets` as seen through `view` (world to camera) and `projection`. Leaves blending off,
    /// depth writes and face culling on.
    Counts Draw(const std::vector<BillboardSet*>& sets, const Matrix4& view, const Matrix4& viewProjection,
                const Frustum& frustum, TextureCache& textures, int64_t frame);

private:
    GLuint program_ = 0;
    GLint viewProjection_ = -1, right_ = -1, up_ = -1, round_ = -1, sampler_ = -1;
    GLuint vertexArray_ = 0, corners_ = 0, instances_ = 0;
    struct Visible {
        float depth;
        uint32_t index;
        const BillboardSet* set;
    };
    std::vector<Visible> visible_;
    std::vector<uint32_t> order_;
    std::vector<float> depth_;
    std::vector<Billboard> upload_;
};

}  // namespace engine::gl
