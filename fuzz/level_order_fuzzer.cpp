// Fuzzes the level-order loader with an arbitrary "Xml/LevelOrder1" resource in a Resources folder:
// it must never crash, and a resource it refuses leaves the earlier order as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "game/core/level_order.h"

namespace {

// Makes the folder on the first call only; later inputs reuse it and overwrite the one file
// inside. mkdtemp fills in the X's in place, so it needs the string's own writable buffer, and it
// gives each fuzzing process a folder of its own.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "posedrop-fuzz-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) std::abort();
        std::filesystem::create_directories(std::filesystem::path(name) / "Xml");
        engine::Log::SetStdoutEnabled(false);
        return std::filesystem::path(name);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = Folder();
    {
        // The inner block closes the stream, so the bytes are on disk before LoadXml reads them;
        // truncating drops the tail of a longer earlier input.
        std::ofstream out(folder / "Xml" / "LevelOrder1.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Scene scene;
    scene.AddService<engine::Resources>(folder);
    auto& order = scene.CreateObject("LevelOrder").AddComponent<game::LevelOrder>();
    const std::vector<std::string> before = {"Earlier"};
    order.levelOrder = before;
    engine::Log::Capture log;
    order.LoadXml();
    const bool warned = log.Contains("warning: LevelOrder: cannot read");
    // Two outcomes pass: no log lines at all, or the warning with the order still {"Earlier"}.
    if (warned && order.levelOrder != before) std::abort();
    if (!warned && !log.lines().empty()) std::abort();
    scene.Shutdown();
    return 0;
}
