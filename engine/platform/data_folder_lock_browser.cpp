// One game a data folder in the browser: the tabs of one origin share its storage, so a second tab is
// what a second process is on the desktop. The hold is an entry in the origin's localStorage (the
// one storage that every tab reads and writes at once, without waiting), renewed by the holding tab
// every second and removed when the tab goes (pagehide). A tab that was killed cannot remove it: its
// entry lapses after kLapseMilliseconds without renewal, so a killed game leaves no lock for long.
#include <emscripten.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_folder_lock.h"

// The JavaScript below is kept as written.
// clang-format off
// 1 when this tab now holds `key`; 0 when another tab does (its name in `holder`, up to `size` bytes).
EM_JS(int, posedrop_take_folder, (const char* keyText, int lapse, char* holder, int size), {
    var key = "posedrop data folder " + UTF8ToString(keyText);
    var self = Module.tabId || (Module.tabId = Date.now().toString(36) + Math.random().toString(36).slice(2));
    var held;
    try {
        held = JSON.parse(localStorage.getItem(key) || "null");
    } catch (e) {
        held = null;
    }
    if (held && held.tab !== self && Date.now() - held.renewed < lapse) {
        stringToUTF8("another tab of this game (opened " + new Date(held.since).toLocaleTimeString() + ")",
                     holder, size);
        return 0;
    }
    Module.folderHolds = Module.folderHolds || {};
    if (key in Module.folderHolds) return 1;  // this tab holds it already: one tab is one game
    var since = Date.now();
    var renew = function() {
        localStorage.setItem(key, JSON.stringify({tab : self, since : since, renewed : Date.now()}));
    };
    renew();
    Module.folderHolds[key] = setInterval(renew, 1000);
    addEventListener(
        "pagehide", function() { Module.releaseFolder(key); });
    Module.releaseFolder = Module.releaseFolder || function(k) {
        if (!(k in Module.folderHolds)) return;
        clearInterval(Module.folderHolds[k]);
        delete Module.folderHolds[k];
        var now = JSON.parse(localStorage.getItem(k) || "null");
        if (now && now.tab === self) localStorage.removeItem(k);
    };
    return 1;
});

EM_JS(void, posedrop_release_folder, (const char* keyText), {
    if (Module.releaseFolder) Module.releaseFolder("posedrop data folder " + UTF8ToString(keyText));
});

// clang-format on

namespace engine {
namespace {

// A tab renews its hold every second; three seconds without one and the tab is gone.
constexpr int kLapseMilliseconds = 3000;

class TabHold final : public DataFolderLock {
public:
    explicit TabHold(std::string key) : key_(std::move(key)) {}
    ~TabHold() override { posedrop_release_folder(key_.c_str()); }

private:
    std::string key_;
};

}  // namespace

DataFolderClaim TakeDataFolder(const std::filesystem::path& folder) {
    const std::string key = std::filesystem::absolute(folder).lexically_normal().string();
    char holder[256] = {};
    if (posedrop_take_folder(key.c_str(), kLapseMilliseconds, holder, sizeof holder) == 0)
        return {nullptr, holder};
    return {std::make_unique<TabHold>(key), {}};
}

}  // namespace engine
