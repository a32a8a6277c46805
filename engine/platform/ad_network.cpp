/*
 * Holds the process-wide ad client in one function-local static, and spells errors and banner
 * positions as text.
 */
#include "engine/platform/ad_network.h"

#include <fmt/format.h>

#include "engine/platform/simulated_ad_network.h"

namespace engine {

namespace {

std::shared_ptr<AdNetwork>& CurrentSlot() {
    static std::shared_ptr<AdNetwork> current;
    return current;
}

}  // namespace

std::string AdError::ToString() const {
    return fmt::format("AdError {}: {}", code, description);
}

std::string_view ToString(BannerPosition position) {
    return position == BannerPosition::Top ? "Top" : "Bottom";
}

AdNetwork& AdNetwork::Current() {
    auto& current = CurrentSlot();
    // Made on demand, so an empty slot, at startup or after SetCurrent(nullptr), still yields a
    // client.
    if (!current) current = std::make_shared<SimulatedAdNetwork>();
    return *current;
}

void AdNetwork::SetCurrent(std::shared_ptr<AdNetwork> network) {
    CurrentSlot() = std::move(network);
}

}  // namespace engine
