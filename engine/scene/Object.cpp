/*
 * Gives each object a slot in one shared table for as long as it lives, so a handle can be checked
 * instead of trusting a pointer. Both constructors go through Register, and the destructor hands
 * the slot back for reuse.
 */
#include "engine/scene/Object.h"

#include <typeinfo>
#include <vector>

namespace Engine {

// Slot 0 stays empty so a default handle never resolves.
struct Object::Table {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
    std::uint32_t nextInstanceId = 1;
};

Object::Table& Object::Objects() {
    static Table table;
    return table;
}

Object::Object(std::string name) : _name(std::move(name)) {
    Register();
}

Object::Object(const Object& other) : _name(other._name) {
    Register();
}

void Object::Register() {
    Table& table = Objects();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
        // Growth can move the slots, so the view that Resolve reads is refreshed here; reusing a
        // freed index moves nothing.
        s_slots = table.slots.data();
        s_slotCount = static_cast<std::uint32_t>(table.slots.size());
    }
    table.slots[index].object = this;
    _handle = {index, table.slots[index].generation};
    _instanceId = table.nextInstanceId++;
}

Object::~Object() {
    Table& table = Objects();
    auto& slot = table.slots[_handle.index];
    slot.object = nullptr;
    // Outdates old handles before the index is reused: after {1, 1} dies, slot 1 holds generation
    // 2 and {1, 1} resolves to null.
    ++slot.generation;
    table.free.push_back(_handle.index);
}

std::string Object::ToString() const {
    return _name;
}

}  // namespace Engine
