#pragma once
// The ad network client of a desktop build: the simulated network (simulated_ad_network.h) with its
// ads drawn by the engine's UI, on a canvas of its own ("AdCanvas") over every other canvas, laid out
// in density-independent pixels as a phone 360 × 800 dp stretched over the screen would be.
//
// - The full-screen ad (`AdFullScreen`, for an interstitial and for a rewarded video): a placeholder
//   advertisement that covers the screen and takes the pointer, so the game under it gets no press,
//   until its close button `AdCloseButton` is pressed (`click AdCloseButton` in a script). With
//   autoCloseSeconds set (headless and scripted runs) it also closes by itself after that long, and
//   says so. A rewarded video shows how long until its reward is earned.
// - The banner (`AdBanner`): a strip of the loaded banner's size at the bottom (or top) of the
//   screen, from the first displayBanner on. It takes the presses on it.
#include <cstddef>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/platform/simulated_ad_network.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Text;

class DesktopAdNetwork final : public SimulatedAdNetwork {
public:
    static constexpr std::string_view CanvasName = "AdCanvas";
    static constexpr std::string_view FullScreenName = "AdFullScreen";
    static constexpr std::string_view CloseButtonName = "AdCloseButton";
    static constexpr std::string_view BannerName = "AdBanner";
    /// Over every canvas of the game.
    static constexpr int SortingOrder = 1000;

    /// The requests it keeps: it lives as long as the game.
    static constexpr size_t kKeptCalls = 256;

    DesktopAdNetwork() : DesktopAdNetwork(Settings{}) {}
    explicit DesktopAdNetwork(Settings settings) : SimulatedAdNetwork(settings) {
        KeepLatestCalls(kKeptCalls);
    }

    /// Drives the client from `scene` and builds the placeholders there (hidden until an ad shows).
    void AttachTo(Scene& scene) override;

    /// Screen pixels per density-independent pixel: the largest scale at which a 360 × 800 dp phone
    /// screen fits `width` × `height` pixels (1.5 on the default 540 × 1200).
    [[nodiscard]] static float Density(int width, int height);

protected:
    void OnAdShown(Showing kind) override;
    void OnAdClosed(Showing kind) override;
    void OnBannerDisplayed() override;
    void OnAdvanced() override;

private:
    /// The line under the full-screen ad: when it closes, when its reward comes.
    void RefreshNotice();

    Scene* scene_ = nullptr;
    Ref<Canvas> canvas_;
    Ref<GameObject> fullScreen_;
    Ref<GameObject> banner_;
    Ref<Text> title_;
    Ref<Text> notice_;
    Connection closeClick_;  // the close button's clicks
};

}  // namespace engine
