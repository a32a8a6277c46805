#include "engine/platform/worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kLowestPriority = 19;  // a nice value
}  // namespace

Worker::Worker() : Worker(Options{}) {}

Worker::Worker(Options options) : options_(options) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        tasks_.clear();  // not started: dropped
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::RunTask(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        Log::Error("worker: a task failed: {}", e.what());
    } catch (...) {
        Log::Error("worker: a task failed");
    }
}

void Worker::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (options_.mode == Mode::Thread && !thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                options_.mode = Mode::Inline;  // no thread to spare: inline from now on
            }
        }
        if (options_.mode == Mode::Thread) {
            tasks_.push_back(std::move(task));
            wake_.notify_one();
            return;
        }
    }
    RunTask(task);
}

void Worker::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void Worker::Run() {
    if (options_.lowestPriority)
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowestPriority);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
        if (ending_) break;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        RunTask(task);
        task = nullptr;  // what it holds goes here, on this thread, before the worker counts as idle
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
