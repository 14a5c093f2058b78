/*
 * Parses a JSON file into one shared, read-only tree and gives out nodes that point into it. Load
 * and LoadAsset read the text, FromText parses it, and Root returns the first node, from which
 * Child and AsArray lead deeper. Each node shares ownership of the tree and carries its own field
 * path. The typed reads check the JSON type first, then the value, and report what they refuse
 * through Fail.
 */
#include "game/Core/Config/ConfigReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Errors.h"

#ifndef KORVANE_ASSETS_DIR
#error "KORVANE_ASSETS_DIR must name the asset directory"
#endif

namespace Korvane::Core {

namespace {

const char* TypeName(const nlohmann::json& json) {
    if (json.is_object()) return "an object";
    if (json.is_array()) return "an array";
    if (json.is_string()) return "a text";
    if (json.is_boolean()) return "true or false";
    if (json.is_number()) return "a number";
    return "null";
}

// Stream formatting keeps messages short, 0.5 rather than 0.500000, but rounds to six significant
// digits: 1234567 appears as 1.23457e+06.
std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::filesystem::path ConfigReader::DefaultAssetsDirectory() {
    return KORVANE_ASSETS_DIR;
}

ConfigReader ConfigReader::Load(std::string_view fileName,
                                const std::filesystem::path& assetsDirectory) {
    return LoadAsset(std::filesystem::path("config") / fileName, assetsDirectory);
}

// A directory written with a trailing slash has an empty filename, so its parent path supplies the
// name: "/data/assets/" and "levels/city.json" give "assets/levels/city.json". The label uses
// forward slashes on every platform.
std::string ConfigReader::AssetLabel(const std::filesystem::path& relativePath,
                                     const std::filesystem::path& assetsDirectory) {
    std::filesystem::path dirName = assetsDirectory.filename();
    if (dirName.empty()) dirName = assetsDirectory.parent_path().filename();
    return (dirName / relativePath).generic_string();
}

// Errors use the short label; only a failed open adds the full path, to show where the file was
// looked for. An empty file opens normally and is then refused by the parser.
ConfigReader ConfigReader::LoadAsset(const std::filesystem::path& relativePath,
                                     const std::filesystem::path& assetsDirectory) {
    std::filesystem::path full = assetsDirectory / relativePath;
    std::string label = AssetLabel(relativePath, assetsDirectory);

    std::ifstream in(full, std::ios::binary);
    if (!in) throw Engine::DataError(label + ": cannot open the file (" + full.string() + ")");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Engine::DataError(label + ": cannot read the file");
    return FromText(text.str(), std::move(label));
}

ConfigReader ConfigReader::FromText(std::string_view text, std::string fileLabel) {
    auto json = std::make_shared<nlohmann::json>();
    try {
        *json = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {  // bad syntax, or a number out of range
        throw Engine::DataError(fileLabel + ": not valid JSON: " + error.what());
    }
    // The label is moved only here because the error above still needs it. From here on the tree
    // is const, which keeps the nodes' raw pointers into it valid.
    return ConfigReader(std::move(json), std::make_shared<const std::string>(std::move(fileLabel)));
}

// The root's path is empty, which Fail prints as "(root)" and MemberPath takes as a sign to leave
// out the dot.
ConfigReader::Node ConfigReader::Root() const {
    return Node(_json, _json.get(), _label, "");
}

void ConfigReader::Node::Fail(std::string_view message) const {
    throw Engine::DataError(*_label + ": " + (_path.empty() ? "(root)" : _path) + ": " +
                            std::string(message));
}

// The checks run from type to finiteness, wholeness, lower bound and upper bound, and the first
// failure is the one reported. Wholeness concerns the value, not the spelling: 3.0 passes as
// whole, 3.5 does not.
double ConfigReader::Node::AsNumber(Range range, bool whole) const {
    if (!_json->is_number()) Fail(std::string("expected a number, got ") + TypeName(*_json));
    double value = _json->get<double>();
    if (!std::isfinite(value)) Fail("expected a finite number");
    if (whole && value != std::floor(value))
        Fail("expected a whole number, got " + NumberText(value));
    // Bounds at zero get plainer wording. Range::Positive refuses 0 with "must be greater than 0,
    // got 0", while Between(1, 600) refuses 0.5 with "must be at least 1, got 0.5".
    if (range.MinExclusive ? !(value > range.Min) : !(value >= range.Min)) {
        if (range.MinExclusive && range.Min == 0.0)
            Fail("must be greater than 0, got " + NumberText(value));
        if (range.Min == 0.0) Fail("must not be negative, got " + NumberText(value));
        Fail("must be " + std::string(range.MinExclusive ? "greater than " : "at least ") +
             NumberText(range.Min) + ", got " + NumberText(value));
    }
    if (value > range.Max)
        Fail("must be at most " + NumberText(range.Max) + ", got " + NumberText(value));
    return value;
}

float ConfigReader::Node::AsFloat(Range range) const {
    double value = AsNumber(range, false);
    // Tested as a double before the cast, since converting a value outside float's range is
    // undefined. 1e39 is a valid double but fails here.
    if (std::fabs(value) > std::numeric_limits<float>::max()) Fail("number too large");
    return static_cast<float>(value);
}

// The limits are compared as doubles before the cast, which would be undefined for a value that
// does not fit. With a 32-bit int, 3000000000 is refused even under an unbounded range.
int ConfigReader::Node::AsInt(Range range) const {
    double value = AsNumber(range, true);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Fail("number too large for a whole number field");
    return static_cast<int>(value);
}

// AsArray(3) guarantees the three indices. An error names the single component, such as
// "Position[1]".
glm::vec3 ConfigReader::Node::AsVec3(Range range) const {
    std::vector<Node> items = AsArray(3);
    return {items[0].AsFloat(range), items[1].AsFloat(range), items[2].AsFloat(range)};
}

// Nothing is converted: 1, 0 and "true" are refused.
bool ConfigReader::Node::AsBool() const {
    if (!_json->is_boolean()) Fail(std::string("expected true or false, got ") + TypeName(*_json));
    return _json->get<bool>();
}

// Only a text of length zero counts as empty; one made of spaces passes.
std::string ConfigReader::Node::AsString(bool allowEmpty) const {
    if (!_json->is_string()) Fail(std::string("expected a text, got ") + TypeName(*_json));
    std::string value = _json->get<std::string>();
    if (!allowEmpty && value.empty()) Fail("must not be empty");
    return value;
}

// Without `expectedSize` any count is accepted, including none. The nodes point into the shared
// tree and each holds a share of it, so they stay valid after this node is gone.
std::vector<ConfigReader::Node> ConfigReader::Node::AsArray(
    std::optional<std::size_t> expectedSize) const {
    if (!_json->is_array()) Fail(std::string("expected an array, got ") + TypeName(*_json));
    if (expectedSize && _json->size() != *expectedSize)
        Fail("expected " + std::to_string(*expectedSize) + " elements, got " +
             std::to_string(_json->size()));
    std::vector<Node> out;
    out.reserve(_json->size());
    for (std::size_t i = 0; i < _json->size(); ++i)
        out.push_back(Node(_file, &(*_json)[i], _label, ElementPath(i)));
    return out;
}

// Must precede member lookups: the JSON library finds no members in a number or an array, so
// without this check a wrongly typed value would look like an object with absent fields and the
// defaults would silently apply.
void ConfigReader::Node::ExpectObject() const {
    if (!_json->is_object()) Fail(std::string("expected an object, got ") + TypeName(*_json));
}

// "units[3]" and "EnergyCost" give "units[3].EnergyCost"; directly under the root the key stands
// alone.
std::string ConfigReader::Node::MemberPath(std::string_view key) const {
    return _path.empty() ? std::string(key) : _path + "." + std::string(key);
}

std::string ConfigReader::Node::ElementPath(std::size_t index) const {
    return _path + "[" + std::to_string(index) + "]";
}

// True for a member whose value is null as well.
bool ConfigReader::Node::Has(std::string_view key) const {
    ExpectObject();
    return _json->contains(key);
}

ConfigReader::Node ConfigReader::Node::Child(std::string_view key) const {
    auto child = OptionalChild(key);
    // The temporary node exists only for its path, so the error names the absent field and not the
    // object that lacks it.
    if (!child) Node(_file, _json, _label, MemberPath(key)).Fail("missing field");
    return *child;
}

// Only an absent member gives nullopt. An explicit null is returned as a node, so the reads with a
// default fail on it instead of falling back.
std::optional<ConfigReader::Node> ConfigReader::Node::OptionalChild(std::string_view key) const {
    ExpectObject();
    auto it = _json->find(key);
    if (it == _json->end()) return std::nullopt;
    return Node(_file, &*it, _label, MemberPath(key));
}

// The fallback is returned as given, without a check against `range`. A member that is present but
// invalid throws and is not replaced by the fallback; the other reads with a default do the same.
float ConfigReader::Node::FloatOr(std::string_view key, float fallback, Range range) const {
    auto child = OptionalChild(key);
    return child ? child->AsFloat(range) : fallback;
}

int ConfigReader::Node::IntOr(std::string_view key, int fallback, Range range) const {
    auto child = OptionalChild(key);
    return child ? child->AsInt(range) : fallback;
}

bool ConfigReader::Node::BoolOr(std::string_view key, bool fallback) const {
    auto child = OptionalChild(key);
    return child ? child->AsBool() : fallback;
}

// A present but empty text is returned as it is; the fallback does not replace it.
std::string ConfigReader::Node::StringOr(std::string_view key, std::string fallback) const {
    auto child = OptionalChild(key);
    return child ? child->AsString() : std::move(fallback);
}

// Optional fields must be listed in `known` too, or files that use them are refused. Names are
// compared exactly, including case, and the first unknown member ends the check.
void ConfigReader::Node::ExpectOnlyFields(std::initializer_list<std::string_view> known) const {
    ExpectObject();
    for (const auto& [key, value] : _json->items()) {
        bool isKnown = false;
        for (std::string_view name : known)
            isKnown = isKnown || name == key;
        if (!isKnown) Node(_file, &value, _label, MemberPath(key)).Fail("unknown field");
    }
}

// Lists the accepted spellings in table order: with A and B known, X gives: unknown value "X"
// (expected one of A, B).
void ConfigReader::Node::FailUnknownName(const std::string& name,
                                         const std::vector<std::string_view>& known) const {
    std::string message = "unknown value \"" + name + "\" (expected one of ";
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (i > 0) message += ", ";
        message += known[i];
    }
    Fail(message + ")");
}

}  // namespace Korvane::Core
