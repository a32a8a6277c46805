// The device info: a desktop reports itself as a modern Android phone; both strings can be set and
// reset.
#include <gtest/gtest.h>

#include "engine/platform/device_info.h"

namespace engine {
namespace {

TEST(DeviceInfo, DesktopDefaultsSettersAndReset) {
    DeviceInfo::ResetToDefaults();
    EXPECT_EQ(DeviceInfo::deviceModel(), "Desktop");
    EXPECT_EQ(DeviceInfo::operatingSystem(), "Android OS 13 / API-33 (desktop stand-in)");

    DeviceInfo::SetDeviceModel("iPad8,1");
    DeviceInfo::SetOperatingSystem("Android OS 7.1.1 / API-25 (NMF26F)");
    EXPECT_EQ(DeviceInfo::deviceModel(), "iPad8,1");
    EXPECT_EQ(DeviceInfo::operatingSystem(), "Android OS 7.1.1 / API-25 (NMF26F)");

    DeviceInfo::ResetToDefaults();
    EXPECT_EQ(DeviceInfo::deviceModel(), DeviceInfo::DefaultDeviceModel);
    EXPECT_EQ(DeviceInfo::operatingSystem(), DeviceInfo::DefaultOperatingSystem);
}

}  // namespace
}  // namespace engine
