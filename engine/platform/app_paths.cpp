/*
 * Works out where the game's files live and creates folders on request. The choice falls through
 * in order: the override, XDG_DATA_HOME, then the home folder, which itself falls back from $HOME
 * to the user database and last to the working directory.
 */
#include "engine/platform/app_paths.h"

#include <utility>

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "posedrop";

std::optional<fs::path> AbsoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as unset, so the caller moves on to its next choice.
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path path(value);
    // The XDG rules ignore relative paths; a relative $HOME is no better.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

fs::path HomeDirectory() {
    if (auto home = AbsoluteEnvironmentPath("HOME")) return *home;
    // getpwuid gives null for a user id without an entry, so both the record and its folder are
    // checked.
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return fs::current_path();
}

}  // namespace

fs::path DataDirectory(const std::optional<fs::path>& override) {
    if (override && !override->empty()) return *override;
    if (auto dataHome = AbsoluteEnvironmentPath("XDG_DATA_HOME")) return *dataHome / kAppFolder;
    return HomeDirectory() / ".local" / "share" / kAppFolder;
}

std::string EnsureDirectory(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    std::error_code probe;
    // Success is judged by the folder being there, whatever create_directories reported.
    if (fs::is_directory(path, probe)) return {};
    // Without a reported error the message would end in a success text, so a reason is supplied.
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return fmt::format("cannot create the folder {}: {}", path.string(), error.message());
}

Application::Application(const std::filesystem::path& dataDirectory, std::string productName)
    : productName_(std::move(productName)), dataPath_((dataDirectory / "Assets").generic_string()) {}

const Application& Application::Of(Scene& scene) {
    if (const Application* application = scene.GetService<Application>()) return *application;
    return scene.AddService<Application>(DataDirectory(std::nullopt));
}

}  // namespace engine
