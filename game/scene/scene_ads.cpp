// The ad placements: the VideoManager, on its own object under the services. The ads it asks for are
// the ad network client's, drawn over the game on the client's own canvas (see
// engine/platform/desktop_ad_network.h); the HUD leaves the banner's band free (ads_values.h).
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/services/video_manager.h"

namespace game {

void BuildAdPlacements(engine::Scene& scene, engine::GameObject& services) {
    scene_kit::AddObject(scene, "VideoManager", &services.transform()).AddComponent<VideoManager>();
}

}  // namespace game
