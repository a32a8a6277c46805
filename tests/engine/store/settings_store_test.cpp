// The contract every settings store keeps, run against each backend.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/store/memory_settings_store.h"
#include "engine/store/sqlite_settings_store.h"
#include "game/core/pref_keys.h"
#include "tests/engine/store/store_test_support.h"

namespace engine {
namespace {

// These tests run one contract against a memory store and a SQLite store, both through the
// SettingsStore interface, so a backend that behaves differently fails under its own name. Each
// test gets a fixture whose backend builds a new store, and no values pass from one test to the
// next. The tests start at the key helpers in game, which carry names and defaults, then go down
// to the raw typed getters and setters and to the sorted text listing from Entries. Static
// assertions settle at compile time which value types a key accepts.
struct MemoryBackend {
    std::unique_ptr<SettingsStore> Make() { return std::make_unique<MemorySettingsStore>(); }
};

// The folder is a member of the backend, so it exists before Make opens a file in it and stays as
// long as the fixture does.
struct SqliteBackend {
    storetest::TempDir dir;
    std::unique_ptr<SettingsStore> Make() { return SqliteSettingsStore::Open(dir.path() / "progress.db"); }
};

template <typename Backend>
class SettingsStoreContract : public ::testing::Test {
protected:
    // The order of these two members matters: the store is built by calling the backend, and it is
    // destroyed first, so a SQLite file is closed before its folder goes.
    Backend backend;
    std::unique_ptr<SettingsStore> store = backend.Make();
};

// GoogleTest puts this name in the test's full name in place of the type's index. Every type but
// MemoryBackend is called Sqlite, so a third backend needs a branch of its own.
struct BackendNames {
    template <typename Backend>
    static std::string GetName(int) {
        return std::is_same_v<Backend, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(SettingsStoreContract, Backends, BackendNames);

// Name and default are spelled out again beside the key, so a change to either in the key table
// fails the test instead of being followed silently.
template <typename Key, typename Value>
struct DocumentedKey {
    Key key;
    std::string_view name;
    Value firstRunValue;
};

TYPED_TEST(SettingsStoreContract, FirstRunReadsTheDocumentedDefaultOfEveryKey) {
    namespace keys = game::PrefKeys;
    // The fixture is a template, so its members are found only through this->. Opening can give
    // null, hence the check before the pointer is followed.
    ASSERT_TRUE(this->store);
    SettingsStore& store = *this->store;
    const DocumentedKey<game::IntKey, int32_t> ints[] = {
        {keys::TotalMoney, "TotalMoney", 0},
        {keys::NowLevel, "NowLevel", 1},
        {keys::PendingMoney, "PendingMoney", 0},
        {keys::PriceLv, "PriceLv", 1},
        {keys::PriceMoney, "PriceMoney", 100},
        {keys::ValueLv, "ValueLv", 1},
        {keys::ValueMoney, "ValueMoney", 150},
        {keys::OfflineLv, "OfflineLv", 1},
        {keys::OfflineMoney, "OfflineMoney", 200},
        {keys::IsFirstTimeRun, "IsFirstTimeRun", 0},
        {keys::SoundOn, "SoundOn", 1},
        {keys::VibratorEnable, "VibratorEnable", 1},
        {keys::LevelNumber, "LevelNumber", 1},
        {keys::FirstInitGAPrefKey, "FirstInitGAPrefKey", 0},
    };
    const DocumentedKey<game::FloatKey, float> floats[] = {
        {keys::PropPriceRatio, "PropPriceRatio", 1.0f},
        {keys::OnePropValue, "OnePropValue", 5.0f},
    };
    const DocumentedKey<game::TextKey, std::string> texts[] = {{keys::TheLastRunTime, "TheLastRunTime", "0"}};

    // Nothing has been written yet, so each value read here has to come from the key's own
    // default.
    for (const auto& [key, name, firstRunValue] : ints) {
        SCOPED_TRACE(name);
        EXPECT_EQ(key.name, name);
        EXPECT_EQ(game::Read(store, key), firstRunValue);
    }
    for (const auto& [key, name, firstRunValue] : floats) {
        SCOPED_TRACE(name);
        EXPECT_EQ(key.name, name);
        EXPECT_EQ(game::Read(store, key), firstRunValue);
    }
    for (const auto& [key, name, firstRunValue] : texts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(key.name, name);
        EXPECT_EQ(game::Read(store, key), firstRunValue);
    }
    // The defaults hold for flags too: SoundOn starts at 1 and reads as true, IsFirstTimeRun
    // starts at 0 and reads as false.
    EXPECT_TRUE(game::ReadFlag(store, keys::SoundOn));
    EXPECT_FALSE(game::ReadFlag(store, keys::IsFirstTimeRun));
    // Reading is no write: the store is still empty.
    EXPECT_FALSE(store.HasKey("TotalMoney"));
    EXPECT_TRUE(store.Entries().empty());
    // A read without a default gives 0, 0 and "".
    EXPECT_EQ(store.GetInt("NowLevel"), 0);
    EXPECT_EQ(store.GetFloat("OnePropValue"), 0.0f);
    EXPECT_EQ(store.GetString("TheLastRunTime"), "");
}

// A key takes values of its own type only: no silent int<->float, double->float or bool->int.
template <typename Key, typename Value>
concept Writable = requires(SettingsStore& store, const Key& key, Value value) {
    // A call that does not compile makes the concept false instead of stopping the build. That
    // works only while Write refuses a type in its declaration; an error inside its body would
    // break the build.
    game::Write(store, key, value);
};
static_assert(Writable<game::IntKey, int32_t>);
static_assert(Writable<game::FloatKey, float>);
static_assert(Writable<game::TextKey, std::string>);
// C++ converts between arithmetic types without a word, 2.9f to 2 for an int parameter for
// example, so these refusals have to come from Write itself.
static_assert(!Writable<game::IntKey, float>);
static_assert(!Writable<game::IntKey, bool>);
static_assert(!Writable<game::IntKey, int64_t>);
static_assert(!Writable<game::FloatKey, int32_t>);
static_assert(!Writable<game::FloatKey, double>);
static_assert(!Writable<game::TextKey, int32_t>);

TYPED_TEST(SettingsStoreContract, KeysWriteUnderTheirNamesAndOnlyValueOneIsASetFlag) {
    SettingsStore& store = *this->store;
    game::Write(store, game::PrefKeys::NowLevel, 7);
    game::Write(store, game::PrefKeys::OnePropValue, 6.5f);
    game::Write(store, game::PrefKeys::TheLastRunTime, "1/2/2024 03:04:05");
    // Reading by the raw name checks the name that was stored; reading through the key would only
    // show that Read and Write agree.
    EXPECT_EQ(store.GetInt("NowLevel"), 7);
    EXPECT_EQ(store.GetFloat("OnePropValue"), 6.5f);
    EXPECT_EQ(store.GetString("TheLastRunTime"), "1/2/2024 03:04:05");

    game::WriteFlag(store, game::PrefKeys::SoundOn, false);
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(store.GetInt("SoundOn", -1), 0);
    EXPECT_FALSE(game::ReadFlag(store, game::PrefKeys::SoundOn));
    // 2 is not zero, but a flag counts as set only when its value is exactly 1.
    store.SetInt("SoundOn", 2);
    EXPECT_FALSE(game::ReadFlag(store, game::PrefKeys::SoundOn));
    game::WriteFlag(store, game::PrefKeys::SoundOn, true);
    EXPECT_EQ(store.GetInt("SoundOn"), 1);
}

TYPED_TEST(SettingsStoreContract, IntsRoundTrip) {
    SettingsStore& store = *this->store;
    for (const int32_t value : {0, 1, -1, -250, 123456789, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(value);
        store.SetInt("TotalMoney", value);
        // 42 is not among the values, so a lost write cannot pass as a round trip.
        EXPECT_EQ(store.GetInt("TotalMoney", 42), value);
    }
}

TYPED_TEST(SettingsStoreContract, FloatsRoundTripBitForBit) {
    SettingsStore& store = *this->store;
    // A float may need nine significant digits to come back exactly, so values such as 1/3 show up
    // a store that goes through shorter text.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            1e-38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            123456.789f,
                            -0.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float value : values) {
        SCOPED_TRACE(value);
        store.SetFloat("PropPriceRatio", value);
        // Bits are compared because == calls -0.0f and 0.0f equal, although they differ in the
        // sign bit.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("PropPriceRatio", 7.0f)),
                  std::bit_cast<uint32_t>(value));
        // The listed text reads back to the same bits too.
        const std::vector<SettingEntry> entries = store.Entries();
        // Every pass writes the same key, so each value replaces the last one and the list stays
        // at one entry.
        ASSERT_EQ(entries.size(), 1u);
        float parsed = 0.0f;
        const std::string& text = entries[0].value;
        // from_chars stops at the first character that does not fit, so the end pointer is checked
        // as well as the error. It also reads the infinities.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        EXPECT_EQ(error, std::errc());
        EXPECT_EQ(end, text.data() + text.size()) << text;
        EXPECT_EQ(std::bit_cast<uint32_t>(parsed), std::bit_cast<uint32_t>(value)) << text;
    }
}

TYPED_TEST(SettingsStoreContract, TextsRoundTrip) {
    SettingsStore& store = *this->store;
    // The text with a zero byte gives its length, 3 + 1 + 6 = 10, because a string built from the
    // bare literal would end at "nul".
    const std::string values[] = {"",
                                  "0",
                                  "12/31/2024 23:59:58",
                                  "two\nlines\tand tab",
                                  "你好，世界",
                                  std::string("nul\0inside", 10),
                                  std::string(100000, 'x')};
    for (const std::string& value : values) {
        // Cutting the trace at 20 bytes keeps the text of 100000 characters out of a failure
        // message.
        SCOPED_TRACE(value.substr(0, 20));
        store.SetString("TheLastRunTime", value);
        // With a default that is not empty, a stored empty text can be told from a missing one.
        EXPECT_EQ(store.GetString("TheLastRunTime", "default"), value);
        EXPECT_TRUE(store.HasKey("TheLastRunTime"));
    }
}

TYPED_TEST(SettingsStoreContract, ReadingAnotherTypeGivesTheDefault) {
    SettingsStore& store = *this->store;
    store.SetInt("AnInt", 5);
    store.SetFloat("AFloat", 2.5f);
    // This text would parse as the number 7, so the reads below show that text is not converted
    // either.
    store.SetString("AText", "7");

    EXPECT_EQ(store.GetFloat("AnInt", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("AnInt", "d"), "d");
    EXPECT_EQ(store.GetInt("AFloat", -1), -1);
    EXPECT_EQ(store.GetString("AFloat", "d"), "d");
    EXPECT_EQ(store.GetInt("AText", -1), -1);
    EXPECT_EQ(store.GetFloat("AText", -1.0f), -1.0f);
    // The wrong-type reads changed nothing.
    EXPECT_EQ(store.GetInt("AnInt"), 5);
    EXPECT_EQ(store.GetFloat("AFloat"), 2.5f);
    EXPECT_EQ(store.GetString("AText"), "7");
}

TYPED_TEST(SettingsStoreContract, WritingAnotherTypeReplacesTheEntry) {
    SettingsStore& store = *this->store;
    store.SetInt("Key", 5);
    store.SetString("Key", "five");
    // A key holds one entry whatever its type: the text took the place of the int, and an int read
    // now falls back to its default.
    EXPECT_EQ(store.GetInt("Key", -1), -1);
    EXPECT_EQ(store.GetString("Key"), "five");
    EXPECT_EQ(store.Entries(), (std::vector<SettingEntry>{{"Key", SettingType::Text, "five"}}));

    store.SetFloat("Key", 0.5f);
    EXPECT_EQ(store.GetString("Key", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("Key"), 0.5f);
    EXPECT_EQ(store.Entries(), (std::vector<SettingEntry>{{"Key", SettingType::Float, "0.5"}}));
}

TYPED_TEST(SettingsStoreContract, EntriesAreSortedByKeyBytesAndFormatted) {
    SettingsStore& store = *this->store;
    // Order goes by unsigned byte: B (0x42), a (0x61), b (0x62), then 0xc3. "a10" comes before
    // "a2" because 1 sorts before 2; digits are not read as numbers.
    store.SetString("b", "two words");
    store.SetString("\xc3\xa9t\xc3\xa9", "accent sorts after ASCII");
    store.SetFloat("B", 0.1f);
    store.SetInt("a", -3);
    store.SetFloat("a2", 1e-38f);
    store.SetFloat("a10", 5.0f);
    const std::vector<SettingEntry> expected = {
        {"B", SettingType::Float, "0.1"},
        {"a", SettingType::Int, "-3"},
        {"a10", SettingType::Float, "5"},
        {"a2", SettingType::Float, "1e-38"},
        {"b", SettingType::Text, "two words"},
        {"\xc3\xa9t\xc3\xa9", SettingType::Text, "accent sorts after ASCII"},
    };
    EXPECT_EQ(store.Entries(), expected);
}

TYPED_TEST(SettingsStoreContract, ANaNReadsBackForTheRestOfTheRun) {
    SettingsStore& store = *this->store;
    store.SetFloat("PropPriceRatio", std::numeric_limits<float>::quiet_NaN());
    // A NaN is not equal to itself, so isnan is the only useful check. The store stays open here,
    // since the contract covers this run and not a reopened file.
    EXPECT_TRUE(std::isnan(store.GetFloat("PropPriceRatio", 1.0f)));
    EXPECT_TRUE(store.HasKey("PropPriceRatio"));
}

}  // namespace
}  // namespace engine
