// Where the store lives: the data folder and its creation.
#include "engine/platform/app_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>

#include "tests/engine/store/store_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    // A variable saved as nullopt did not exist before the test, so it is unset again; setting it
    // to an empty string would leave the process in a different state.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void Set(const std::string& name, const char* value) {
        // Only the first Set of a name records the old value. A second Set in the same test would
        // otherwise save the test's own value as the one to restore.
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name.c_str());
            // The text is copied before setenv runs, because the pointer from getenv may no longer
            // be valid after the variable changes.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct DataDirectoryCase {
    const char* name;
    // Both nullopt and an empty path let the environment decide.
    std::optional<fs::path> override;
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    fs::path expected;
};

TEST(DataDirectory, OverrideThenXdgDataHomeThenHome) {
    const DataDirectoryCase cases[] = {
        {"override wins", fs::path("/tmp/given"), "/xdg", "/home/ann", "/tmp/given"},
        {"relative override kept as given", fs::path("run/data"), "/xdg", "/home/ann", "run/data"},
        {"empty override is no override", fs::path(), "/xdg", "/home/ann", "/xdg/posedrop"},
        {"xdg data home", std::nullopt, "/xdg", "/home/ann", "/xdg/posedrop"},
        {"empty xdg data home", std::nullopt, "", "/home/ann", "/home/ann/.local/share/posedrop"},
        {"relative xdg data home is ignored", std::nullopt, "rel/xdg", "/home/ann",
         "/home/ann/.local/share/posedrop"},
        {"unset xdg data home", std::nullopt, nullptr, "/home/ann", "/home/ann/.local/share/posedrop"},
    };
    for (const DataDirectoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so the destructor restores the real environment after each row and
        // no row sees another's values.
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", c.xdgDataHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(DataDirectory(c.override), c.expected);
    }
}

// With neither variable set, the exact place is left open; the result must still be absolute, so
// that it does not depend on the working directory.
TEST(DataDirectory, WithoutHomeStillEndsInTheAppFolder) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", nullptr);
    const fs::path folder = DataDirectory(std::nullopt);
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "posedrop");
}

TEST(EnsureDirectory, CreatesMissingParentsAndReportsWhatBlocksIt) {
    storetest::TempDir dir;
    // Three levels are missing here, so creating only the last one would fail.
    const fs::path nested = dir.path() / "a" / "b" / "posedrop";
    EXPECT_EQ(EnsureDirectory(nested), "");
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(EnsureDirectory(nested), "");  // already there

    storetest::WriteBytes(dir.path() / "file", "x");
    // The parent is a regular file, so no folder can be made below it, and the message must name
    // the full path asked for.
    const std::string problem = EnsureDirectory(dir.path() / "file" / "posedrop");
    EXPECT_NE(problem.find("cannot create the folder " + (dir.path() / "file" / "posedrop").string()),
              std::string::npos)
        << problem;
    EXPECT_NE(EnsureDirectory(dir.path() / "file"), "");  // a file is no folder
}

}  // namespace
}  // namespace engine
