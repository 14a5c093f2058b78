#include "engine/scene/Object.h"

#include <typeinfo>
#include <vector>

namespace Engine {
namespace {

// Slot 0 stays empty so a default handle never resolves.
struct ObjectTable {
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
    std::uint32_t nextInstanceId = 1;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object(std::string name) : _name(std::move(name)) {
    Register();
}

Object::Object(const Object& other) : _name(other._name) {
    Register();
}

void Object::Register() {
    ObjectTable& table = Table();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = this;
    _handle = {index, table.slots[index].generation};
    _instanceId = table.nextInstanceId++;
}

Object::~Object() {
    ObjectTable& table = Table();
    auto& slot = table.slots[_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    table.free.push_back(_handle.index);
}

Object* Object::Resolve(ObjectHandle handle) {
    const ObjectTable& table = Table();
    if (handle.index == 0 || handle.index >= table.slots.size()) return nullptr;
    const auto& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::string Object::ToString() const {
    return _name;
}

}  // namespace Engine
