#pragma once
// A non-owning handle to an object that reads as empty once the object has been destroyed.

#include <type_traits>

#include "engine/scene/Object.h"

namespace Engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(object ? Base(object)->Handle() : ObjectHandle{}) {}
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null when never set or already destroyed.
    T* Get() const {
        Object* object = Object::Resolve(_handle);
        return object ? Cast(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const {
        return _handle.index == other._handle.index &&
               _handle.generation == other._handle.generation;
    }
    bool operator==(const T* object) const { return Get() == object; }
    ObjectHandle Handle() const { return _handle; }
    void Reset() { _handle = {}; }

private:
    static const Object* Base(const T* object) { return object; }
    static T* Cast(Object* object) {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from Engine::Object");
        return static_cast<T*>(object);
    }

    ObjectHandle _handle;
};

}  // namespace Engine
