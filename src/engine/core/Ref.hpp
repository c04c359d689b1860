#pragma once
// Weak references to engine objects. Everything a Ref can point at derives from `Lifetime`; the Ref
// reads as absent (null) from the moment its target is removed, so a component that keeps a Ref to a
// train, a track piece or a sound never follows a dangling pointer. Targets are removed at the end of
// the frame in which they were destroyed.

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace fw {

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new object with a life of its own
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<const void> lifeToken() const { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<char>(0);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) life_ = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it is gone.
    T* get() const { return life_.expired() ? nullptr : target_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* target = get();
        assert(target && "Ref used after its target was destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

// A Ref to a derived type, absent when the target is of another type.
template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace fw
