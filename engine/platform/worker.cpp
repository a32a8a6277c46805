#include "engine/platform/worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <system_error>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>

// Calls fn(arg) once the browser is idle (between frames; within half a second at the latest), or
// soon where the browser has no idle callbacks.
// clang-format off
// The callback is its index in the program's table (EM_JS takes no function-pointer type).
EM_JS(void, posedrop_when_idle, (uintptr_t fn, void* arg), {
    var run = function() { getWasmTableEntry(fn)(arg); };
    if (typeof requestIdleCallback === "function") requestIdleCallback(run, {timeout: 500});
    else setTimeout(run, 1);
});
// clang-format on
#endif

namespace engine {
namespace {
constexpr int kLowestPriority = 19;  // a nice value
}  // namespace

#ifdef __EMSCRIPTEN__
void Worker::Schedule(const std::shared_ptr<IdleQueue>& queue) {
    if (queue->scheduled || queue->tasks.empty()) return;
    queue->scheduled = true;
    void (*callback)(void*) = &Worker::RunWhenIdle;
    posedrop_when_idle(reinterpret_cast<uintptr_t>(callback), new std::weak_ptr<IdleQueue>(queue));
}

void Worker::RunWhenIdle(void* arg) {
    const std::shared_ptr<IdleQueue> queue = [arg] {
        std::unique_ptr<std::weak_ptr<IdleQueue>> held(static_cast<std::weak_ptr<IdleQueue>*>(arg));
        return held->lock();
    }();
    if (!queue) return;  // the worker has ended
    queue->scheduled = false;
    if (queue->tasks.empty()) return;
    std::function<void()> task = std::move(queue->tasks.front());
    queue->tasks.pop_front();
    Schedule(queue);  // the next one in the next idle time
    RunTask(task);
}
#endif

Worker::Worker() : Worker(Options{}) {}

Worker::Worker(Options options) : options_(options) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        tasks_.clear();  // not started: dropped
#ifdef __EMSCRIPTEN__
        idleQueue_->tasks.clear();
#endif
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
#ifdef __EMSCRIPTEN__
    if (options_.mode == Mode::Idle) {
        idleQueue_->tasks.push_back(std::move(task));
        Schedule(idleQueue_);
        return;
    }
#endif
    RunTask(task);
}

void Worker::WaitUntilIdle() {
#ifdef __EMSCRIPTEN__
    // A task that posts another has it run here too. The callback already asked for finds the
    // queue empty.
    while (!idleQueue_->tasks.empty()) {
        std::function<void()> task = std::move(idleQueue_->tasks.front());
        idleQueue_->tasks.pop_front();
        RunTask(task);
    }
#endif
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

size_t Worker::DropIdleWaiting() {
#ifdef __EMSCRIPTEN__
    const size_t dropped = idleQueue_->tasks.size();
    idleQueue_->tasks.clear();
    return dropped;
#else
    return 0;
#endif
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
