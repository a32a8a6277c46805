/*
 * Holds two process-wide strings in one static object, built with the defaults on first use.
 */
#include "engine/platform/device_info.h"

namespace engine {

struct DeviceInfo::Values {
    std::string deviceModel{DefaultDeviceModel};
    std::string operatingSystem{DefaultOperatingSystem};
};

DeviceInfo::Values& DeviceInfo::values() {
    static Values values;
    return values;
}

const std::string& DeviceInfo::deviceModel() {
    return values().deviceModel;
}
const std::string& DeviceInfo::operatingSystem() {
    return values().operatingSystem;
}
void DeviceInfo::SetDeviceModel(std::string_view model) {
    values().deviceModel = std::string(model);
}
void DeviceInfo::SetOperatingSystem(std::string_view description) {
    values().operatingSystem = std::string(description);
}
void DeviceInfo::ResetToDefaults() {
    // Assigns into the same object, so references handed out earlier stay valid and show the
    // defaults; likewise after each setter.
    values() = Values{};
}

}  // namespace engine
