/*
 * Finds the folder that holds the game's resources, then reads text files from it by extensionless
 * path and hands out scene objects registered under a path. The folder is settled when the service
 * is built, and text loads read from disk each time, with no cache. Prefab lookups use only the
 * in-memory map, so they work without a folder.
 */
#include "engine/resources/resources.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> ExecutableFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return self.parent_path();
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Whether `path`, made of plain names, stays inside the folder it is taken relative to.
bool StaysInside(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const fs::path& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace

std::optional<fs::path> FindResourceFolder() {
    // A variable set to an empty string counts as unset and gives no warning.
    if (const char* set = std::getenv("POSEDROP_RESOURCES"); set && *set) {
        if (IsFolder(set)) return fs::path(set);
        Log::Warning("$POSEDROP_RESOURCES names {}, which is not a folder; using the shipped resources", set);
    }
    if (const std::optional<fs::path> bin = ExecutableFolder()) {
        // For a binary in /usr/bin the second candidate normalises to
        // /usr/share/posedrop/resources.
        for (const fs::path& candidate :
             {*bin / "resources", *bin / ".." / "share" / "posedrop" / "resources"})
            if (IsFolder(candidate)) return candidate.lexically_normal();
    }
#ifdef POSEDROP_SOURCE_RESOURCES
    if (IsFolder(POSEDROP_SOURCE_RESOURCES)) return fs::path(POSEDROP_SOURCE_RESOURCES);
#endif
    return std::nullopt;
}

Resources::Resources(std::optional<fs::path> folder) : folder_(std::move(folder)) {}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) const {
    auto fail = [error](std::string message) -> std::optional<std::string> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (!folder_) return fail("no resource folder: cannot load \"" + std::string(path) + "\"");
    if (!StaysInside(path))
        return fail("\"" + std::string(path) + "\" is not a path inside the resource folder");
    // The order decides which file wins: "Xml/A" tries Xml/A.xml, Xml/A.txt, then Xml/A itself. A
    // folder of that name is passed over.
    for (const char* extension : {".xml", ".txt", ""}) {
        const fs::path file = *folder_ / (std::string(path) + extension);
        std::error_code ignored;
        if (!fs::is_regular_file(file, ignored)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file is no failure: inserting nothing sets the fail bit on `text`, not on `in`,
        // so the result is an empty string.
        if (!in && !in.eof()) return fail("cannot read " + file.string());
        return text.str();
    }
    return fail("no resource \"" + std::string(path) + "\" in " + folder_->string());
}

void Resources::AddPrefab(std::string path, GameObject& original) {
    prefabs_[std::move(path)] = Ref<GameObject>(original);
}

GameObject* Resources::LoadPrefab(std::string_view path) const {
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    const auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : it->second.get();
}

Resources& Resources::Of(Scene& scene) {
    // A service added earlier with its own folder is kept, and the folder search is skipped.
    if (Resources* resources = scene.GetService<Resources>()) return *resources;
    return scene.AddService<Resources>(FindResourceFolder());
}

}  // namespace engine
