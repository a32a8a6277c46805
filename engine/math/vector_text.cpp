#include "engine/math/vector_text.h"

#include <fmt/format.h>

namespace engine {

// Adding 0 turns a negative zero into a positive one, so the origin reads "(0.00, 0.00)".
std::string ToText(const Vector2& v) {
    return fmt::format("({:.2f}, {:.2f})", v.x + 0.0f, v.y + 0.0f);
}

std::string ToText(const Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
}

}  // namespace engine
