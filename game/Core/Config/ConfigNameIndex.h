#pragma once
// Named assets of one kind, so a configuration field can refer to another asset by its name.

#include <map>
#include <string>
#include <string_view>

#include "game/Core/Config/ConfigReader.h"

namespace Korvane::Core {

template <typename T>
class ConfigNameIndex {
public:
    /// `kind` is how errors call the assets, e.g. "battle stats".
    explicit ConfigNameIndex(std::string kind) : _kind(std::move(kind)) {}

    /// Adds `item` under the text of `node`; a second asset of the same name is an error there.
    void Add(const ConfigReader::Node& node, T& item) {
        std::string name = node.AsString(false);
        if (!_items.emplace(name, &item).second)
            node.Fail("duplicate " + _kind + " name \"" + name + "\"");
    }
    /// Adds `item` under a name that comes from code rather than a file; returns false when taken.
    bool Add(std::string name, T& item) { return _items.emplace(std::move(name), &item).second; }

    /// The asset that `node` names; an unknown name is an error at the node.
    T& Resolve(const ConfigReader::Node& node) const {
        std::string name = node.AsString(false);
        auto it = _items.find(name);
        if (it == _items.end()) node.Fail("unknown " + _kind + " \"" + name + "\"");
        return *it->second;
    }
    T& Resolve(const ConfigReader::Node& owner, std::string_view key) const {
        return Resolve(owner.Child(key));
    }

    T* Find(std::string_view name) const {
        auto it = _items.find(name);
        return it == _items.end() ? nullptr : it->second;
    }
    std::size_t Size() const { return _items.size(); }

private:
    std::string _kind;
    std::map<std::string, T*, std::less<>> _items;
};

}  // namespace Korvane::Core
