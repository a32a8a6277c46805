#pragma once
// Worker: work handed off the caller's thread to one thread that the worker owns. Tasks run one at
// a time, in the order given. The thread starts with the first task and ends with the worker: the
// destructor drops the tasks that have not started, lets the running one finish and joins the
// thread, so nothing a worker runs outlives its owner (nor main, when the owner goes first).
//
// A build without threads (the browser's) runs the tasks on the caller's thread instead: later, one
// at a time in the browser's idle time between frames (so that a page draws its first frames before
// the work handed off at its start), or inline, inside Post. kWorkerThreads below is the one switch
// for that, and code that hands work to a Worker needs no other change than not waiting on a task's
// result without WaitUntilIdle. A task that throws is logged; the worker goes on with the next.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

/// Whether workers have threads of their own in this build. Set it false (e.g. under
/// `__EMSCRIPTEN__`) where a program cannot start threads: every task then runs on the caller's
/// thread, in the browser's idle time.
#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;  // the browser build has no threads
#else
inline constexpr bool kWorkerThreads = true;
#endif

class Worker {
public:
    enum class Mode {
        Thread,  // a thread of its own
        Inline,  // inside Post, on the caller's thread
#ifdef __EMSCRIPTEN__
        Idle,  // on the caller's thread, one task each time the browser is idle
#endif
    };
    struct Options {
#ifdef __EMSCRIPTEN__
        Mode mode = Mode::Idle;
#else
        Mode mode = kWorkerThreads ? Mode::Thread : Mode::Inline;
#endif
        /// The thread runs at the lowest priority (Linux: a nice value for it alone), so that on a
        /// machine with few cores its work does not hold up the frames drawn meanwhile.
        bool lowestPriority = false;
    };

    Worker();
    explicit Worker(Options options);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Runs `task` after those given before. Inline when the worker has no thread, or when no thread
    /// can be started (then once, here).
    void Post(std::function<void()> task);
    /// Returns once every task given so far has run (in the browser's idle mode: runs them, here).
    void WaitUntilIdle();
    /// Drops the tasks waiting for the browser's idle time and returns how many; none in a build
    /// with threads, where a task given is under way.
    size_t DropIdleWaiting();

private:
    void Run();
#ifdef __EMSCRIPTEN__
    // The tasks waiting for the browser's idle time; a pending idle callback holds it weakly, so that
    // one that comes after the worker's end finds nothing to run.
    struct IdleQueue {
        std::deque<std::function<void()>> tasks;
        bool scheduled = false;  // an idle callback is pending
    };
    static void RunWhenIdle(void* queue);  // the idle callback: one task, and the next callback
    static void Schedule(const std::shared_ptr<IdleQueue>& queue);
    std::shared_ptr<IdleQueue> idleQueue_ = std::make_shared<IdleQueue>();
#endif
    static void RunTask(const std::function<void()>& task);

    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a task given, or the end
    std::condition_variable idle_;  // nothing queued nor running
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;  // a task is running on the thread
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace engine
