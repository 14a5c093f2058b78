#pragma once
// Base of everything that lives in a scene and can be destroyed: named, identified, handle-able.

#include <cstdint>
#include <string>

namespace Engine {

/// A slot in the object table with a generation, so a stale handle reads as empty.
struct ObjectHandle {
    std::uint32_t index = 0;  // 0 is never a live object
    std::uint32_t generation = 0;
};

class Object {
public:
    explicit Object(std::string name = {});
    /// A copy is a new object: its own handle and instance id, the same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::uint32_t InstanceId() const { return _instanceId; }
    ObjectHandle Handle() const { return _handle; }
    /// True once Destroy was called (the object goes at the end of the frame).
    bool IsDestroyRequested() const { return _destroyRequested; }
    /// The text form used by log lines: "Name (Kind)".
    virtual std::string ToString() const;

    /// The live object behind a handle, or null once it is gone. Inline: every Ref::Get comes
    /// through here.
    static Object* Resolve(ObjectHandle handle) {
        if (handle.index >= s_slotCount) return nullptr;
        const Slot& slot = s_slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    friend class SceneManager;
    void Register();

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // A view of the object table (in Object.cpp), kept up to date as it grows. Plain pointer and
    // count, so it is valid from the very start, whatever order statics are built in.
    struct Table;
    static Table& Objects();
    static inline const Slot* s_slots = nullptr;
    static inline std::uint32_t s_slotCount = 0;

    std::string _name;
    ObjectHandle _handle;
    std::uint32_t _instanceId = 0;
    bool _destroyRequested = false;
};

}  // namespace Engine
