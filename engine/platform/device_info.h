#pragma once
// The device the game believes it runs on: its model string and its operating-system description,
// as a phone reports them (e.g. "SM-G991B" and "Android OS 13 / API-33 (TP1A.220624.014)"). Both are
// process-wide and settable, so that the rules that read them (the API level taken from the
// description, the tablet models) can be run on a desktop; the app sets them from --device-model and
// --os-description before the scene loads. A desktop reports itself as a modern Android phone.
#include <string>
#include <string_view>

namespace engine {

class DeviceInfo {
public:
    static constexpr std::string_view DefaultDeviceModel = "Desktop";
    static constexpr std::string_view DefaultOperatingSystem = "Android OS 13 / API-33 (desktop stand-in)";

    [[nodiscard]] static const std::string& deviceModel();
    [[nodiscard]] static const std::string& operatingSystem();
    static void SetDeviceModel(std::string_view model);
    static void SetOperatingSystem(std::string_view description);
    /// Back to the desktop defaults (tests).
    static void ResetToDefaults();

private:
    struct Values;
    static Values& values();
};

}  // namespace engine
