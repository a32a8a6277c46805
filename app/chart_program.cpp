/*
 * Runs a separate program that draws the chart and turns its outcome into one text, empty on
 * success. DrawEconomyChartWith gives the child a socket as standard input and a pipe as standard
 * error, sends the records as text, closes its end so that the child sees the end of input,
 * collects the child's messages and only then waits for its exit. Fd closes the descriptors on
 * each way out, early returns included.
 */
#include "app/chart_program.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// Owns one descriptor, -1 meaning none. Copying is deleted because two owners would close the same
// number twice; Close resets to -1, so the destructor may follow an explicit Close.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    [[nodiscard]] int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// The fields and their order must match what main in app/chart_main.cpp reads back.
std::string Records(const std::vector<game::LevelRecord>& records) {
    std::string text;
    for (const game::LevelRecord& r : records)
        text += fmt::format("{} {} {} {} {} {} {} {}\n", r.level, r.propsCaught, r.moneyEarned, r.totalMoney,
                            r.priceLv, r.valueLv, r.offlineLv, r.levelSeconds);
    return text;
}

// Writes all of `text` to a socket; a reader that went away is no signal, only a short write.
void SendAll(int fd, const std::string& text) {
    for (size_t sent = 0; sent < text.size();) {
        // MSG_NOSIGNAL works on sockets only, which is why the records travel over a socketpair
        // and not a pipe, where a vanished reader would raise SIGPIPE.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

fs::path ChartProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = self.parent_path() / "posedrop-chart";
        if (fs::exists(beside, error)) return beside;
    }
    return POSEDROP_CHART_PROGRAM;
}

std::string DrawEconomyChartWith(const fs::path& program, const std::vector<game::LevelRecord>& records,
                                 const fs::path& path, const EconomyChart& chart) {
    int input[2];
    int problems[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
        return fmt::format("cannot start {}: {}", program.string(), std::strerror(errno));
    Fd ours(input[0]), theirs(input[1]);
    if (::pipe2(problems, O_CLOEXEC) != 0)
        return fmt::format("cannot start {}: {}", program.string(), std::strerror(errno));
    Fd problemsRead(problems[0]), problemsWrite(problems[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves close-on-exec off on the copies, so the child keeps these two and loses the
    // originals.
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, problemsWrite.get(), STDERR_FILENO);
    const std::string width = std::to_string(chart.widthPixels), height = std::to_string(chart.heightPixels);
    const std::string programText = program.string(), pathText = path.string();
    char* argv[] = {const_cast<char*>(programText.c_str()),
                    const_cast<char*>(pathText.c_str()),
                    const_cast<char*>(width.c_str()),
                    const_cast<char*>(height.c_str()),
                    const_cast<char*>(chart.title.c_str()),
                    const_cast<char*>(chart.subtitle.c_str()),
                    nullptr};
    pid_t child = -1;
    // Returns the error number itself instead of setting errno, and does not search PATH.
    const int spawnError = ::posix_spawn(&child, programText.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    theirs.Close();
    // With our copy of the pipe's write end still open, ReadAll would never see the end of the
    // child's messages.
    problemsWrite.Close();
    if (spawnError != 0) return fmt::format("cannot start {}: {}", programText, std::strerror(spawnError));

    SendAll(ours.get(), Records(records));
    ours.Close();
    std::string problem = ReadAll(problemsRead.get());
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    while (!problem.empty() && (problem.back() == '\n' || problem.back() == '\r')) problem.pop_back();
    // Keeps the last line: of the two lines "loading" and "disk full" only "disk full" is
    // returned.
    if (const size_t last = problem.rfind('\n'); last != std::string::npos) problem.erase(0, last + 1);
    if (!problem.empty()) return problem;
    if (WIFSIGNALED(status))
        return fmt::format("{} ended on signal {} ({})", programText, WTERMSIG(status),
                           strsignal(WTERMSIG(status)));
    return fmt::format("{} ended with exit code {}", programText, WEXITSTATUS(status));
}

}  // namespace app
