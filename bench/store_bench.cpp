// What a write to the SQLite settings store costs, as the game makes them: one key at a time, and a
// purchase's four keys in one batch, on a store in a scratch folder of the system's temporary
// folder. The write-ahead log is folded back into the file every few pages (sqlite_settings_store.cpp):
// these show what that costs per write. The log's largest size over the run is a counter.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/sqlite_settings_store.h"

namespace {

namespace fs = std::filesystem;

class ScratchStore {
public:
    ScratchStore() {
        std::string name = (fs::temp_directory_path() / "posedrop-store-bench-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr) folder_ = name;
        store_ = engine::SqliteSettingsStore::Open(folder_ / "progress.db");
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    engine::SqliteSettingsStore* store() { return store_.get(); }
    [[nodiscard]] double LogBytes() const {
        std::error_code ignored;
        const auto size = fs::file_size(folder_ / "progress.db-wal", ignored);
        return ignored ? 0.0 : static_cast<double>(size);
    }

private:
    fs::path folder_;
    std::unique_ptr<engine::SqliteSettingsStore> store_;
};

void BM_SetIntOneKey(benchmark::State& state) {
    ScratchStore scratch;
    if (!scratch.store()) {
        state.SkipWithError("no store");
        return;
    }
    int32_t level = 0;
    double largestLog = 0.0;
    for (auto _ : state) {
        scratch.store()->SetInt("NowLevel", ++level);
        if ((level & 63) == 0) largestLog = std::max(largestLog, scratch.LogBytes());
    }
    state.counters["log_bytes"] = largestLog;
}
BENCHMARK(BM_SetIntOneKey);

void BM_PurchaseBatch(benchmark::State& state) {
    ScratchStore scratch;
    if (!scratch.store()) {
        state.SkipWithError("no store");
        return;
    }
    engine::SqliteSettingsStore& store = *scratch.store();
    int32_t money = 1000000;
    for (auto _ : state) {
        engine::SettingsStore::Batch purchase(store);
        store.SetInt("TotalMoney", --money);
        store.SetInt("PriceMoney", money / 7);
        store.SetInt("PriceLv", money % 20);
        store.SetFloat("PropPriceRatio", static_cast<float>(money) * 0.001f);
    }
}
BENCHMARK(BM_PurchaseBatch);

}  // namespace
