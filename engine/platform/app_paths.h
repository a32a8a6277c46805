#pragma once
// Where the game keeps its files on a desktop: the data folder holds the settings store
// (progress.db), the log and the screenshots.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The data folder: `override` when given (the --data-dir option), else $XDG_DATA_HOME/posedrop when
/// that is an absolute path, else $HOME/.local/share/posedrop (the home folder taken from the user
/// database when $HOME is unset). The folder is not created here: see EnsureDirectory.
[[nodiscard]] std::filesystem::path DataDirectory(const std::optional<std::filesystem::path>& override);

/// Creates `path` and its missing parents. Returns an empty text when the folder exists afterwards,
/// else what went wrong, ready for a log line.
[[nodiscard]] std::string EnsureDirectory(const std::filesystem::path& path);

}  // namespace engine
