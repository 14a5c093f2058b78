#pragma once
// One configuration file of assets/config/, parsed, with typed reads that name file and field on
// error.
//
// Each configuration struct reads itself from a node: `static X Read(const ConfigReader::Node&)`.
// Every failed read throws Engine::DataError "<file>: <field path>: <what is wrong>", e.g.
// "assets/config/units.json: units[3].EnergyCost: expected a number".
//
// Every number an asset reads states its range at the read, next to the field:
//     config.WaveInterval = node.Float("WaveInterval", Range::Between(1.0, 600.0));
// A value that parses but makes no sense (a zero that stalls a level, a size that hangs the
// navigation build) is refused there, with the file and the field. New assets do the same, and
// add their fields to the table in docs/DATA.md.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace Korvane::Core {

/// Bounds of a number field; both ends inclusive unless marked exclusive.
struct Range {
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
    bool MinExclusive = false;

    static Range Any() { return {}; }
    static Range NonNegative() { return {.Min = 0.0}; }
    static Range Positive() { return {.Min = 0.0, .MinExclusive = true}; }
    static Range AtLeast(double min) { return {.Min = min}; }
    static Range Between(double min, double max) { return {.Min = min, .Max = max}; }
    /// Greater than `min` (exclusive), at most `max`.
    static Range Above(double min, double max) {
        return {.Min = min, .Max = max, .MinExclusive = true};
    }
};

/// The name of each value of an enumeration, as the files spell it.
template <typename E>
using EnumNames = std::span<const std::pair<std::string_view, E>>;

class ConfigReader {
public:
    class Node;

    /// The asset directory of the build (KORVANE_ASSETS_DIR).
    static std::filesystem::path DefaultAssetsDirectory();

    /// Reads `<assetsDirectory>/config/<fileName>`. Errors name it "<assets dir
    /// name>/config/<file>".
    static ConfigReader Load(
        std::string_view fileName,
        const std::filesystem::path& assetsDirectory = DefaultAssetsDirectory());
    /// Reads `<assetsDirectory>/<relativePath>` (e.g. "levels/city.json").
    static ConfigReader LoadAsset(
        const std::filesystem::path& relativePath,
        const std::filesystem::path& assetsDirectory = DefaultAssetsDirectory());
    /// How errors name an asset file: "assets/levels/city.json".
    static std::string AssetLabel(const std::filesystem::path& relativePath,
                                  const std::filesystem::path& assetsDirectory);
    /// Parses text already in memory; `fileLabel` is the name errors give the file.
    static ConfigReader FromText(std::string_view text, std::string fileLabel);

    const std::string& FileLabel() const { return *_label; }
    Node Root() const;

private:
    ConfigReader(std::shared_ptr<const nlohmann::json> json,
                 std::shared_ptr<const std::string> label)
        : _json(std::move(json)), _label(std::move(label)) {}

    std::shared_ptr<const nlohmann::json> _json;
    std::shared_ptr<const std::string> _label;
};

/// A value inside a configuration file, with its field path for error messages.
/// A node keeps its file alive, so nodes may outlive the reader they came from.
class ConfigReader::Node {
public:
    const std::string& Path() const { return _path; }
    const std::string& FileLabel() const { return *_label; }

    /// Throws DataError "<file>: <path>: <message>".
    [[noreturn]] void Fail(std::string_view message) const;

    // The node's own value.
    bool IsNull() const { return _json->is_null(); }
    float AsFloat(Range range = {}) const;
    int AsInt(Range range = {}) const;
    bool AsBool() const;
    std::string AsString(bool allowEmpty = true) const;
    /// An array of three numbers, each within `range`.
    glm::vec3 AsVec3(Range range = {}) const;
    /// The elements of an array; `expectedSize` checks the count when given.
    std::vector<Node> AsArray(std::optional<std::size_t> expectedSize = std::nullopt) const;
    template <typename E>
    E AsEnum(EnumNames<E> names) const;

    // Members of an object. A missing member is an error unless a default is given.
    bool Has(std::string_view key) const;
    Node Child(std::string_view key) const;
    std::optional<Node> OptionalChild(std::string_view key) const;
    float Float(std::string_view key, Range range = {}) const { return Child(key).AsFloat(range); }
    float FloatOr(std::string_view key, float fallback, Range range = {}) const;
    int Int(std::string_view key, Range range = {}) const { return Child(key).AsInt(range); }
    int IntOr(std::string_view key, int fallback, Range range = {}) const;
    bool Bool(std::string_view key) const { return Child(key).AsBool(); }
    glm::vec3 Vec3(std::string_view key, Range range = {}) const {
        return Child(key).AsVec3(range);
    }
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, bool allowEmpty = true) const {
        return Child(key).AsString(allowEmpty);
    }
    std::string StringOr(std::string_view key, std::string fallback) const;
    std::vector<Node> Array(std::string_view key,
                            std::optional<std::size_t> expectedSize = std::nullopt) const {
        return Child(key).AsArray(expectedSize);
    }
    template <typename E>
    E Enum(std::string_view key, EnumNames<E> names) const {
        return Child(key).AsEnum(names);
    }
    template <typename E>
    E EnumOr(std::string_view key, E fallback, EnumNames<E> names) const;

    /// A nested struct: T::Read(child).
    template <typename T>
    T Read(std::string_view key) const {
        return T::Read(Child(key));
    }
    /// A nested struct, or `fallback` when the member is absent.
    template <typename T>
    T ReadOr(std::string_view key, T fallback) const;
    /// An array of structs: T::Read(element) for each element.
    template <typename T>
    std::vector<T> ReadArray(std::string_view key,
                             std::optional<std::size_t> expectedSize = std::nullopt) const;

    /// Rejects members not in `known`, so a misspelt optional field does not pass silently.
    void ExpectOnlyFields(std::initializer_list<std::string_view> known) const;

private:
    friend class ConfigReader;
    Node(std::shared_ptr<const nlohmann::json> file, const nlohmann::json* json,
         std::shared_ptr<const std::string> label, std::string path)
        : _file(std::move(file)), _json(json), _label(std::move(label)), _path(std::move(path)) {}

    void ExpectObject() const;
    std::string MemberPath(std::string_view key) const;
    std::string ElementPath(std::size_t index) const;
    double AsNumber(Range range, bool whole) const;
    [[noreturn]] void FailUnknownName(const std::string& name,
                                      const std::vector<std::string_view>& known) const;

    std::shared_ptr<const nlohmann::json> _file;  // keeps _json alive
    const nlohmann::json* _json;
    std::shared_ptr<const std::string> _label;
    std::string _path;
};

template <typename E>
E ConfigReader::Node::AsEnum(EnumNames<E> names) const {
    std::string name = AsString();
    for (const auto& [text, value] : names)
        if (text == name) return value;
    std::vector<std::string_view> known;
    for (const auto& entry : names)
        known.push_back(entry.first);
    FailUnknownName(name, known);
}

template <typename E>
E ConfigReader::Node::EnumOr(std::string_view key, E fallback, EnumNames<E> names) const {
    auto child = OptionalChild(key);
    return child ? child->AsEnum(names) : fallback;
}

template <typename T>
T ConfigReader::Node::ReadOr(std::string_view key, T fallback) const {
    auto child = OptionalChild(key);
    return child ? T::Read(*child) : std::move(fallback);
}

template <typename T>
std::vector<T> ConfigReader::Node::ReadArray(std::string_view key,
                                             std::optional<std::size_t> expectedSize) const {
    std::vector<T> out;
    for (const Node& element : Array(key, expectedSize))
        out.push_back(T::Read(element));
    return out;
}

}  // namespace Korvane::Core
