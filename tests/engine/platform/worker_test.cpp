// The worker: tasks in order on one thread of its own (or inline, as a build without threads runs
// them), a failing task logged and passed over, and an end that drops what has not started and
// waits for what has.
#include "engine/platform/worker.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct ModeCase {
    const char* name;
    Worker::Mode mode;
};

// Both modes run the same test body, and the expectations that differ between them hang on the
// flag inlined.
class WorkerModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WorkerModes, RunsTasksInOrderOnOneThreadAndGoesOnPastAFailure) {
    const bool inlined = GetParam().mode == Worker::Mode::Inline;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    // The capture is declared outside the worker's scope, so it is still listening while the
    // worker ends and can be read after that.
    Log::Capture capture;
    {
        Worker worker(Worker::Options{.mode = GetParam().mode, .lowestPriority = false});
        size_t posted = 0;
        for (const char* name : {"first", "second", "fails", "last"}) {
            // The two vectors have no lock. That holds because the test reads them from its own
            // thread only after WaitUntilIdle or, inside the loop, in inline mode, where the task
            // has already run on this same thread.
            worker.Post([&ran, &threads, name = std::string(name)] {
                // The thread is noted before the throw, so the failing task counts here too: four
                // threads are recorded but only three names.
                threads.push_back(std::this_thread::get_id());
                if (name == "fails") throw std::runtime_error("the disk is gone");
                ran.push_back(name);
            });
            ++posted;
            if (inlined) {
                EXPECT_EQ(threads.size(), posted) << "run inside Post";
            }
        }
        worker.WaitUntilIdle();
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "last"}));
    }
    EXPECT_EQ(capture.Count("error: worker: a task failed: the disk is gone"), 1);
    ASSERT_EQ(threads.size(), 4u);
    for (const std::thread::id& thread : threads) {
        EXPECT_EQ(thread, threads.front()) << "one thread runs them all";
        EXPECT_EQ(thread == std::this_thread::get_id(), inlined);
    }
}

INSTANTIATE_TEST_SUITE_P(Worker, WorkerModes,
                         ::testing::Values(ModeCase{"Thread", Worker::Mode::Thread},
                                           ModeCase{"Inline", Worker::Mode::Inline}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Worker, EndsByFinishingTheRunningTaskAndDroppingTheRest) {
    std::promise<void> started;
    std::atomic<bool> finished{false}, queuedRan{false};
    {
        Worker worker;
        worker.Post([&] {
            started.set_value();
            // Long enough that an end which did not wait for it would be seen not to.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        });
        worker.Post([&] { queuedRan = true; });
        // Without this wait the worker could end before its first task began, and that task would
        // be dropped like the second. The 30 ms sleep then keeps it running while the destructor
        // is entered.
        started.get_future().wait();
    }
    EXPECT_TRUE(finished) << "the running task ended before its worker";
    EXPECT_FALSE(queuedRan) << "a task not yet started is dropped";
}

TEST(Worker, RunsAtTheLowestPriorityWhenAsked) {
    struct Case {
        const char* name;
        bool lowest;
        int priority;
    };
    // getpriority may return -1 as a real priority, so a failure shows only in errno, which has to
    // be cleared first.
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    ASSERT_EQ(errno, 0);
    // On Linux 19 is the weakest priority and belongs to a single thread, which is why gettid is
    // asked about rather than the process.
    for (const Case& c : {Case{"as asked", true, 19}, Case{"as its starter", false, own}}) {
        SCOPED_TRACE(c.name);
        // Priorities run from -20 to 19, so -100 left in place means the task never ran.
        int seen = -100;
        Worker worker(Worker::Options{.mode = Worker::Mode::Thread, .lowestPriority = c.lowest});
        worker.Post([&seen] { seen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
        worker.WaitUntilIdle();
        EXPECT_EQ(seen, c.priority);
    }
}

}  // namespace
}  // namespace engine
