#pragma once
// The engine log. Every line goes, exactly as written, to standard output, to the log file when one is
// open, and to every live Capture (tests read those). Info lines are plain; warnings and errors carry a
// "warning: " or "error: " prefix so that a reader can tell the engine's complaints from the game's lines.
// All functions are safe to call from any thread.
#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    template <typename... Args>
    requires(sizeof...(Args) > 0) static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    requires(sizeof...(Args) > 0) static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Warning(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    requires(sizeof...(Args) > 0) static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    /// Appends every later line to `path` (created with its folders). Returns false, with an error
    /// line, when the file cannot be opened.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    /// Standard output is on by default; tests that capture may turn it off to keep their output short.
    static void SetStdoutEnabled(bool enabled);

    /// Records every line written while it lives (nested captures each get every line).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        [[nodiscard]] std::vector<std::string> lines() const;
        [[nodiscard]] bool Contains(std::string_view fragment) const;
        /// Number of lines equal to `line`.
        [[nodiscard]] int Count(std::string_view line) const;
        void Clear();

    private:
        friend class Log;
        std::vector<std::string> lines_;
    };

private:
    static void Write(std::string_view line);
};

}  // namespace engine
