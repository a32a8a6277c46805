#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint8_t Coverage(float signedDistance) {
    // Distance inside the shape in pixels; a one-pixel ramp at the edge. Adding a half and cutting off
    // rounds as lround does, for the values in [0, 255] it sees.
    const float c = std::clamp(signedDistance + 0.5f, 0.0f, 1.0f);
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

/// The length of (x, y) as std::hypot gives it for finite floats (in double precision, rounded once),
/// without the call.
float Length(float x, float y) {
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

/// A white texture whose alpha is the coverage of a shape given by its signed distance (positive
/// inside) at each pixel centre; drawn when first looked at (see Texture).
template <typename Inside>
std::shared_ptr<Texture> Shape(int width, int height, Inside inside) {
    return std::make_shared<Texture>(std::max(width, 1), std::max(height, 1), [inside](Texture& texture) {
        // The pixels start opaque white: only the alpha is written.
        uint8_t* alpha = texture.pixels().data() + 3;
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x, alpha += 4)
                *alpha = Coverage(inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    });
}

}  // namespace

Sprite Sprite::Whole(std::shared_ptr<const Texture> texture, std::string name) {
    Sprite sprite;
    sprite.texture = std::move(texture);
    sprite.name = std::move(name);
    return sprite;
}

Sprite Sprite::Region(std::shared_ptr<const Texture> texture, int x, int y, int w, int h, std::string name) {
    Sprite sprite = Whole(std::move(texture), std::move(name));
    if (!sprite.texture) return sprite;
    const float tw = static_cast<float>(sprite.texture->width());
    const float th = static_cast<float>(sprite.texture->height());
    const int x0 = std::clamp(x, 0, sprite.texture->width()), y0 = std::clamp(y, 0, sprite.texture->height());
    const int x1 = std::clamp(x + std::max(w, 0), x0, sprite.texture->width());
    const int y1 = std::clamp(y + std::max(h, 0), y0, sprite.texture->height());
    sprite.uvMin = Vector2(static_cast<float>(x0) / tw, static_cast<float>(y1) / th);
    sprite.uvMax = Vector2(static_cast<float>(x1) / tw, static_cast<float>(y0) / th);
    return sprite;
}

std::shared_ptr<Texture> MakeCircleTexture(int diameter) {
    const float r = static_cast<float>(std::max(diameter, 1)) * 0.5f;
    return Shape(diameter, diameter, [r](float x, float y) { return r - Length(x - r, y - r); });
}

std::shared_ptr<Texture> MakeRingTexture(int diameter, int thickness) {
    const float r = static_cast<float>(std::max(diameter, 1)) * 0.5f;
    const float inner = std::max(r - static_cast<float>(std::max(thickness, 1)), 0.0f);
    return Shape(diameter, diameter, [r, inner](float x, float y) {
        const float d = Length(x - r, y - r);
        return std::min(r - d, d - inner);
    });
}

std::shared_ptr<Texture> MakeRoundedRectTexture(int width, int height, int radius) {
    const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    const float rad = std::clamp(static_cast<float>(radius), 0.0f, std::min(w, h) * 0.5f);
    return Shape(width, height, [w, h, rad](float x, float y) {
        // Distance to the rectangle shrunk by the radius, minus the radius.
        const float qx = std::abs(x - w * 0.5f) - (w * 0.5f - rad);
        const float qy = std::abs(y - h * 0.5f) - (h * 0.5f - rad);
        const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
        const float insideBox = std::min(std::max(qx, qy), 0.0f);
        return rad - (outside + insideBox);
    });
}

}  // namespace engine
