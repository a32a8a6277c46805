// The level sequence: the order of the layouts, the manager that shows them and the layouts' timer.
#include <pugixml.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_service.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {
// `text` with control bytes written as \xNN, for a log line.
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The cast matters where char is signed: without it a UTF-8 byte of 0x80 or above would
        // compare as negative and be escaped too. A newline becomes \x0A, while accented letters
        // pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

// --- LevelOrder ---

void LevelOrder::Awake() {
    if (autoLoadOrder) LoadXml();
}

void LevelOrder::LoadXml() {
    const std::string path = "Xml/LevelOrder" + std::to_string(orderId);
    // Returns nothing, so each failure below can log its reason and leave LoadXml in a single
    // return statement.
    auto warn = [&path](const std::string& why) {
        engine::Log::Warning("LevelOrder: cannot read \"{}\": {}; the order stays as it was", path, why);
    };
    std::string error;
    const std::optional<std::string> text = engine::Resources::Of(scene()).LoadText(path, &error);
    if (!text) return warn(error);
    pugi::xml_document document;
    // Comments and processing instructions are kept, so that a child that is not an element is seen.
    const pugi::xml_parse_result parsed = document.load_buffer(
        text->data(), text->size(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
    if (!parsed)
        return warn(std::string("malformed XML at offset ") + std::to_string(parsed.offset) + ": " +
                    parsed.description());
    // Looked up by name, so a comment ahead of the root, which the parse flags keep as a node, is
    // passed over.
    const pugi::xml_node root = document.child("LevelOrder");
    if (!root) return warn("no root element \"LevelOrder\"");
    // Names gather in a local list and replace levelOrder only after the last child has passed, so
    // a bad child halfway through leaves the earlier order whole.
    std::vector<std::string> names;
    for (const pugi::xml_node child : root.children()) {
        // pugixml's default flags drop whitespace-only text, so indentation between elements is
        // fine; other text or a comment directly under the root rejects the whole document.
        if (child.type() != pugi::node_element) return warn("a child of \"LevelOrder\" is not an element");
        // A missing attribute is a null handle in pugixml whose value() is an empty string, so the
        // entry keeps its place and later indexes do not shift.
        names.emplace_back(child.attribute(IdKey.data()).value());
    }
    levelOrder = std::move(names);
}

// --- LevelBehaviour ---

void LevelBehaviour::Awake() {
    playTimer = 0.0f;
}

void LevelBehaviour::Update() {
    if (LevelManager::Playing()) playTimer += time().deltaTime();
}

// --- LevelManager ---

struct LevelManager::State {
    LevelManager* Instance = nullptr;
    engine::Scene* scene = nullptr;  // the instance's, for the store
    // Tells a number already read or set from the initial 1 below, which is also a legitimate
    // stored value.
    bool _gotLevel = false;
    int32_t _levelNumber = 1;
    engine::Signal<const std::string&> _onLevelNumberAltered;
    engine::Signal<> OnLevelComplete;
    engine::Signal<> OnLevelFail;
    bool _playing = false;
};

LevelManager::State* LevelManager::state() {
    GameState* game = GameState::Current();
    return game ? &game->Get<State>() : nullptr;
}

LevelManager::LevelManager() {
    DeclareReference(&LevelManager::levelParent);
    DeclareReference(&LevelManager::_levelOrder);
    DeclareReference(&LevelManager::CurrentLevel_);
}

void LevelManager::Awake() {
    State& s = GameState::Of(scene()).Get<State>();
    s.Instance = this;
    s.scene = &scene();
    const engine::Transform* first = transform().GetChild(0);
    _levelOrder = first ? first->gameObject().GetComponent<LevelOrder>() : nullptr;
    if (!_levelOrder)
        engine::Log::Warning("LevelManager '{}': no LevelOrder on its first child; no level to show", name());
}

void LevelManager::OnDestroy() {
    State& s = GameState::Of(scene()).Get<State>();
    // If another manager has since registered itself in Awake, the state is that one's and must
    // survive this object's destruction.
    if (s.Instance != this) return;
    s.Instance = nullptr;
    s.scene = nullptr;
}

LevelManager* LevelManager::Instance() {
    const State* s = state();
    return s ? s->Instance : nullptr;
}

int32_t LevelManager::LevelNumber() {
    State* s = state();
    // Takes the fallback from the member's own initializer, so the default of 1 is written only
    // once in the state.
    if (s == nullptr) return State{}._levelNumber;
    // With no manager's scene at hand the store is not read and the flag stays clear, so a later
    // call can still fetch the stored number.
    if (!s->_gotLevel && s->scene) {
        s->_levelNumber = Read(engine::Settings::Of(*s->scene), PrefKeys::LevelNumber);
        s->_gotLevel = true;
    }
    return s->_levelNumber;
}

void LevelManager::SetLevelNumber(int32_t value) {
    State* s = state();
    if (s == nullptr) return;
    // The cache is updated before the signal goes out, so a callback that asks for LevelNumber
    // gets the new value.
    s->_levelNumber = value;
    s->_gotLevel = true;
    if (s->scene) Write(engine::Settings::Of(*s->scene), PrefKeys::LevelNumber, value);
    s->_onLevelNumberAltered.Emit(std::to_string(value));
}

bool LevelManager::Playing() {
    const State* s = state();
    return s != nullptr && s->_playing;
}

void LevelManager::LevelComplete() {
    State* s = state();
    if (s == nullptr) return;
    const int32_t number = LevelNumber();
    // Holds at INT32_MAX, since signed overflow is undefined. The number callbacks run inside this
    // call, while Playing still holds its earlier value; the completion callbacks below see the
    // new number and Playing false.
    SetLevelNumber(number < INT32_MAX ? number + 1 : number);
    s->_playing = false;
    s->OnLevelComplete.Emit();
}

void LevelManager::LevelFail() {
    State* s = state();
    if (s == nullptr) return;
    // Cleared before the signal, so a callback that asks Playing gets false.
    s->_playing = false;
    s->OnLevelFail.Emit();
}

engine::Connection LevelManager::OnLevelNumberChanged(std::function<void(const std::string&)> callback) {
    State* s = state();
    if (s == nullptr || !callback) return {};
    // Passed without a move because the callback is called directly on the next line. The check
    // above also keeps out an empty function, whose call would throw.
    engine::Connection connection = s->_onLevelNumberAltered.Connect(callback);
    callback(std::to_string(LevelNumber()));
    return connection;
}

engine::Connection LevelManager::OnLevelComplete(std::function<void()> callback) {
    State* s = state();
    return s ? s->OnLevelComplete.Connect(std::move(callback)) : engine::Connection{};
}

engine::Connection LevelManager::OnLevelFail(std::function<void()> callback) {
    State* s = state();
    return s ? s->OnLevelFail.Connect(std::move(callback)) : engine::Connection{};
}

int LevelManager::GetCurrentIndex(int levelNumber, int levelLength, int startIndex) {
    // Avoids a modulo by zero. The 0 is no valid index into an empty list, so callers check for
    // emptiness before using it.
    if (levelLength <= 0) return 0;
    levelNumber = std::max(levelNumber, 1);  // a stored number below 1 is the first level
    if (levelNumber <= levelLength) return (levelNumber - 1) % levelLength;
    const int repeating = levelLength - startIndex;
    if (repeating <= 0) return levelLength - 1;  // nothing repeats: stay on the last
    // With length 5 and startIndex 2, level 5 gives index 4, level 6 gives 2 + 0 % 3 = 2, level 8
    // gives 4 and level 9 is back at 2.
    return startIndex + (levelNumber - levelLength - 1) % repeating;
}

int LevelManager::CurrentLevelLayoutIndex() const {
    const int length = _levelOrder ? static_cast<int>(_levelOrder->levelOrder.size()) : 0;
    // A startIndex of 0 lets the whole list repeat: with 5 layouts, level 6 gives 0 + 0 % 5 = 0,
    // the first again.
    int index = GetCurrentIndex(LevelNumber(), length, 0);
    if (index < 0) index += length;  // a stored level number below 1: counted back from the end
    return index;
}

std::string LevelManager::CurrentLevelLayoutName() const {
    if (!_levelOrder || _levelOrder->levelOrder.empty()) return {};
    return _levelOrder->levelOrder[static_cast<size_t>(CurrentLevelLayoutIndex())];
}

void LevelManager::ShowLevel(int number) {
    if (number == -1) static_cast<void>(LevelNumber());
    if (LevelBehaviour* shown = CurrentLevel_.get()) scene().Destroy(shown->gameObject());
    // Cleared before the checks below, so every early return leaves CurrentLevel null instead of
    // naming the destroyed layout.
    CurrentLevel_ = nullptr;
    if (!_levelOrder || _levelOrder->levelOrder.empty()) {
        engine::Log::Warning("LevelManager: the level order is empty; no level is shown");
        return;
    }
    const std::string name = CurrentLevelLayoutName();
    // A name from the order resource is data: one that would lead anywhere but to a layout of
    // LevelPrefabs/ (a parent step, an absolute path, a NUL byte, a backslash) is refused.
    if (name.find("..") != std::string::npos || (!name.empty() && name.front() == '/') ||
        name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) {
        // Printable keeps a control byte in the refused name, such as a line break, from splitting
        // or garbling the log line.
        engine::Log::Warning("LevelManager: the layout name \"{}\" is not a plain name; no level is shown",
                             Printable(name));
        return;
    }
    const std::string path = "LevelPrefabs/" + name;
    engine::GameObject* layout = engine::Resources::Of(scene()).LoadPrefab(path);
    if (!layout) {
        engine::Log::Warning("LevelManager: no level layout \"{}\"; no level is shown", path);
        return;
    }
    engine::GameObject& copy = scene().Instantiate(*layout, levelParent.get());
    // Switches the copy on whatever active state it came with.
    copy.SetActive(true);
    CurrentLevel_ = copy.GetComponent<LevelBehaviour>();
    if (!CurrentLevel_)
        engine::Log::Warning("LevelManager: the layout \"{}\" has no LevelBehaviour on its root", path);
    // Reached only once a copy exists; from here LevelBehaviour::Update adds frame time to
    // playTimer until LevelComplete or LevelFail clears the flag.
    GameState::Of(scene()).Get<State>()._playing = true;
}

}  // namespace game
