/*
 * Turns a set of squares into screen quads for a canvas, and supplies the dot texture used when
 * the set has none. The dot is built on first use and reused after that.
 */
#include "engine/render/billboard_set.h"

#include <cmath>

namespace engine {

const std::shared_ptr<const Texture>& SoftDotTexture() {
    static const std::shared_ptr<const Texture> dot = [] {
        constexpr int kSide = 32;
        auto texture = std::make_shared<Texture>(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Pixel centres map into -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so
                // the dot is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
                // Corner pixels lie about 1.37 from the centre, past the outer edge of 1, so they
                // come out fully transparent.
                const float alpha = 1.0f - glm::smoothstep(0.5f, 1.0f, std::sqrt(dx * dx + dy * dy));
                texture->SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255.0f)));
            }
        return texture;
    }();
    return dot;
}

void DrawBillboardQuads(const BillboardSet& set, const Vector4& tint, QuadSink& sink) {
    Quad2D quad;
    quad.texture = set.texture ? set.texture : SoftDotTexture();
    for (const Billboard& b : set.billboards) {
        const float half = b.size * 0.5f;
        const Vector2 c(b.position.x, b.position.y);
        quad.corners[0] = c + Vector2(-half, -half);
        quad.corners[1] = c + Vector2(half, -half);
        quad.corners[2] = c + Vector2(half, half);
        quad.corners[3] = c + Vector2(-half, half);
        quad.color = b.color * tint;
        sink.Draw(quad);
    }
}

}  // namespace engine
