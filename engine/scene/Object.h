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

    /// The live object behind a handle, or null once it is gone.
    static Object* Resolve(ObjectHandle handle);

private:
    friend class SceneManager;
    void Register();

    std::string _name;
    ObjectHandle _handle;
    std::uint32_t _instanceId = 0;
    bool _destroyRequested = false;
};

}  // namespace Engine
