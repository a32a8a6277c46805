/*
 * Paints the game's pictures in code, from the floor and pose pictures to icons and outfit cloth.
 * Apart from the floor, which writes its bytes directly, a Make function hands a drawing callback
 * to Lazily, which runs it on a Painter and copies the result into the texture. The Painter turns
 * shapes into signed distances, the distances into pixel coverage, and blends that over what is
 * already there. Later shapes therefore cover earlier ones, and the order of the drawing calls is
 * part of the picture. Many icons are laid out on a 96-unit grid and scaled to the requested size.
 */
#include "game/scene/procedural_art.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "game/scene/character_layout.h"
#include "game/scene/wallet_values.h"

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
    // Clamping t to the segment gives round ends. When a and b coincide, t stays 0 and the result
    // is the distance to that point, which Disc relies on.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float RoundedBoxDistance(const Vector2& p, const Vector2& center, const Vector2& half, float radius) {
    // Measures from the box shrunk by the radius, then takes the radius off again. With half (10,
    // 5) and radius 2, a point 13 to the right of the centre has q = (5, -3) and distance 5 - 2 =
    // 3; the centre itself has q = (-8, -3) and distance -5.
    const Vector2 q = glm::abs(p - center) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Draws into straight-alpha RGBA floats with "over" compositing; y grows upwards from the bottom row.
class Painter {
public:
    // Starts fully transparent and at least 1 x 1, so the index arithmetic holds for zero or
    // negative sizes.
    Painter(int width, int height)
        : width_(std::max(width, 1)),
          height_(std::max(height, 1)),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Vector4(0.0f)) {}

    /// Paints every pixel whose centre lies inside `distance` (a signed distance in pixels), within the
    /// box from `min` to `max`, with a one-pixel soft edge.
    template <typename Distance>
    void Fill(const Distance& distance, Vector2 min, Vector2 max, const Vector4& color) {
        // The box is widened by a pixel for the soft edge and cut to the picture, so shapes may
        // hang over the border. A box smaller than its shape would cut the shape off.
        const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x)) + 1);
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y)) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float d = distance(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                // The edge is one pixel wide and centred on distance 0: coverage is 1 at -0.5, one
                // half at 0 and nothing from 0.5 outward. The colour's alpha scales it.
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
                if (coverage > 0.0f) Over(At(x, y), Vector3(color), coverage);
            }
    }
    void Capsule(const Vector2& a, const Vector2& b, float radius, const Vector4& color) {
        Fill([&](const Vector2& p) { return SegmentDistance(p, a, b) - radius; },
             glm::min(a, b) - Vector2(radius), glm::max(a, b) + Vector2(radius), color);
    }
    void Disc(const Vector2& center, float radius, const Vector4& color) {
        // A capsule of no length, which SegmentDistance handles as a point.
        Capsule(center, center, radius, color);
    }
    void RoundedBox(const Vector2& center, const Vector2& half, float radius, const Vector4& color) {
        Fill([&](const Vector2& p) { return RoundedBoxDistance(p, center, half, radius); }, center - half,
             center + half, color);
    }
    /// A convex polygon, its corners in either turning order.
    void Polygon(std::vector<Vector2> corners, const Vector4& color) {
        // Twice the signed area: positive when the corners turn counter-clockwise with y up. The
        // distance below needs that order, hence the reversal of a negative one and the corners
        // taken by value.
        float area = 0.0f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0.0f) std::reverse(corners.begin(), corners.end());
        Vector2 min(1e9f), max(-1e9f);
        for (const Vector2& c : corners) {
            min = glm::min(min, c);
            max = glm::max(max, c);
        }
        // Inside is to the left of every edge; the distance is that to the farthest edge line.
        Fill(
            [&](const Vector2& p) {
                float d = -1e9f;
                for (size_t i = 0; i < corners.size(); ++i) {
                    const Vector2 a = corners[i];
                    const Vector2 edge = glm::normalize(corners[(i + 1) % corners.size()] - a);
                    // Negative to the left of the edge: for an edge along +x this is a.y - p.y,
                    // below zero for points above it. Taking the largest value keeps just the area
                    // inside all the edge lines, so a shape with a dent would lose part of its
                    // area.
                    d = std::max(d, edge.y * (p.x - a.x) - edge.x * (p.y - a.y));
                }
                return d;
            },
            min, max, color);
    }
    /// A stroke of `thickness` along the circle of `radius`, `halfSpan` radians either side of `angle`.
    void Arc(const Vector2& center, float radius, float thickness, float angle, float halfSpan,
             const Vector4& color) {
        // The two ends of the stroke's centre line. Beyond the span, the distance to the nearer
        // one gives the stroke round caps.
        const Vector2 endA =
            center + radius * Vector2(std::cos(angle - halfSpan), std::sin(angle - halfSpan));
        const Vector2 endB =
            center + radius * Vector2(std::cos(angle + halfSpan), std::sin(angle + halfSpan));
        Fill(
            [&](const Vector2& p) {
                const Vector2 d = p - center;
                float off = std::atan2(d.y, d.x) - angle;
                // Brings the difference into -pi to pi, so arcs across the jump of atan2 stay
                // whole. For an arc around pi, a point at -3.0 is off by -6.14, which becomes
                // 0.14. A halfSpan of pi gives a closed ring.
                off = std::remainder(off, 2.0f * glm::pi<float>());
                if (std::abs(off) <= halfSpan) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
                return std::min(glm::length(p - endA), glm::length(p - endB)) - thickness * 0.5f;
            },
            center - Vector2(radius + thickness), center + Vector2(radius + thickness), color);
    }

    /// Into `texture`, of the painter's size.
    void CopyTo(engine::Texture& texture) const {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const Vector4& c = pixels_[Index(x, y)];
                auto channel = [](float v) {
                    // Rounds to the nearest byte rather than down: 0.5 becomes 128. The clamp
                    // comes first so that the cast can't wrap.
                    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                };
                // Row 0 of a texture is the top: picture row y goes to texture row height - 1 - y.
                texture.SetPixel(x, height_ - 1 - y, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
            }
    }

private:
    [[nodiscard]] size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    Vector4& At(int x, int y) { return pixels_[Index(x, y)]; }
    static void Over(Vector4& dst, const Vector3& color, float alpha) {
        // Alpha left after covering: 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, over an
        // empty one 0.5.
        const float out = alpha + dst.a * (1.0f - alpha);
        if (out <= 0.0f) return;
        // Dividing by the new alpha keeps the colour unmultiplied. Over an empty pixel the result
        // is the pure colour at low alpha, so soft edges don't darken; the check above avoids
        // dividing by 0.
        const Vector3 mixed = (color * alpha + Vector3(dst) * dst.a * (1.0f - alpha)) / out;
        dst = Vector4(mixed, out);
    }

    int width_;
    int height_;
    std::vector<Vector4> pixels_;
};

// A picture of `width` x `height` that `draw` paints when it is first looked at (see engine::Texture).
template <typename Draw>
std::shared_ptr<engine::Texture> Lazily(int width, int height, Draw draw) {
    // Clamped here as well as in the Painter, because CopyTo relies on the texture and the painter
    // having the same size.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The callback outlives the Make function that created it, so it is copied in here, and
    // whatever `draw` captures must be captured by value too.
    return std::make_shared<engine::Texture>(width, height, [width, height, draw](engine::Texture& texture) {
        Painter painter(width, height);
        draw(painter);
        painter.CopyTo(texture);
    });
}

// The middle joint of a two-bone limb from `root` toward `end` in the picture's plane, bent toward
// the side of `goal`; `end` comes back moved within reach when the bones cannot get there.
Vector2 BendJoint(const Vector2& root, Vector2& end, float upper, float lower, const Vector2& goal) {
    Vector2 toEnd = end - root;
    float d = glm::length(toEnd);
    // With the end on the root there is no direction to take, so the limb points straight down
    // instead of dividing by zero.
    const Vector2 dir = d > 1e-4f ? toEnd / d : Vector2(0.0f, -1.0f);
    // Keeps the distance to what two bones can span, just short of fully folded and fully
    // straight. The margin also keeps d above 0 for bones of equal length, as the cosine divides
    // by it.
    d = std::clamp(d, std::abs(upper - lower) + 1e-3f, upper + lower - 1e-3f);
    // Writes the reachable end back to the caller, so the lower bone and the target disc drawn
    // from it meet.
    end = root + dir * d;
    // Law of cosines for the angle at the root. Bones of 3 and 4 with the end 5 away give (9 + 25
    // - 16) / 30 = 0.6, so the joint lies 1.8 along the line and 2.4 to its side, which is 4 from
    // the end.
    const float cosine =
        std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
    const float sine = std::sqrt(1.0f - cosine * cosine);
    Vector2 normal(-dir.y, dir.x);
    // Both sides give a valid joint; this takes the one the goal is on.
    if (glm::dot(goal - root, normal) < 0.0f) normal = -normal;
    return root + dir * (upper * cosine) + normal * (upper * sine);
}

}  // namespace

std::shared_ptr<engine::Texture> MakeFloorTexture(int tileSize) {
    // The lower bound keeps the tile size from being zero in the remainders and divisions below,
    // and leaves room for a face beside the one-pixel seam.
    tileSize = std::max(tileSize, 4);
    const int size = 2 * tileSize;
    auto texture = std::make_shared<engine::Texture>(size, size, [size, tileSize](engine::Texture& texture) {
        // Scaled to byte range once, so the loop just casts. The seams are the tile's colour mixed
        // halfway to white.
        const Vector4 light = palette::kFloorLight * 255.0f, dark = palette::kFloorDark * 255.0f;
        const Vector4 colors[2][2] = {{light, glm::mix(light, Vector4(255.0f), 0.5f)},
                                      {dark, glm::mix(dark, Vector4(255.0f), 0.5f)}};
        uint8_t* out = texture.pixels().data();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The first row and column of each tile is the seam.
                const bool seam = x % tileSize == 0 || y % tileSize == 0;
                // The sum of the tile's column and row picks the colour. With tiles of 4, pixel
                // (5, 1) is in tile (1, 0), so it is dark, and 5 % 4 = 1 and 1 % 4 = 1 make it
                // face, not seam.
                const Vector4& c = colors[(x / tileSize + y / tileSize) % 2][seam ? 1 : 0];
                *out++ = static_cast<uint8_t>(c.r);
                *out++ = static_cast<uint8_t>(c.g);
                *out++ = static_cast<uint8_t>(c.b);
                *out++ = 255;
            }
    });
    // Two tiles each way are one full period of the checkerboard, so copies laid side by side
    // continue it.
    texture->SetRepeating(true);
    return texture;
}

std::shared_ptr<engine::Texture> MakePosePicture(const scene_values::posing::PoseSet& pose, int width,
                                                 int height) {
    // Maps the skeleton to pixels, solves the four limbs in the picture's plane and then paints
    // from back to front. The pose and sizes are copied because painting happens later.
    return Lazily(width, height, [pose, width, height](Painter& painter) {
        namespace layout = character_layout;
        // The captured sizes are the caller's raw ones, so they take the same lower bound as in
        // Lazily.
        const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
        const float margin = w * 0.06f, ground = h * 0.08f;
        // Character space to picture pixels, mirrored: the camera faces the character.
        const float figureWidth = 1.6f, figureHeight = 2.05f;
        // The tighter direction decides, so the figure fits both ways undistorted. At 200 x 300
        // the margin is 12 and the ground 24: 176 / 1.6 = 110 against 252 / 2.05 = 123, so a metre
        // is 110 pixels.
        const float scale =
            std::min((w - 2.0f * margin) / figureWidth, (h - ground - 2.0f * margin) / figureHeight);
        const float feetY = ground + margin * 0.5f;
        auto toPicture = [&](const Vector3& p) {
            // Drops z and flips x: the left hand, at negative x, lands right of the middle. Height
            // 0 lands on feetY, the centre of the ground oval.
            return Vector2(w * 0.5f - p.x * scale, feetY + p.y * scale);
        };

        // The ground the figure stands on: an oval patch of grass seen from a little above, the feet's
        // shadow darker in its middle, so that it reads as a floor and not as a bar to fill.
        auto oval = [&painter](const Vector2& center, const Vector2& half, const Vector4& color) {
            // An ellipse has no exact distance function here, so a convex polygon of 32 corners
            // stands for it.
            constexpr int kCorners = 32;
            std::vector<Vector2> corners;
            corners.reserve(kCorners);
            for (int i = 0; i < kCorners; ++i) {
                const float angle =
                    glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kCorners);
                corners.emplace_back(center.x + half.x * std::cos(angle),
                                     center.y + half.y * std::sin(angle));
            }
            painter.Polygon(std::move(corners), color);
        };
        oval({w * 0.5f, feetY}, {w * 0.36f, ground * 0.55f}, palette::kPictureGround);
        oval({w * 0.5f, feetY}, {w * 0.17f, ground * 0.28f}, palette::kPictureGroundShadow);

        // Used as a radius, so limbs come out twice this wide; the minimum keeps them readable in
        // small pictures.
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
            // The pose points are places for the body markers, not the wrists and ankles, so the
            // lower bone is lengthened by the marker's offset. An arm then reaches 0.26 + 0.24 +
            // 0.03 = 0.53, enough for Star's left hand, which lies about 0.48 from its shoulder.
            const float lower = (layout::LowerLength(limb) + glm::length(layout::MarkerOffset(limb))) * scale;
            // The bend goals go through the same mapping as the joints, so the mirrored picture
            // bends elbows and knees to the matching side. This call may also move the entry in
            // `ends`.
            joints[static_cast<size_t>(limb)] =
                BendJoint(roots[static_cast<size_t>(limb)], ends[static_cast<size_t>(limb)], upper, lower,
                          toPicture(scene_values::character::kBendGoals[static_cast<size_t>(limb)]));
        }
        auto limbStroke = [&](int limb) {
            const auto i = static_cast<size_t>(limb);
            painter.Capsule(roots[i], joints[i], stroke, palette::kFigure);
            painter.Capsule(joints[i], ends[i], stroke, palette::kFigure);
        };
        // Legs come first and the head after the arms, so a raised arm passes behind the face. The
        // trunk shares the limbs' colour and merges with them.
        limbStroke(2);
        limbStroke(3);
        painter.Capsule({hips.x - stroke, hips.y}, {hips.x + stroke, hips.y}, stroke * 1.3f,
                        palette::kFigure);
        painter.Capsule(roots[2], roots[3], stroke, palette::kFigure);
        painter.Capsule(hips, neck, stroke * 1.5f, palette::kFigure);
        painter.Capsule(roots[0], roots[1], stroke, palette::kFigure);
        limbStroke(0);
        limbStroke(1);
        painter.Disc(head, headRadius + stroke * 0.7f, palette::kFigure);
        // The outer disc is 0.7 strokes larger than the head and this one 0.3 smaller, which
        // leaves an outline exactly one stroke wide.
        painter.Disc(head, headRadius - stroke * 0.3f, palette::kFigureHead);
        // The four points to reach, as the target markers show them.
        for (const Vector2& end : ends) {
            // Painted last so that no limb or head hides a target. The points are the ones
            // BendJoint returned, so a disc sits on the end of its limb.
            painter.Disc(end, stroke * 1.9f, palette::kFigure);
            painter.Disc(end, stroke * 1.3f, palette::kFigureJoint);
        }
    });
}

std::shared_ptr<engine::Texture> MakePointingHand(int size) {
    return Lazily(size, size, [size](Painter& painter) {
        // Pixels per grid unit: a 48-pixel picture draws everything at half size.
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
        // All outlines go down before any fill. Painted finger by finger, the outline of one would
        // cut across its neighbour; this way the overlapping fills merge into one hand with a
        // border around the whole.
        for (const Stroke& k : strokes)
            painter.Capsule(k.a * s, k.b * s, (k.radius + outline) * s, palette::kHandOutline);
        // The half size and the corner radius grow by the same amount, so the border keeps its
        // width around the corners.
        painter.RoundedBox(palmCenter * s, (palmHalf + Vector2(outline)) * s, (10.0f + outline) * s,
                           palette::kHandOutline);
        for (const Stroke& k : strokes) painter.Capsule(k.a * s, k.b * s, k.radius * s, palette::kHandFill);
        painter.RoundedBox(palmCenter * s, palmHalf * s, 10.0f * s, palette::kHandFill);
        // A cuff at the wrist.
        painter.RoundedBox(Vector2(54, 12) * s, Vector2(19, 6) * s, 4.0f * s, palette::kHandOutline);
    });
}

std::shared_ptr<engine::Texture> MakeSteerArrow(int width, int height) {
    return Lazily(width, height, [width, height](Painter& painter) {
        const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
        const float cy = h * 0.5f, outline = std::max(2.0f, h * 0.07f);
        // The head stops one outline short of the top and bottom, which leaves room for the larger
        // outline pass. For h = 100 the outline is 7, the head 62 long and 43 to either side, the
        // shaft 14.
        const float headLength = h * 0.62f, headHalf = h * 0.5f - outline, shaftHalf = h * 0.14f;
        // The two heads and the shaft between them: first the outline, then the face inside it.
        for (const bool face : {false, true}) {
            const float grow = face ? 0.0f : outline;
            const Vector4 color = face ? palette::kUiWhite : palette::kInk;
            // The face's tips sit 1.6 outlines from the border and the outline's tips 0.6, so
            // neither pass is cut at the sides.
            const float left = outline * 1.6f - grow, right = w - outline * 1.6f + grow;
            painter.Polygon({{left, cy},
                             {left + headLength + grow, cy + headHalf + grow * 0.4f},
                             {left + headLength + grow, cy - headHalf - grow * 0.4f}},
                            color);
            painter.Polygon({{right, cy},
                             {right - headLength - grow, cy - headHalf - grow * 0.4f},
                             {right - headLength - grow, cy + headHalf + grow * 0.4f}},
                            color);
            // The shaft runs from headLength to w - headLength, which tucks it 1.6 outlines under
            // each head: for h = 100 it starts at 62 while the head's base is at 73.2, so no gap
            // shows.
            painter.RoundedBox(Vector2(w * 0.5f, cy), Vector2(w * 0.5f - headLength, shaftHalf + grow),
                               shaftHalf * 0.5f, color);
        }
    });
}

std::shared_ptr<engine::Texture> MakeVibrationIcon(int size, bool on) {
    return Lazily(size, size, [size, on](Painter& painter) {
        const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
        const Vector2 c = Vector2(48.0f) * s;
        const Vector4 badge = on ? palette::kVibrationOn : palette::kVibrationOff;
        painter.Disc(c, 46.0f * s, palette::kIcon);
        // Covers all but the outer 4 units of the disc below, which stay visible as a rim.
        painter.Disc(c, 42.0f * s, badge);
        // The phone, with its screen in the badge's colour.
        painter.RoundedBox(c, Vector2(13, 21) * s, 5.0f * s, palette::kIcon);
        // The badge's colour on the phone makes the screen look cut out; it sits 2 units high,
        // leaving a broader chin at the bottom.
        painter.RoundedBox(c + Vector2(0, 2) * s, Vector2(8.5f, 14) * s, 1.5f * s, badge);
        if (on) {
            const float halfSpan = 0.55f;
            // Angle 0 puts the two waves on the right, pi on the left. The left ones straddle the
            // jump of atan2 and depend on the wrap in Arc.
            for (const float side : {0.0f, glm::pi<float>()}) {
                painter.Arc(c, 24.0f * s, 4.0f * s, side, halfSpan, palette::kIcon);
                painter.Arc(c, 32.0f * s, 4.0f * s, side, halfSpan, palette::kIcon);
            }
        } else {
            // The wider stroke goes first and leaves a border of 2.5 units along the slash, which
            // separates it from the phone.
            painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 6.5f * s, palette::kIcon);
            painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 4.0f * s, palette::kSlash);
        }
    });
}

std::shared_ptr<engine::Texture> MakeSoundIcon(int size, bool on) {
    // Built on the same badge, colours and slash as the vibration icon, so a change to one should
    // be carried over to the other for the two to keep matching.
    return Lazily(size, size, [=](Painter& painter) {
        const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
        const Vector2 c = Vector2(48.0f) * s;
        const Vector4 badge = on ? palette::kVibrationOn : palette::kVibrationOff;
        painter.Disc(c, 46.0f * s, palette::kIcon);
        painter.Disc(c, 42.0f * s, badge);
        // The speaker: a small box and a cone that widens to the right.
        const Vector2 speaker = c + Vector2(-9.0f, 0.0f) * s;
        painter.RoundedBox(speaker + Vector2(-8.0f, 0.0f) * s, Vector2(6.0f, 8.0f) * s, 1.5f * s,
                           palette::kIcon);
        // Seven upright strokes make the cone. They stand 2.2 units apart but are 3.6 wide, so
        // they fuse. The first is 8 units to either side of the middle, like the box it joins at x
        // = 37, and the last 22.4.
        for (int i = 0; i <= 6; ++i) {
            const float x = speaker.x + (-2.0f + 2.2f * static_cast<float>(i)) * s;
            const float half = (8.0f + 2.4f * static_cast<float>(i)) * s;
            painter.Capsule(Vector2(x, speaker.y - half), Vector2(x, speaker.y + half), 1.8f * s,
                            palette::kIcon);
        }
        if (on) {
            // Both waves share a centre near the cone's wide end, so they spread from the opening
            // rather than from the middle of the badge.
            const Vector2 mouth = c + Vector2(4.0f, 0.0f) * s;
            painter.Arc(mouth, 12.0f * s, 4.0f * s, 0.0f, 0.7f, palette::kIcon);
            painter.Arc(mouth, 21.0f * s, 4.0f * s, 0.0f, 0.7f, palette::kIcon);
        } else {
            painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 6.5f * s, palette::kIcon);
            painter.Capsule(Vector2(25, 71) * s, Vector2(71, 25) * s, 4.0f * s, palette::kSlash);
        }
    });
}

// --- the wallet and the upgrade panel -----------------------------------------------------------------

std::shared_ptr<engine::Texture> MakeCoinIcon(int size) {
    namespace wp = scene_values::wallet::palette;
    return Lazily(size, size, [=](Painter& painter) {
        const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
        const Vector2 c = Vector2(48.0f) * s;
        painter.Disc(c, 46.0f * s, wp::kCoinRim);
        painter.Disc(c, 38.0f * s, wp::kCoinFace);
        // Half a turn to either side closes the arc into a full ring.
        painter.Arc(c, 30.0f * s, 3.0f * s, 0.0f, glm::pi<float>(), wp::kCoinRim);
        // A shine at the top left, and the coin's mark: a bar with two ticks.
        painter.Arc(c, 41.5f * s, 3.5f * s, 2.3f, 0.45f, wp::kCoinShine);
        painter.RoundedBox(c, Vector2(6.0f, 17.0f) * s, 3.0f * s, wp::kCoinRim);
        painter.RoundedBox(c + Vector2(0.0f, 9.0f) * s, Vector2(12.0f, 3.0f) * s, 2.0f * s, wp::kCoinRim);
        painter.RoundedBox(c - Vector2(0.0f, 9.0f) * s, Vector2(12.0f, 3.0f) * s, 2.0f * s, wp::kCoinRim);
    });
}

std::shared_ptr<engine::Texture> MakeUpgradeIcon(int size, UpgradeIcon kind) {
    namespace wp = scene_values::wallet::palette;
    return Lazily(size, size, [=](Painter& painter) {
        const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
        // Takes the points by value, so the shapes can be written in grid units and come back in
        // pixels.
        auto scaled = [s](std::vector<Vector2> points) {
            for (Vector2& p : points) p *= s;
            return points;
        };
        // There is no default case: a value outside the three kinds leaves the picture
        // transparent.
        switch (kind) {
            case UpgradeIcon::Price: {
                // A price tag hanging from its hole, with a per-cent sign.
                const std::vector<Vector2> outline{{24, 6}, {72, 6}, {72, 62}, {48, 90}, {24, 62}};
                const std::vector<Vector2> face{{29, 11}, {67, 11}, {67, 60}, {48, 82}, {29, 60}};
                // Polygon has no outline of its own, so the border is a larger ink shape under a
                // smaller face.
                painter.Polygon(scaled(outline), wp::kIconInk);
                painter.Polygon(scaled(face), wp::kTag);
                painter.Disc(Vector2(48, 64) * s, 6.0f * s, wp::kIconInk);
                painter.Disc(Vector2(38, 42) * s, 6.5f * s, wp::kIconInk);
                // A disc of the tag's colour over an ink disc leaves a ring, the sign's zero; the
                // second one works the same way.
                painter.Disc(Vector2(38, 42) * s, 3.0f * s, wp::kTag);
                painter.Disc(Vector2(58, 22) * s, 6.5f * s, wp::kIconInk);
                painter.Disc(Vector2(58, 22) * s, 3.0f * s, wp::kTag);
                painter.Capsule(Vector2(36, 18) * s, Vector2(60, 46) * s, 2.8f * s, wp::kIconInk);
                break;
            }
            case UpgradeIcon::Value: {
                // A cut gem: crown, girdle and the point below.
                const std::vector<Vector2> outline{{30, 80}, {66, 80}, {88, 58}, {48, 8}, {8, 58}};
                const std::vector<Vector2> gem{{33, 74}, {63, 74}, {80, 58}, {48, 16}, {16, 58}};
                painter.Polygon(scaled(outline), wp::kIconInk);
                painter.Polygon(scaled(gem), wp::kGem);
                // The facets lie over the gem's base colour, which stays visible at the sides as a
                // middle tone. Both meet at height 58, where the line painted last covers the
                // seam.
                painter.Polygon(scaled({{33, 74}, {63, 74}, {56, 58}, {40, 58}}), wp::kGemLight);
                painter.Polygon(scaled({{40, 58}, {56, 58}, {48, 16}}), wp::kGemDark);
                painter.Capsule(Vector2(18, 58) * s, Vector2(78, 58) * s, 1.6f * s, wp::kIconInk);
                break;
            }
            case UpgradeIcon::Offline: {
                // A clock, and the little "z" of the time the game sleeps.
                const Vector2 c = Vector2(44, 44) * s;
                painter.Disc(c, 38.0f * s, wp::kIconInk);
                painter.Disc(c, 32.0f * s, wp::kClockFace);
                // Y grows upwards, so this hand points to twelve and the shorter one, with its -8,
                // to about four o'clock.
                painter.Capsule(c, c + Vector2(0, 21) * s, 3.5f * s, wp::kIconInk);
                painter.Capsule(c, c + Vector2(15, -8) * s, 3.5f * s, wp::kIconInk);
                painter.Disc(c, 5.0f * s, wp::kClockHand);
                // Three strokes that share their end points; the round ends join them into one
                // letter without notches.
                painter.Capsule(Vector2(72, 88) * s, Vector2(88, 88) * s, 3.0f * s, wp::kIconInk);
                painter.Capsule(Vector2(88, 88) * s, Vector2(72, 72) * s, 3.0f * s, wp::kIconInk);
                painter.Capsule(Vector2(72, 72) * s, Vector2(88, 72) * s, 3.0f * s, wp::kIconInk);
                break;
            }
        }
    });
}

std::shared_ptr<engine::Texture> MakeConfettiPiece() {
    constexpr int kSize = 16;
    return Lazily(kSize, kSize, [](Painter& painter) {
        // The piece spans 4.5 to 11.5 across and 1 to 15 up, so its soft edge stays inside the 16
        // pixels and isn't cut off.
        painter.RoundedBox(Vector2(8.0f), Vector2(3.5f, 7.0f), 1.5f, palette::kUiWhite);
    });
}

std::shared_ptr<engine::Texture> MakeUpBadge(int size) {
    namespace wp = scene_values::wallet::palette;
    return Lazily(size, size, [=](Painter& painter) {
        const float s = static_cast<float>(std::max(size, 1)) / 96.0f;
        painter.Disc(Vector2(48.0f) * s, 46.0f * s, palette::kUiWhite);
        painter.Disc(Vector2(48.0f) * s, 41.0f * s, wp::kUpBadge);
        const std::vector<Vector2> head{{48, 80}, {22, 50}, {74, 50}};
        std::vector<Vector2> scaledHead;
        for (const Vector2& p : head) scaledHead.push_back(p * s);
        painter.Polygon(scaledHead, palette::kUiWhite);
        // The shaft reaches from 18 up to 54, 4 units into the head whose base is at 50, so no
        // soft seam shows between them.
        painter.RoundedBox(Vector2(48, 36) * s, Vector2(10, 18) * s, 3.0f * s, palette::kUiWhite);
    });
}

std::shared_ptr<engine::Texture> MakeOutfitTexture(int look, int width, int height) {
    namespace looks = scene_values::wallet::looks;
    return Lazily(width, height, [=](Painter& painter) {
        const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
        const auto& colors = looks::kColors[static_cast<size_t>(std::clamp(look, 0, 3))];
        // Reaching 2 pixels past the borders puts the soft edge outside the picture, so the cloth
        // is evenly covered to the last pixel. The bands and lines below do the same.
        painter.RoundedBox({w * 0.5f, h * 0.5f}, {w * 0.5f + 2.0f, h * 0.5f + 2.0f}, 0.0f, colors.base);
        switch (std::clamp(look, 0, 3)) {
            case 0:  // sporty: bands around the body
                for (int band = 0; band < looks::kStripes; ++band) {
                    const float y =
                        (static_cast<float>(band) + 0.5f) * h / static_cast<float>(looks::kStripes);
                    // A band's half height is 0.18 of its share of the picture, so pattern covers
                    // 36 per cent and base the rest.
                    painter.RoundedBox({w * 0.5f, y}, {w * 0.5f + 2.0f, h * 0.18f / looks::kStripes}, 0.0f,
                                       colors.pattern);
                }
                break;
            case 1:  // dress: polka dots, every other row shifted
                for (int row = 0; row < looks::kDotRows; ++row)
                    for (int column = 0; column < looks::kDotColumns; ++column) {
                        // Even rows sit at a quarter of a column and odd ones at three quarters,
                        // so the centres stay inside the picture and evenly spaced where the cloth
                        // meets itself. With 4 columns over 100 pixels, they start at 6.25 and
                        // 18.75.
                        const float shift = row % 2 == 0 ? 0.0f : 0.5f;
                        const Vector2 at{
                            (static_cast<float>(column) + 0.25f + shift) * w / looks::kDotColumns,
                            (static_cast<float>(row) + 0.5f) * h / looks::kDotRows};
                        painter.Disc(at, h * 0.28f / looks::kDotRows, colors.pattern);
                    }
                break;
            case 2:  // jacket: a check of broad and fine lines
                for (int line = 0; line < looks::kCheckLines; ++line) {
                    // One index places a line in both directions, so the check has as many columns
                    // as rows; its cells follow the picture's proportions.
                    const float x = (static_cast<float>(line) + 0.5f) * w / looks::kCheckLines;
                    const float y = (static_cast<float>(line) + 0.5f) * h / looks::kCheckLines;
                    painter.RoundedBox({x, h * 0.5f}, {w * 0.22f / looks::kCheckLines, h * 0.5f + 2.0f}, 0.0f,
                                       colors.pattern);
                    painter.RoundedBox({w * 0.5f, y}, {w * 0.5f + 2.0f, h * 0.22f / looks::kCheckLines}, 0.0f,
                                       colors.pattern);
                    // The fine line runs midway between two broad ones and is a fixed 1.6 pixels
                    // wide, whatever the size of the picture.
                    painter.RoundedBox({x + w * 0.5f / looks::kCheckLines, h * 0.5f}, {0.8f, h * 0.5f + 2.0f},
                                       0.0f, colors.trim);
                }
                break;
            default:  // gown: sparkles over a golden hem
                painter.RoundedBox({w * 0.5f, h * 0.06f}, {w * 0.5f + 2.0f, h * 0.06f}, 0.0f, colors.trim);
                for (int row = 0; row < looks::kSparkleRows; ++row)
                    for (int column = 0; column < looks::kSparkleColumns; ++column) {
                        const float shift = row % 2 == 0 ? 0.0f : 0.5f;
                        // The rows divide the part above 0.16 of the height. The lowest centre is
                        // 0.42 row shares above that and a sparkle reaches 0.30, so none touches
                        // the hem, which ends at 0.12.
                        const Vector2 at{
                            (static_cast<float>(column) + 0.25f + shift) * w / looks::kSparkleColumns,
                            h * 0.16f + (static_cast<float>(row) + 0.5f) * h * 0.84f / looks::kSparkleRows};
                        const float r = h * 0.30f / looks::kSparkleRows;
                        // Polygon handles just convex shapes, so the four-pointed star is made of
                        // two thin diamonds, one upright and one lying across it.
                        painter.Polygon({at + Vector2(0, r), at + Vector2(-r * 0.4f, 0), at + Vector2(0, -r),
                                         at + Vector2(r * 0.4f, 0)},
                                        colors.pattern);
                        painter.Polygon({at + Vector2(-r, 0), at + Vector2(0, -r * 0.4f), at + Vector2(r, 0),
                                         at + Vector2(0, r * 0.4f)},
                                        colors.pattern);
                    }
                break;
        }
    });
}

}  // namespace game::procedural_art
