// The game in a window when SDL2_mixer or SDL2_ttf cannot be loaded (an unreadable file found first
// on LD_LIBRARY_PATH): it never needs them (the sound plays through SDL's own device, the texts are
// drawn with stb_truetype), so without them nothing about the sound or the texts goes wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct MissingLibrary {
    const char* what;
    const char* file;
    int exitCode;
    const char* said;    // a line of the run's output
    const char* unsaid;  // never in the run's output, when not empty
    bool captured;
};
void PrintTo(const MissingLibrary& value, std::ostream* out) {
    *out << value.what;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class WithoutALibrary : public ::testing::TestWithParam<MissingLibrary> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("posedrop-libraries-" + std::to_string(::getpid()) + "-" + GetParam().what);
        fs::remove_all(dir);
        fs::create_directories(dir / "lib");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_P(WithoutALibrary, TheGameCarriesOnOrSaysWhyItCannot) {
    const MissingLibrary& c = GetParam();
    const char* binary = std::getenv("POSEDROP_BINARY");
    if (!binary || !fs::exists(binary)) GTEST_SKIP() << "POSEDROP_BINARY is not set";
    std::ofstream(dir / "lib" / c.file) << "not a library\n";
    const fs::path png = dir / "frame.png", output = dir / "output.txt";
    const std::string line =
        "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
        "LD_LIBRARY_PATH=" +
        Quote((dir / "lib").string()) + " " + Quote(binary) + " --frames 20 --data-dir " +
        Quote((dir / "data").string()) + " --capture " + Quote(png.string()) + " > " +
        Quote(output.string()) + " 2>&1";
    const int status = std::system(line.c_str());
    std::stringstream text;
    text << std::ifstream(output).rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << text.str();
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << text.str();
    EXPECT_NE(text.str().find(c.said), std::string::npos) << text.str();
    if (*c.unsaid) {
        EXPECT_EQ(text.str().find(c.unsaid), std::string::npos) << text.str();
    }
    EXPECT_EQ(fs::exists(png), c.captured) << text.str();
}

INSTANTIATE_TEST_SUITE_P(Window, WithoutALibrary,
                         ::testing::Values(MissingLibrary{"Mixer", "libSDL2_mixer-2.0.so.0", 0,
                                                          "AudioManager:PlayBgmMusicLoop", "audio: ", true},
                                           MissingLibrary{"Ttf", "libSDL2_ttf-2.0.so.0", 0,
                                                          "AudioManager:PlayBgmMusicLoop", "font", true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
