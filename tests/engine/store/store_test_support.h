#pragma once
// Test helpers: a scratch folder that cleans up after itself, whole-file reads and writes, and a
// readable print of store entries in failure messages.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/settings_store.h"

namespace storetest {

class TempDir {
public:
    TempDir() {
        std::string name = (std::filesystem::temp_directory_path() / "posedrop-store-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
        path_ = name;
    }
    ~TempDir() {
        std::error_code ignored;
        // A test may have taken permissions away; give them back so that everything can go.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace storetest

namespace engine {

inline void PrintTo(const SettingEntry& entry, std::ostream* out) {
    *out << '{' << entry.key << ' ' << SettingTypeName(entry.type) << ' ' << entry.value << '}';
}

}  // namespace engine
