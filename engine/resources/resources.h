#pragma once
// Resources loaded by path, as "Xml/LevelOrder1" or "LevelPrefabs/DecorBalloons":
//
// - Text resources are files of the resource folder that ships with the game: the path names the file
//   without its extension (".xml" or ".txt"; a file named exactly as the path is taken too).
// - Layouts ("prefabs") are objects the scene registers under a path; loading one gives the original,
//   of which Scene::Instantiate makes copies. A registered original is usually kept inactive, so that
//   it never shows or runs itself.
//
// The resource folder is found from the binary's own location (see FindResourceFolder); a scene
// without one still loads layouts, and every text load then fails with a clear message.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace engine {

/// The folder the game's resources ship in: $POSEDROP_RESOURCES when set (a warning when it names no
/// folder, and the search goes on), else the first that exists
/// of <binary's folder>/resources (a build folder), <binary's folder>/../share/posedrop/resources (an
/// installed game), and the source tree's resources folder this binary was built from.
[[nodiscard]] std::optional<std::filesystem::path> FindResourceFolder();

class Resources : public SceneService {
public:
    /// Resources read from `folder` (none: every text load fails).
    explicit Resources(std::optional<std::filesystem::path> folder);

    /// The text of resource `path`, or nothing with `error` saying why (missing, unreadable, a path
    /// that leaves the resource folder).
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view path,
                                                      std::string* error = nullptr) const;

    /// Registers `original` as the layout at `path` (a later registration replaces an earlier one).
    void AddPrefab(std::string path, GameObject& original);
    /// The layout registered at `path`, or null (also once it was destroyed).
    [[nodiscard]] GameObject* LoadPrefab(std::string_view path) const;

    [[nodiscard]] const std::optional<std::filesystem::path>& folder() const { return folder_; }

    /// The scene's resources; when it has none, resources from FindResourceFolder() are added.
    static Resources& Of(Scene& scene);

private:
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, Ref<GameObject>, std::less<>> prefabs_;
};

}  // namespace engine
