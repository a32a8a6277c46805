// The store the browser build copies to its storage: told once per write and once per outermost
// batch, each time with what it was told about already in the file, never in the middle of a batch.
#include "engine/store/persisting_settings_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/store/sqlite_settings_store.h"
#include "tests/engine/store/store_test_support.h"

namespace engine {
namespace {

// What a second connection to the file reads at each notice: what a copy made then would hold.
class PersistingStoreTest : public ::testing::Test {
protected:
    PersistingStoreTest()
        : store(SqliteSettingsStore::Open(dir.path() / "progress.db"), [this] { seen.push_back(Saved()); }) {}

    std::string Saved() const {
        const auto reader = SqliteSettingsStore::Open(dir.path() / "progress.db", {.readOnly = true});
        std::string text;
        for (const SettingEntry& entry : reader->Entries()) text += entry.key + "=" + entry.value + " ";
        return text;
    }

    storetest::TempDir dir;
    std::vector<std::string> seen;
    PersistingSettingsStore store;
};

TEST_F(PersistingStoreTest, EachWriteOutsideABatchIsToldOnceItIsInTheFile) {
    store.SetInt("NowLevel", 2);
    store.SetFloat("OnePropValue", 5.5f);
    store.SetString("TheLastRunTime", "01/04/2027 09:00:00");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "NowLevel=2 ",
                        "NowLevel=2 OnePropValue=5.5 ",
                        "NowLevel=2 OnePropValue=5.5 TheLastRunTime=01/04/2027 09:00:00 ",
                    }));
    EXPECT_EQ(store.GetInt("NowLevel"), 2);
    EXPECT_TRUE(store.HasKey("TheLastRunTime"));
}

TEST_F(PersistingStoreTest, ABatchIsToldOnceWholeWhenTheOutermostEnds) {
    store.SetInt("TotalMoney", 500);
    {
        SettingsStore::Batch purchase(store);
        store.SetInt("TotalMoney", 400);
        {
            SettingsStore::Batch inner(store);
            store.SetInt("PriceLv", 2);
        }
        EXPECT_EQ(store.GetInt("PriceLv"), 2) << "read back at once";
        store.SetInt("PriceMoney", 150);
        EXPECT_EQ(seen.size(), 1u) << "nothing is told while the batch lives";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "TotalMoney=500 ",
                        "PriceLv=2 PriceMoney=150 TotalMoney=400 ",
                    }));
    { SettingsStore::Batch empty(store); }
    EXPECT_EQ(seen.size(), 3u) << "an ended batch is told even when it wrote nothing";
}

}  // namespace
}  // namespace engine
