/*
 * Turns a key press into a capture request: Update polls the key and Take freezes time, builds the
 * folder and file name from the screen size, makes sure the folder exists, and hands the path to
 * the renderer. The image is taken later, at the end of the frame.
 */
#include "game/devtools/screen_shot.h"

#include <uuid/uuid.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/app_paths.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

std::string NewGuid() {
    uuid_t id;
    uuid_generate(id);
    // A UUID's text is 36 characters; the 37th holds the terminating null.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

// Regular files directly in `folder`; 0 when it cannot be read.
int CountFiles(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code error;
    // The error-code overloads keep file system failures from throwing; a failed step ends the
    // loop with the count so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) ++count;
    return count;
}

}  // namespace

std::string ScreenShot::FolderFor(const std::string& dataPath, const std::string& productName,
                                  const std::string& resolution) {
    constexpr std::string_view kAssets = "/Assets";
    const std::string replacement = "/" + productName + "_Screenshot/" + resolution;
    std::string folder = dataPath;
    // The search resumes after the inserted text: a product named "Assets" would insert
    // "/Assets_Screenshot", and searching that again would never end. A path without "/Assets"
    // comes back unchanged.
    for (size_t at = folder.find(kAssets); at != std::string::npos;
         at = folder.find(kAssets, at + replacement.size()))
        folder.replace(at, kAssets.size(), replacement);
    return folder;
}

void ScreenShot::Update() {
    const engine::Input* input = engine::Input::Find(scene());
    if (input && input->GetKeyDown(engine::Key::P)) Take();
}

void ScreenShot::Take() {
    time().SetTimeScale(0.0f);
    const engine::Screen screen = engine::Screen::SizeOf(scene());
    const std::string resolution = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    const engine::Application& application = engine::Application::Of(scene());
    const std::string folder = FolderFor(application.dataPath(), application.productName(), resolution);
    // The fresh id in each name keeps shots of the same size from overwriting one another.
    const std::string fileName = resolution + "_" + NewGuid() + ".png";
    if (const std::string problem = engine::EnsureDirectory(folder); !problem.empty()) {
        engine::Log::Error("ScreenShot: no screenshot: {}", problem);
        return;
    }
    // Counted before the capture is requested, so the new file is not included yet and the log
    // line adds 1.
    const int count = CountFiles(folder);
    engine::Renderer::Of(scene()).CaptureAtEndOfFrame(std::filesystem::path(folder) / fileName);
    engine::Log::Info("***截图成功:{}  |***存放路径{}  |***该尺寸数量{}", fileName, folder, count + 1);
}

}  // namespace game
