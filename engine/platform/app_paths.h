#pragma once
// Where the game keeps its files on a desktop: the data folder holds the settings store
// (progress.db), the log and the screenshots.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/scene.h"

namespace engine {

/// The data folder: `override` when given (the --data-dir option), else $XDG_DATA_HOME/posedrop when
/// that is an absolute path, else $HOME/.local/share/posedrop (the home folder taken from the user
/// database when $HOME is unset). The folder is not created here: see EnsureDirectory.
[[nodiscard]] std::filesystem::path DataDirectory(const std::optional<std::filesystem::path>& override);

/// Creates `path` and its missing parents. Returns an empty text when the folder exists afterwards,
/// else what went wrong, ready for a log line.
[[nodiscard]] std::string EnsureDirectory(const std::filesystem::path& path);

/// The application as the game sees it: its product name and its data path, the folder of the
/// application's own data. On the desktop the data path is the data folder's "Assets" folder, so
/// that files named after it (the developer screenshots) land beside it, in the data folder.
class Application : public SceneService {
public:
    explicit Application(const std::filesystem::path& dataDirectory, std::string productName = "posedrop");

    [[nodiscard]] const std::string& productName() const { return productName_; }
    /// DATA_DIR/Assets, with forward slashes.
    [[nodiscard]] const std::string& dataPath() const { return dataPath_; }
    /// The scene's application, or one on the default data folder when the scene has none.
    [[nodiscard]] static const Application& Of(Scene& scene);

private:
    std::string productName_;
    std::string dataPath_;
};

}  // namespace engine
