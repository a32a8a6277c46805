#pragma once
// Screen: the size of the drawable surface in pixels (origin bottom-left). The host sets it: the
// window's drawable size, or --screen WxH headless. A scene without one is 540 x 1200.
#include "engine/core/scene.h"

namespace engine {

class Screen : public SceneService {
public:
    Screen(int width = 540, int height = 1200) : width_(width), height_(height) {}
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    /// The scene's screen size, or the default when it has no Screen.
    static Screen SizeOf(const Scene& scene) {
        const Screen* screen = scene.GetService<Screen>();
        return screen ? *screen : Screen();
    }

private:
    int width_;
    int height_;
};

}  // namespace engine
