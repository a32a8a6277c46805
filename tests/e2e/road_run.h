#pragma once
// Whole runs of the posedrop program for the road tests: the binary named by POSEDROP_BINARY (set by
// ctest; the test is skipped without it), a scratch folder of its own for each test (removed when the
// test passed, kept for a look when it failed) with the data folder in it, and runs whose standard
// output and error come back as lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {

/// `text` quoted for the shell.
inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

/// Where `line` first appears in `lines` at or after `from`; lines.size() when it does not.
inline size_t Find(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return lines.size();
}

class RoadRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("POSEDROP_BINARY");
        if (!binary || !*binary) GTEST_SKIP() << "POSEDROP_BINARY is not set: run these through ctest";
        binary_ = binary;
        std::string pattern = (std::filesystem::temp_directory_path() / "posedrop-road-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        scratch_ = pattern;
        dataDir_ = scratch_ / "data";
    }
    void TearDown() override {
        if (scratch_.empty()) return;
        std::error_code ignored;
        if (!HasFailure()) std::filesystem::remove_all(scratch_, ignored);
    }

    /// Runs posedrop with `args` (XDG_DATA_HOME in the scratch folder, so that a run that ignored
    /// --data-dir would not touch the developer's own progress); returns the exit code, the output in
    /// `out`.
    int Run(const std::string& args, std::vector<std::string>* out = nullptr) const {
        const std::filesystem::path output = scratch_ / "output.txt";
        const std::string command = "env XDG_DATA_HOME=" + Quote((scratch_ / "xdg").string()) +
                                    " ASAN_OPTIONS=detect_leaks=0 " + Quote(binary_) + " " + args + " > " +
                                    Quote(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        if (out) *out = Lines(output);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// `posedrop prefs WORDS` on the data folder.
    int Prefs(const std::string& words, std::vector<std::string>* out = nullptr) const {
        return Run("prefs --data-dir " + Quote(dataDir_.string()) + " " + words, out);
    }
    /// The stored value of `key` as `prefs get` prints it; empty when absent.
    [[nodiscard]] std::string Stored(const std::string& key) const {
        std::vector<std::string> value;
        if (Prefs("get " + key, &value) != 0 || value.empty()) return "";
        return value.front();
    }

    std::filesystem::path scratch_;
    std::filesystem::path dataDir_;

private:
    std::string binary_;
};

}  // namespace e2e
