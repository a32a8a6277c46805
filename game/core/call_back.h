#pragma once
// Event handlers. A CallBack<Args...> value binds one receiver and one of its member operations (or a
// free function), or holds an ordered list of such bindings: a combined handler. Two bindings are equal
// when receiver and operation are equal, so a component removes a handler by building it afresh:
//
//     EventCenter::AddListener(MyEventType::ShowImage, CallBack<int>(this, &ReferenceImg::ShowImg));
//     EventCenter::RemoveListener(MyEventType::ShowImage, CallBack<int>(this, &ReferenceImg::ShowImg));
//
// Values are immutable: Combine and Remove make new values, and copies share one list, so a copy is a
// snapshot that later changes do not reach. A handler type is the family member with its argument
// types, zero to five of them (CallBack<int> and CallBack<bool> are different handler types); each has
// a name for messages: "CallBack", "CallBack<int>", "CallBack<int, float>".
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace game {

namespace detail {
/// The readable name of a type ("game::MyEventType"); the raw name when the compiler's cannot be read.
std::string DemangledName(const std::type_info& type);
}  // namespace detail

/// How an argument type is spelled in handler type names. Specialise it for a type whose demangled
/// name reads badly.
template <typename T>
struct CallBackArgName {
    static std::string Get() { return detail::DemangledName(typeid(T)); }
};
template <>
struct CallBackArgName<int> {
    static std::string Get() { return "int"; }
};
template <>
struct CallBackArgName<bool> {
    static std::string Get() { return "bool"; }
};
template <>
struct CallBackArgName<float> {
    static std::string Get() { return "float"; }
};
template <>
struct CallBackArgName<double> {
    static std::string Get() { return "double"; }
};
template <>
struct CallBackArgName<std::string> {
    static std::string Get() { return "std::string"; }
};
template <typename T>
struct CallBackArgName<const T> {
    static std::string Get() { return "const " + CallBackArgName<T>::Get(); }
};
template <typename T>
struct CallBackArgName<T&> {
    static std::string Get() { return CallBackArgName<T>::Get() + "&"; }
};
template <typename T>
struct CallBackArgName<T&&> {
    static std::string Get() { return CallBackArgName<T>::Get() + "&&"; }
};

class AnyCallBack;

template <typename... Args>
requires(sizeof...(Args) <= 5) class CallBack {
public:
    /// One (receiver, operation) pair; copies compare equal.
    class Binding {
    public:
        void Invoke(const Args&... args) const {
            if (direct_ != nullptr)
                direct_(receiver_, args...);
            else
                invoke_(*this, args...);
        }

        friend bool operator==(const Binding& a, const Binding& b) {
            return a.receiver_ == b.receiver_ && a.invoke_ == b.invoke_ && a.sameOperation_(a, b);
        }

    private:
        friend class CallBack;
        // Room for any pointer to member function (two words in the Itanium ABI) or function pointer.
        using Storage = std::array<unsigned char, 2 * sizeof(void*)>;

        template <typename Operation>
        static Operation Load(const Binding& binding) {
            Operation operation{};
            std::memcpy(&operation, binding.operation_.data(), sizeof operation);
            return operation;
        }
        template <typename Operation>
        static bool SameOperation(const Binding& a, const Binding& b) {
            return Load<Operation>(a) == Load<Operation>(b);
        }

        void* receiver_ = nullptr;  // null for a free function
        Storage operation_{};
        // One instantiation per receiver class and operation type: equal pointers mean the stored
        // operations have the same type and can be compared.
        void (*invoke_)(const Binding&, const Args&...) = nullptr;
        bool (*sameOperation_)(const Binding&, const Binding&) = nullptr;
        // The member function itself when the operation is a plain (non-virtual, unadjusted) one and
        // the ABI lays it out as a function taking the receiver first: one call instead of two.
        void (*direct_)(void*, Args...) = nullptr;
    };
    using List = std::vector<Binding>;

    /// An empty handler: no binding. Callers of the event center pass non-empty handlers.
    CallBack() = default;

    /// Binds `receiver` and its operation; `receiver` may be of a class derived from the operation's.
    template <typename T, typename U>
    requires std::convertible_to<U*, T*> CallBack(U* receiver, void (T::*operation)(Args...))
        : CallBack(Bind(static_cast<T*>(receiver), operation, &InvokeMember<T, decltype(operation)>)) {}

    /// Binds `receiver` and one of its const operations.
    template <typename T, typename U>
    requires std::convertible_to<const U*, const T*> CallBack(const U* receiver,
                                                              void (T::*operation)(Args...) const)
        : CallBack(Bind(static_cast<const T*>(receiver), operation,
                        &InvokeMember<const T, decltype(operation)>)) {}

    /// Binds a free function (or a class-level operation): no receiver.
    explicit CallBack(void (*function)(Args...))
        : CallBack(Bind(static_cast<const void*>(nullptr), function, &InvokeFunction)) {}

    /// `first`'s bindings followed by `second`'s.
    [[nodiscard]] static CallBack Combine(const CallBack& first, const CallBack& second) {
        if (second.empty()) return first;
        if (first.empty()) return second;
        auto list = std::make_shared<List>(*first.bindings_);
        list->insert(list->end(), second.bindings_->begin(), second.bindings_->end());
        return CallBack(std::move(list));
    }

    /// `from` without the last occurrence of `what`'s bindings (as one run, in order); `from` itself when
    /// they do not occur in it.
    [[nodiscard]] static CallBack Remove(const CallBack& from, const CallBack& what) {
        const size_t count = what.size();
        if (count == 0 || count > from.size()) return from;
        const List& source = *from.bindings_;
        const List& run = *what.bindings_;
        for (size_t start = source.size() - count + 1; start-- > 0;) {
            if (!std::equal(run.begin(), run.end(), source.begin() + static_cast<std::ptrdiff_t>(start))) {
                continue;
            }
            if (count == source.size()) return CallBack();
            auto list = std::make_shared<List>();
            list->reserve(source.size() - count);
            list->insert(list->end(), source.begin(), source.begin() + static_cast<std::ptrdiff_t>(start));
            list->insert(list->end(), source.begin() + static_cast<std::ptrdiff_t>(start + count),
                         source.end());
            return CallBack(std::move(list));
        }
        return from;
    }

    /// Calls every binding in order. The list called is the one this value held when the call began.
    void operator()(const Args&... args) const {
        const std::shared_ptr<const List> snapshot = bindings_;
        if (!snapshot) return;
        for (const Binding& binding : *snapshot) binding.Invoke(args...);
    }

    [[nodiscard]] bool empty() const { return bindings_ == nullptr; }
    [[nodiscard]] size_t size() const { return bindings_ ? bindings_->size() : 0; }

    /// Same bindings in the same order.
    friend bool operator==(const CallBack& a, const CallBack& b) {
        if (a.bindings_ == b.bindings_) return true;
        if (a.size() != b.size()) return false;
        return std::equal(a.bindings_->begin(), a.bindings_->end(), b.bindings_->begin());
    }

    /// The handler type's name in messages: "CallBack", "CallBack<int>", "CallBack<int, float>".
    static std::string TypeName() {
        if constexpr (sizeof...(Args) == 0) {
            return "CallBack";
        } else {
            std::string name = "CallBack<";
            bool first = true;
            ((name += first ? "" : ", ", name += CallBackArgName<Args>::Get(), first = false), ...);
            return name + ">";
        }
    }

private:
    friend class AnyCallBack;

    // Never holds an empty list: a handler without bindings has no list at all.
    explicit CallBack(std::shared_ptr<const List> bindings) : bindings_(std::move(bindings)) {}
    explicit CallBack(const Binding& binding) : bindings_(std::make_shared<const List>(1, binding)) {}

    template <typename Receiver, typename Operation>
    static Binding Bind(Receiver* receiver, Operation operation,
                        void (*invoke)(const Binding&, const Args&...)) {
        static_assert(sizeof(Operation) <= sizeof(typename Binding::Storage),
                      "this operation does not fit a binding");
        Binding binding;
        binding.receiver_ = const_cast<void*>(static_cast<const void*>(receiver));
        std::memcpy(binding.operation_.data(), &operation, sizeof operation);
        binding.invoke_ = invoke;
        binding.sameOperation_ = &Binding::template SameOperation<Operation>;
        if (receiver != nullptr) binding.direct_ = DirectOf<Operation>(binding);
        return binding;
    }

    // x86-64 Itanium ABI: a pointer to member function is {address or 1 + vtable offset, this
    // adjustment}; a non-virtual one without adjustment is the function's address.
    template <typename Operation>
    static void (*DirectOf(const Binding& binding))(void*, Args...) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        if constexpr (std::is_member_function_pointer_v<Operation> &&
                      sizeof(Operation) == 2 * sizeof(void*)) {
            std::array<uintptr_t, 2> words{};
            std::memcpy(words.data(), binding.operation_.data(), sizeof words);
            if ((words[0] & 1u) == 0 && words[0] != 0 && words[1] == 0)
                return reinterpret_cast<void (*)(void*, Args...)>(words[0]);
        }
#endif
        (void)binding;
        return nullptr;
    }

    template <typename Receiver, typename Operation>
    static void InvokeMember(const Binding& binding, const Args&... args) {
        (static_cast<Receiver*>(binding.receiver_)->*Binding::template Load<Operation>(binding))(args...);
    }
    static void InvokeFunction(const Binding& binding, const Args&... args) {
        Binding::template Load<void (*)(Args...)>(binding)(args...);
    }

    std::shared_ptr<const List> bindings_;
};

/// A handler of any handler type, as the event center stores it: the bindings and their exact type.
/// Made from an empty CallBack it still knows the type but holds no handler; default-made it has neither.
class AnyCallBack {
public:
    AnyCallBack() = default;

    template <typename... Args>
    AnyCallBack(const CallBack<Args...>& callBack)  // implicit: any handler passes as a type-erased one
        : type_(&typeid(CallBack<Args...>)),
          typeName_(&CallBack<Args...>::TypeName),
          bindings_(callBack.bindings_) {}

    /// True when it holds no binding.
    [[nodiscard]] bool empty() const { return bindings_ == nullptr; }

    /// True when the exact handler type is CallBack<Args...>.
    template <typename... Args>
    [[nodiscard]] bool Is() const {
        return type_ != nullptr && *type_ == typeid(CallBack<Args...>);
    }
    [[nodiscard]] bool SameType(const AnyCallBack& other) const {
        return type_ != nullptr && other.type_ != nullptr && *type_ == *other.type_;
    }

    /// The handler type's name ("CallBack<int>"); "none" when it has no type.
    [[nodiscard]] std::string TypeName() const { return typeName_ != nullptr ? typeName_() : "none"; }

    /// The handler as CallBack<Args...>; an empty one when it holds none or one of another type.
    template <typename... Args>
    [[nodiscard]] CallBack<Args...> As() const {
        if (empty() || !Is<Args...>()) return {};
        return CallBack<Args...>(std::static_pointer_cast<const typename CallBack<Args...>::List>(bindings_));
    }

    /// The bindings of a CallBack<Args...>, shared (no copy of the list); null when it holds none or one
    /// of another type.
    template <typename... Args>
    [[nodiscard]] std::shared_ptr<const typename CallBack<Args...>::List> Bindings() const {
        if (empty() || !Is<Args...>()) return nullptr;
        return std::static_pointer_cast<const typename CallBack<Args...>::List>(bindings_);
    }

    /// Bindings() without taking a share: valid while this handler (or a copy of it) holds the list.
    template <typename... Args>
    [[nodiscard]] const typename CallBack<Args...>::List* BindingList() const {
        if (empty() || !Is<Args...>()) return nullptr;
        return static_cast<const typename CallBack<Args...>::List*>(bindings_.get());
    }

private:
    const std::type_info* type_ = nullptr;
    std::string (*typeName_)() = nullptr;
    std::shared_ptr<const void> bindings_;
};

}  // namespace game
