// The library launch_clock preloads: at its initialisation (after the dynamic loader has loaded and
// relocated every library, just before the program's own static objects) it prints how long that
// took since launch_clock read the clock, and clears its variables so that children do not repeat it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void AtStartUp() {
    const char* launched = std::getenv("LAUNCH_CLOCK_NS");
    if (!launched) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long since = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() -
                            std::strtoll(launched, nullptr, 10);
    std::fprintf(stderr, "launch_clock: %.2f ms from launch to start-up\n", static_cast<double>(since) / 1e6);
    unsetenv("LAUNCH_CLOCK_NS");
    unsetenv("LD_PRELOAD");
}

}  // namespace
