#pragma once
// Ref<T>: a handle to a scene object or component that turns null once the target is destroyed.
// Targets (GameObject, Component) carry a life token; a Ref watches it. Copying a Ref is cheap.
#include <memory>

namespace engine {

class CloneMap;

/// What a scene thing carries so that Refs can tell whether it still exists.
class LifeToken {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new thing with its own life
    LifeToken& operator=(const LifeToken&) { return *this; }
    void End() { token_.reset(); }
    [[nodiscard]] std::weak_ptr<char> Watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
    Ref(T* target) : target_(target) {  // NOLINT(google-explicit-constructor)
        if (target) watch_ = target->lifeToken().Watch();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

    /// The target, or nullptr once it has been destroyed (or when never set).
    [[nodiscard]] T* get() const { return watch_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    /// Points a copied component's reference at the copy of its target (see Scene::Instantiate).
    void Remap(const CloneMap& map);

private:
    T* target_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace engine
