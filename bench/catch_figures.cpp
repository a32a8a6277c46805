// The catch of the first levels, seed by seed, as three kinds of player make it: one who poses every
// limb onto its target and steers over the props (careful), one who steers but moves no limb
// (unposed), and one who moves nothing (careless: the count-down drops where the ride starts). Each
// run is the game headless from an empty store with its autoplay player, as `posedrop --autoplay`.
//
//   catch_figures [--seeds N] [--levels L]      (default 20 seeds, 1 level)
//
// Prints a row per seed with the props each player caught in each level, then the totals and the
// share of seeds in which the careful player caught 5 or more in the first level.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/core/log.h"
#include "game/autoplay/auto_player.h"

namespace {

namespace fs = std::filesystem;

struct Style {
    game::PlayStyle style;
    const char* name;
};
constexpr Style kStyles[] = {
    {game::PlayStyle::Careful, "careful"},
    {game::PlayStyle::Unposed, "unposed"},
    {game::PlayStyle::Careless, "careless"},
};

// The props caught in each level of one run, or nothing when the run failed.
std::vector<int> Play(game::PlayStyle style, uint32_t seed, int levels, const fs::path& scratch) {
    fs::remove_all(scratch);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.dataDir = scratch;
    options.logFile = scratch / "posedrop.log";
    std::vector<int> caught;
    const int code = app::RunGame(options, [&](engine::Scene& scene) {
        auto* player = scene.GetService<game::AutoPlayer>();
        player->SetStyle(style);
        player->OnLevelFinished(
            [&](const game::LevelRecord& record) { caught.push_back(record.propsCaught); });
    });
    if (code != 0 || static_cast<int>(caught.size()) != levels) return {};
    return caught;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 20;
    int levels = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--seeds" && value > 0) {
            seeds = value;
        } else if (option == "--levels" && value > 0) {
            levels = value;
        } else {
            std::fprintf(stderr, "usage: catch_figures [--seeds N] [--levels L]\n");
            return 2;
        }
    }
    const fs::path scratch = fs::temp_directory_path() / ("posedrop-catch-" + std::to_string(getpid()));
    engine::Log::SetStdoutEnabled(false);
    std::printf("seed");
    for (const Style& style : kStyles) std::printf("  %-*s", 4 * levels, style.name);
    std::printf("\n");
    std::vector<int> totals(std::size(kStyles), 0);
    int fiveOrMore = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::printf("%4d", seed);
        for (size_t s = 0; s < std::size(kStyles); ++s) {
            const std::vector<int> caught =
                Play(kStyles[s].style, static_cast<uint32_t>(seed), levels, scratch);
            std::printf("  ");
            if (caught.empty()) {
                std::printf("%-*s", 4 * levels, "failed");
                continue;
            }
            for (const int n : caught) std::printf("%-4d", n);
            totals[s] += caught.front();
            if (s == 0 && caught.front() >= 5) ++fiveOrMore;
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    fs::remove_all(scratch);
    std::printf("first level, all seeds:");
    for (size_t s = 0; s < std::size(kStyles); ++s) std::printf(" %s %d", kStyles[s].name, totals[s]);
    std::printf("; careful caught 5 or more in %d of %d seeds\n", fiveOrMore, seeds);
    return 0;
}
