// Runs posedrop the way `posedrop [options]` does and asks for one ad as soon as the ad network has
// it, for the window tests that look at the placeholder ads:
//   ad_capture_driver interstitial|rewarded|none [posedrop options]
// It writes "[driver] ad asked for at T s" and "[driver] ad closed at T s" (unscaled seconds) to the log.
// Exit code: posedrop's, or 2 for a bad command line.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/ad_network.h"
#include "game/services/video_manager.h"

int main(int argc, char** argv) {
    const std::string_view ad = argc > 1 ? argv[1] : "";
    if (ad != "interstitial" && ad != "rewarded" && ad != "none") {
        std::cerr << "usage: ad_capture_driver interstitial|rewarded|none [posedrop options]\n";
        return 2;
    }
    std::vector<const char*> words{argv[0]};
    for (int i = 2; i < argc; ++i) words.push_back(argv[i]);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(static_cast<int>(words.size()), words.data());
    if (parsed.kind != app::ParsedCommandLine::Kind::Run) {
        std::cerr << parsed.message << "\n";
        return 2;
    }
    bool asked = ad == "none";
    std::vector<engine::Connection> told;  // for the whole run
    return app::RunGame(parsed.options, [&asked, &told, ad](engine::Scene& scene) {
        const auto closed = [&scene] {
            engine::Log::Info("[driver] ad closed at {:.2f} s", scene.time().unscaledTime());
        };
        told.push_back(engine::AdNetwork::Current().events().interstitialAdClosed.Connect(closed));
        told.push_back(engine::AdNetwork::Current().events().rewardedVideoAdClosed.Connect(closed));
        scene.AddPhaseHook(engine::FramePhase::Input, "ask for an ad", [&asked, ad, &scene] {
            if (asked) return;
            engine::AdNetwork& network = engine::AdNetwork::Current();
            if ((ad == "interstitial" && network.isInterstitialReady()) ||
                (ad == "rewarded" && network.isRewardedVideoAvailable()))
                engine::Log::Info("[driver] ad asked for at {:.2f} s", scene.time().unscaledTime());
            if (ad == "interstitial" && network.isInterstitialReady()) {
                asked = true;
                game::VideoManager::ShowInter();
            } else if (ad == "rewarded" && network.isRewardedVideoAvailable()) {
                asked = true;
                if (auto* manager = scene.FindObjectOfType<game::VideoManager>()) manager->TryReward([] {});
            }
        });
    });
}
