/*
 * Sends each log line to standard output, an optional file and the registered captures. The public
 * calls add their prefix and end in Write, which holds one mutex while it serves the three targets
 * in turn. The same mutex guards file changes and the capture list, and it is not recursive, so
 * code that holds it must not log.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct Sinks {
    std::mutex mutex;
    std::ofstream file;
    bool toStdout = true;
    std::vector<Log::Capture*> captures;
};

// Built on first use, so a line logged from another static's constructor still finds its sinks.
Sinks& sinks() {
    static Sinks instance;
    return instance;
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(line);
}
void Log::Warning(std::string_view line) {
    Write(fmt::format("warning: {}", line));
}
void Log::Error(std::string_view line) {
    Write(fmt::format("error: {}", line));
}

void Log::Write(std::string_view line) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.toStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    for (Capture* capture : s.captures) capture->lines_.emplace_back(line);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // A failure to create folders is not reported here: the open below then fails and reports it.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    {
        Sinks& s = sinks();
        std::lock_guard lock(s.mutex);
        // The old file closes before the new one is tried, so after a failed open there is no log
        // file at all.
        if (s.file.is_open()) s.file.close();
        s.file.open(path, std::ios::app);
        if (s.file.is_open()) return true;
    }
    // Runs after the block has released the mutex; Write locks it again and would deadlock
    // otherwise.
    Error("cannot open the log file {}", path.string());
    return false;
}

void Log::CloseFile() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
}

void Log::SetStdoutEnabled(bool enabled) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.toStdout = enabled;
}

Log::Capture::Capture() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

Log::Capture::~Capture() {
    Sinks& s = sinks();
    // Under the lock, so Write cannot be appending to this capture while it goes away.
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

std::vector<std::string> Log::Capture::lines() const {
    std::lock_guard lock(sinks().mutex);
    return lines_;
}

bool Log::Capture::Contains(std::string_view fragment) const {
    std::lock_guard lock(sinks().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

int Log::Capture::Count(std::string_view line) const {
    std::lock_guard lock(sinks().mutex);
    // Compares whole lines, prefix included: Warning("x") is counted under "warning: x", not "x".
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void Log::Capture::Clear() {
    std::lock_guard lock(sinks().mutex);
    lines_.clear();
}

}  // namespace engine
