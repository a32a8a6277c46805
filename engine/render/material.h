#pragma once
// Material: how a surface looks — a colour and an optional texture, lit by the scene's directional
// light and ambient light. Colours are RGBA from 0 to 1, as they show on the screen; an alpha below 1
// blends the surface over what is behind it. Materials are plain values: copying one gives an
// independent material that shares the texture.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
    Material() = default;
    explicit Material(const Vector4& color, std::shared_ptr<const Texture> texture = nullptr)
        : color(color), texture(std::move(texture)) {}

    Vector4 color{1.0f};
    /// Multiplied with the colour; nullptr draws the plain colour. A mesh's texture coordinates have
    /// v = 0 at the bottom row of the image.
    std::shared_ptr<const Texture> texture;
    /// Unlit surfaces show their colour as it is (markers, effects).
    bool unlit = false;

    [[nodiscard]] bool transparent() const { return color.a < 0.999f; }
    bool operator==(const Material& other) const = default;
};

}  // namespace engine
