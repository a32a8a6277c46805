#pragma once
// Sprite: a part of a shared texture that an Image shows. Texture coordinates follow Quad2D: u from left
// to right, v = 0 at the texture's top row; uvMin is the bottom-left corner of the part, uvMax its
// top-right. A sprite without a texture draws plain colour.
//
// Procedural textures for sprites drawn in code: white shapes with antialiased edges in the alpha
// channel, to be coloured by the Image's colour. Sizes are in pixels; sizes below 1 count as 1.
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Vector2 uvMin{0.0f, 1.0f};
    Vector2 uvMax{1.0f, 0.0f};
    std::string name;

    /// The whole texture.
    [[nodiscard]] static Sprite Whole(std::shared_ptr<const Texture> texture, std::string name = {});
    /// The pixel rectangle (x, y from the top-left corner, w × h) of a texture (an atlas); the
    /// rectangle is clipped to the texture.
    [[nodiscard]] static Sprite Region(std::shared_ptr<const Texture> texture, int x, int y, int w, int h,
                                       std::string name = {});
    [[nodiscard]] explicit operator bool() const { return texture != nullptr; }
};

/// A white disc filling a `diameter` × `diameter` texture.
[[nodiscard]] std::shared_ptr<Texture> MakeCircleTexture(int diameter);
/// A white rectangle with corners rounded by `radius` pixels (clamped to half the shorter side).
[[nodiscard]] std::shared_ptr<Texture> MakeRoundedRectTexture(int width, int height, int radius);
/// A white ring: a disc of `diameter` with a hole, `thickness` pixels wide.
[[nodiscard]] std::shared_ptr<Texture> MakeRingTexture(int diameter, int thickness);

}  // namespace engine
