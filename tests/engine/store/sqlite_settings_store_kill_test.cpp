// The store under SIGKILL: a writer that writes the way the game does (single keys, purchases in a
// batch, a level advance with its pending catch, settlements that pay it) is killed at random moments,
// again and again on the same file, and after every kill the store must open cleanly and hold every
// write that had returned, with no step half made: never a level moved on without its catch's money
// pending or paid.
//
// POSEDROP_KILL_ROUNDS sets the number of kills (200 by default; the long run uses 1000 or more).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/sqlite_settings_store.h"
#include "tests/engine/store/kill_writer_model.h"
#include "tests/engine/store/store_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storetest::KillModelState;
using storetest::StepKind;

int Rounds() {
    const char* text = std::getenv("POSEDROP_KILL_ROUNDS");
    const int rounds = text != nullptr ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 200;
}

struct Kill {
    int64_t lastReported = 0;  // the last step the writer said had returned
    int status = 0;
};

// Starts the writer on `path` from step `done`, lets it run for `delay` (counted from its first report
// when `afterFirstStep`, else from its start), kills it and collects every step it reported.
Kill RunAndKill(const fs::path& path, int64_t done, bool afterFirstStep, std::chrono::microseconds delay) {
    int reports[2];
    if (pipe(reports) != 0) throw std::runtime_error("no pipe");
    const std::string doneText = std::to_string(done);
    const std::string fdText = std::to_string(reports[1]);
    // posix_spawn rather than fork: copying a sanitized test process for each round is slow.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, reports[0]);
    std::string program = POSEDROP_KILL_WRITER;
    std::string pathText = path.string();
    std::array<char*, 5> args = {program.data(), pathText.data(), const_cast<char*>(doneText.c_str()),
                                 const_cast<char*>(fdText.c_str()), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(reports[1]);
    if (spawned != 0) {
        close(reports[0]);
        throw std::runtime_error("cannot start " + program);
    }
    Kill result{done, 0};
    int64_t step = 0;
    if (afterFirstStep && read(reports[0], &step, sizeof(step)) == static_cast<ssize_t>(sizeof(step))) {
        result.lastReported = step;
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    waitpid(child, &result.status, 0);
    while (read(reports[0], &step, sizeof(step)) == static_cast<ssize_t>(sizeof(step))) {
        result.lastReported = step;
    }
    close(reports[0]);
    return result;
}

struct Tally {
    int kills = 0;
    int64_t steps = 0;                                  // the steps the store holds at the end
    std::array<int, storetest::kStepKinds> inFlight{};  // kills by the kind of step that was being made
    int savedUnreported = 0;  // kills after a step returned but before it was reported
};

// One store, killed `rounds` times; every check is made after every kill.
void KillRounds(const fs::path& path, int rounds, unsigned seed, Tally& tally) {
    std::mt19937 random(seed);
    // Most kills land while the writer writes; one in eight while it may still be opening the store.
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    std::uniform_int_distribution<int> oneIn(0, 7);
    int64_t done = 0;  // the step the store holds, and the state it leaves
    KillModelState doneState;
    for (int round = 0; round < rounds; ++round) {
        const bool afterFirstStep = oneIn(random) != 0;
        const Kill kill =
            RunAndKill(path, done, afterFirstStep, std::chrono::microseconds(delayMicros(random)));
        ASSERT_TRUE(WIFSIGNALED(kill.status) && WTERMSIG(kill.status) == SIGKILL)
            << path << " round " << round << ": the writer ended by itself (status " << kill.status << ")";
        ASSERT_GE(kill.lastReported, done);

        Log::Capture log;
        auto store = SqliteSettingsStore::Open(path);
        ASSERT_TRUE(store) << path << " round " << round;
        ASSERT_TRUE(log.lines().empty()) << path << " round " << round << ": " << log.lines().front();
        const KillModelState held = storetest::ReadState(*store);
        store.reset();

        // The store holds the last reported step, or the one after it when the kill came between its
        // return and its report; anything else is a lost write or a step half made.
        const int64_t next = kill.lastReported + 1;
        for (; done < kill.lastReported; ++done) doneState = storetest::Advance(doneState, done + 1);
        if (held != doneState) {
            const KillModelState nextState = storetest::Advance(doneState, next);
            ASSERT_EQ(held, nextState) << path << " round " << round << ": the store holds neither step "
                                       << kill.lastReported << " nor step " << next;
            done = next;
            doneState = nextState;
            ++tally.savedUnreported;
        }
        ++tally.inFlight[static_cast<size_t>(storetest::KindOf(next))];
        ++tally.kills;
    }
    tally.steps = done;
}

TEST(SqliteStoreUnderKill, EveryReturnedWriteSurvivesAndNoStepIsHalfMade) {
    // Three stores side by side: the checkpoint that closing a store makes waits for the disk, and
    // three lanes keep the test short without asking much of the machine.
    constexpr int kLanes = 3;
    const storetest::TempDir dir;
    const int rounds = Rounds();
    std::array<Tally, kLanes> tallies;
    Log::SetStdoutEnabled(false);
    {
        std::vector<std::jthread> lanes;
        for (int lane = 0; lane < kLanes; ++lane) {
            const int laneRounds = rounds / kLanes + (lane < rounds % kLanes ? 1 : 0);
            lanes.emplace_back([&, lane, laneRounds] {
                KillRounds(dir.path() / ("progress-" + std::to_string(lane) + ".db"), laneRounds,
                           20261225u + static_cast<unsigned>(lane), tallies[static_cast<size_t>(lane)]);
            });
        }
    }
    Log::SetStdoutEnabled(true);

    Tally total;
    for (const Tally& tally : tallies) {
        total.kills += tally.kills;
        total.steps += tally.steps;
        total.savedUnreported += tally.savedUnreported;
        for (size_t kind = 0; kind < total.inFlight.size(); ++kind)
            total.inFlight[kind] += tally.inFlight[kind];
    }
    ASSERT_EQ(total.kills, rounds);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    // The kills have to have landed everywhere to prove anything.
    EXPECT_GT(total.steps, rounds);
    EXPECT_GT(total.inFlight[static_cast<size_t>(StepKind::PricePurchase)], 0);
    EXPECT_GT(total.inFlight[static_cast<size_t>(StepKind::ValuePurchase)], 0);
    EXPECT_GT(total.inFlight[static_cast<size_t>(StepKind::Settlement)], 0);
    EXPECT_GT(total.inFlight[static_cast<size_t>(StepKind::NewLevel)], 0);
    std::printf(
        "%d kills, %lld steps made; killed during: settlement %d, price purchase %d, new level %d, "
        "value purchase %d, save time %d; %d steps saved but not yet reported\n",
        total.kills, static_cast<long long>(total.steps), total.inFlight[0], total.inFlight[1],
        total.inFlight[2], total.inFlight[3], total.inFlight[4], total.savedUnreported);
}

}  // namespace
}  // namespace engine
