#include "game/scene/procedural_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "game/scene/character_layout.h"

namespace game::procedural_art {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
namespace palette = scene_values::palette;

// Signed distances (negative inside) of the shapes the pictures are made of, in pixels.
float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float RoundedBoxDistance(const Vector2& p, const Vector2& center, const Vector2& half, float radius) {
    const Vector2 q = glm::abs(p - center) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Draws into straight-alpha RGBA floats with "over" compositing; y grows upwards from the bottom row.
class Painter {
public:
    Painter(int width, int height)
        : width_(std::max(width, 1)),
          height_(std::max(height, 1)),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Vector4(0.0f)) {}

    /// Paints every pixel whose centre lies inside `distance` (a signed distance in pixels), within the
    /// box from `min` to `max`, with a one-pixel soft edge.
    template <typename Distance>
    void Fill(const Distance& distance, Vector2 min, Vector2 max, const Vector4& color) {
        const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x)) + 1);
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y)) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float d = distance(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
                if (coverage > 0.0f) Over(At(x, y), Vector3(color), coverage);
            }
    }
    void Capsule(const Vector2& a, const Vector2& b, float radius, const Vector4& color) {
        Fill([&](const Vector2& p) { return SegmentDistance(p, a, b) - radius; },
             glm::min(a, b) - Vector2(radius), glm::max(a, b) + Vector2(radius), color);
    }
    void Disc(const Vector2& center, float radius, const Vector4& color) {
        Capsule(center, center, radius, color);
    }
    void RoundedBox(const Vector2& center, const Vector2& half, float radius, const Vector4& color) {
        Fill([&](const Vector2& p) { return RoundedBoxDistance(p, center, half, radius); }, center - half,
             center + half, color);
    }
    /// A stroke of `thickness` along the circle of `radius`, `halfSpan` radians either side of `angle`.
    void Arc(const Vector2& center, float radius, float thickness, float angle, float halfSpan,
             const Vector4& color) {
        const Vector2 endA =
            center + radius * Vector2(std::cos(angle - halfSpan), std::sin(angle - halfSpan));
        const Vector2 endB =
            center + radius * Vector2(std::cos(angle + halfSpan), std::sin(angle + halfSpan));
        Fill(
            [&](const Vector2& p) {
                const Vector2 d = p - center;
                float off = std::atan2(d.y, d.x) - angle;
                off = std::remainder(off, 2.0f * glm::pi<float>());
                if (std::abs(off) <= halfSpan) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
                return std::min(glm::length(p - endA), glm::length(p - endB)) - thickness * 0.5f;
            },
            center - Vector2(radius + thickness), center + Vector2(radius + thickness), color);
    }

    [[nodiscard]] std::shared_ptr<engine::Texture> ToTexture() const {
        auto texture = std::make_shared<engine::Texture>(width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const Vector4& c = pixels_[Index(x, y)];
                auto channel = [](float v) {
                    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                };
                // Row 0 of a texture is the top: picture row y goes to texture row height - 1 - y.
                texture->SetPixel(x, height_ - 1 - y, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
            }
        return texture;
    }

private:
    [[nodiscard]] size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    Vector4& At(int x, int y) { return pixels_[Index(x, y)]; }
    static void Over(Vector4& dst, const Vector3& color, float alpha) {
        const float out = alpha + dst.a * (1.0f - alpha);
        if (out <= 0.0f) return;
        const Vector3 mixed = (color * alpha + Vector3(dst) * dst.a * (1.0f - alpha)) / out;
        dst = Vector4(mixed, out);
    }

    int width_;
    int height_;
    std::vector<Vector4> pixels_;
};

// The middle joint of a two-bone limb from `root` toward `end` in the picture's plane, bent toward
// the side of `goal`; `end` comes back moved within reach when the bones cannot get there.
Vector2 BendJoint(const Vector2& root, Vector2& end, float upper, float lower, const Vector2& goal) {
    Vector2 toEnd = end - root;
    float d = glm::length(toEnd);
    const Vector2 dir = d > 1e-4f ? toEnd / d : Vector2(0.0f, -1.0f);
    d = std::clamp(d, std::abs(upper - lower) + 1e-3f, upper + lower - 1e-3f);
    end = root + dir * d;
    const float cosine =
        std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
    const float sine = std::sqrt(1.0f - cosine * cosine);
    Vector2 normal(-dir.y, dir.x);
    if (glm::dot(goal - root, normal) < 0.0f) normal = -normal;
    return root + dir * (upper * cosine) + normal * (upper * sine);
}

}  // namespace

std::shared_ptr<engine::Texture> MakeFloorTexture(int size, int tiles) {
    size = std::max(size, 8);
    tiles = std::max(tiles, 1);
    auto texture = std::make_shared<engine::Texture>(size, size);
    const float tile = static_cast<float>(size) / static_cast<float>(tiles);
    const Vector4 light = palette::kFloorLight * 255.0f, dark = palette::kFloorDark * 255.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int tx = static_cast<int>(static_cast<float>(x) / tile);
            const int ty = static_cast<int>(static_cast<float>(y) / tile);
            // A thin lighter seam where the tiles meet.
            const float fx = std::fmod(static_cast<float>(x), tile),
                        fy = std::fmod(static_cast<float>(y), tile);
            const bool seam = fx < 1.0f || fy < 1.0f;
            Vector4 c = (tx + ty) % 2 == 0 ? light : dark;
            if (seam) c = glm::mix(c, Vector4(255.0f), 0.5f);
            texture->SetPixel(x, y, static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                              static_cast<uint8_t>(c.b), 255);
        }
    return texture;
}

std::shared_ptr<engine::Texture> MakePosePicture(const scene_values::posing::PoseSet& pose, int width,
                                                 int height) {
    namespace layout = character_layout;
    Painter painter(width, height);
    const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    const float margin = w * 0.06f, ground = h * 0.08f;
    // Character space to picture pixels, mirrored: the camera faces the character.
    const float figureWidth = 1.6f, figureHeight = 2.05f;
    const float scale =
        std::min((w - 2.0f * margin) / figureWidth, (h - ground - 2.0f * margin) / figureHeight);
    const float feetY = ground + margin * 0.5f;
    auto toPicture = [&](const Vector3& p) { return Vector2(w * 0.5f - p.x * scale, feetY + p.y * scale); };

    painter.RoundedBox({w * 0.5f, ground * 0.5f + 1.0f}, {w * 0.5f - margin, ground * 0.5f}, ground * 0.45f,
                       palette::kPictureGround);

    const float stroke = std::max(2.0f, scale * 0.05f);
    const Vector2 hips = toPicture(layout::HipsCenter());
    const Vector2 neck = toPicture(layout::HeadBase());
    const Vector2 head = toPicture(layout::HeadCenter());
    const float headRadius = scene_values::character::kHeadRadius * scale;

    std::array<Vector2, 4> ends{};
    std::array<Vector2, 4> joints{};
    std::array<Vector2, 4> roots{};
    for (int limb = 0; limb < 4; ++limb) {
        roots[static_cast<size_t>(limb)] = toPicture(layout::LimbRoot(limb));
        ends[static_cast<size_t>(limb)] = toPicture(pose.limbs[static_cast<size_t>(limb)]);
        const float upper = layout::UpperLength(limb) * scale;
        const float lower = (layout::LowerLength(limb) + glm::length(layout::MarkerOffset(limb))) * scale;
        joints[static_cast<size_t>(limb)] =
            BendJoint(roots[static_cast<size_t>(limb)], ends[static_cast<size_t>(limb)], upper, lower,
                      toPicture(scene_values::character::kBendGoals[static_cast<size_t>(limb)]));
    }
    auto limbStroke = [&](int limb) {
        const auto i = static_cast<size_t>(limb);
        painter.Capsule(roots[i], joints[i], stroke, palette::kFigure);
        painter.Capsule(joints[i], ends[i], stroke, palette::kFigure);
    };
    limbStroke(2);
    limbStroke(3);
    painter.Capsule({hips.x - stroke, hips.y}, {hips.x + stroke, hips.y}, stroke * 1.3f, palette::kFigure);
    painter.Capsule(roots[2], roots[3], stroke, palette::kFigure);
    painter.Capsule(hips, neck, stroke * 1.5f, palette::kFigure);
    painter.Capsule(roots[0], roots[1], stroke, palette::kFigure);
    limbStroke(0);
    limbStroke(1);
    painter.Disc(head, headRadius + stroke * 0.7f, palette::kFigure);
    painter.Disc(head, headRadius - stroke * 0.3f, palette::kFigureHead);
    // The four points to reach, as the target markers show them.
    for (const Vector2& end : ends) {
        painter.Disc(end, stroke * 1.9f, palette::kFigure);
        painter.Disc(end, stroke * 1.3f, palette::kFigureJoint);
    }
    return painter.ToTexture();
}

std::shared_ptr<engine::Texture> MakePointingHand(int size) {
    Painter painter(size, size);
    const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
    struct Stroke {
        Vector2 a, b;
        float radius;
    };
    // A fist with the index finger up and the thumb to the side, drawn on a 96-pixel grid.
    const Stroke strokes[] = {
        {{40, 52}, {40, 84}, 8.0f}, {{51, 50}, {51, 58}, 7.5f}, {{61, 48}, {61, 56}, 7.0f},
        {{70, 45}, {70, 52}, 6.5f}, {{30, 36}, {21, 50}, 7.5f},
    };
    const Vector2 palmCenter{52, 34}, palmHalf{21, 17};
    const float outline = 3.0f;
    for (const Stroke& k : strokes)
        painter.Capsule(k.a * s, k.b * s, (k.radius + outline) * s, palette::kHandOutline);
    painter.RoundedBox(palmCenter * s, (palmHalf + Vector2(outline)) * s, (10.0f + outline) * s,
                       palette::kHandOutline);
    for (const Stroke& k : strokes) painter.Capsule(k.a * s, k.b * s, k.radius * s, palette::kHandFill);
    painter.RoundedBox(palmCenter * s, palmHalf * s, 10.0f * s, palette::kHandFill);
    // A cuff at the wrist.
    painter.RoundedBox(Vector2(54, 12) * s, Vector2(19, 6) * s, 4.0f * s, palette::kHandOutline);
    return painter.ToTexture();
}

std::shared_ptr<engine::Texture> MakeVibrationIcon(int size, bool on) {
    Painter painter(size, size);
    const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
    const Vector2 c = Vector2(48.0f) * s;
    const Vector4 badge = on ? palette::kVibrationOn : palette::kVibrationOff;
    painter.Disc(c, 46.0f * s, palette::kIcon);
    painter.Disc(c, 42.0f * s, badge);
    // The phone, with its screen in the badge's colour.
    painter.RoundedBox(c, Vector2(13, 21) * s, 5.0f * s, palette::kIcon);
    painter.RoundedBox(c + Vector2(0, 2) * s, Vector2(8.5f, 14) * s, 1.5f * s, badge);
    if (on) {
        const float halfSpan = 0.55f;
        for (const float side : {0.0f, glm::pi<float>()}) {
            painter.Arc(c, 24.0f * s, 4.0f * s, side, halfSpan, palette::kIcon);
            painter.Arc(c, 32.0f * s, 4.0f * s, side, halfSpan, palette::kIcon);
        }
    } else {
        painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 6.5f * s, palette::kIcon);
        painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 4.0f * s, palette::kSlash);
    }
    return painter.ToTexture();
}

std::shared_ptr<engine::Texture> MakeSoundIcon(int size, bool on) {
    Painter painter(size, size);
    const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
    const Vector2 c = Vector2(48.0f) * s;
    const Vector4 badge = on ? palette::kVibrationOn : palette::kVibrationOff;
    painter.Disc(c, 46.0f * s, palette::kIcon);
    painter.Disc(c, 42.0f * s, badge);
    // The speaker: a small box and a cone that widens to the right.
    const Vector2 speaker = c + Vector2(-9.0f, 0.0f) * s;
    painter.RoundedBox(speaker + Vector2(-8.0f, 0.0f) * s, Vector2(6.0f, 8.0f) * s, 1.5f * s, palette::kIcon);
    for (int i = 0; i <= 6; ++i) {
        const float x = speaker.x + (-2.0f + 2.2f * static_cast<float>(i)) * s;
        const float half = (8.0f + 2.4f * static_cast<float>(i)) * s;
        painter.Capsule(Vector2(x, speaker.y - half), Vector2(x, speaker.y + half), 1.8f * s, palette::kIcon);
    }
    if (on) {
        const Vector2 mouth = c + Vector2(4.0f, 0.0f) * s;
        painter.Arc(mouth, 12.0f * s, 4.0f * s, 0.0f, 0.7f, palette::kIcon);
        painter.Arc(mouth, 21.0f * s, 4.0f * s, 0.0f, 0.7f, palette::kIcon);
    } else {
        painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 6.5f * s, palette::kIcon);
        painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 4.0f * s, palette::kSlash);
    }
    return painter.ToTexture();
}

}  // namespace game::procedural_art
