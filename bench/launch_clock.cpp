// launch_clock PROGRAM [ARGS...]: runs PROGRAM (in place of itself) with a small library preloaded
// that prints, as the program's libraries have been loaded and its own start-up begins,
//   launch_clock: 12.34 ms from launch to start-up
// on standard error. The game's --stats and bare_window count their first frame from their start-up
// (their static objects), after the dynamic loader: a program linked against SDL2 pays for SDL's
// fifty libraries before that clock starts. Adding the two gives the first frame as a player waits
// for it, from the launch (see window_vs_bare.sh).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: launch_clock PROGRAM [ARGS...]\n");
        return 2;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string launched =
        std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    setenv("LAUNCH_CLOCK_NS", launched.c_str(), 1);
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string preload = (self.parent_path() / "liblaunch_clock_start.so").string();
    if (const char* earlier = std::getenv("LD_PRELOAD"); earlier && *earlier)
        preload += std::string(":") + earlier;
    setenv("LD_PRELOAD", preload.c_str(), 1);
    execvp(argv[1], argv + 1);
    std::perror("launch_clock");
    return 127;
}
