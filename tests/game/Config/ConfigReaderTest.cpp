/*
 * Tests reading typed values from JSON config text, and the exact wording of the errors. A small
 * record, Part, drives the reader: ReadParts parses a text, ReadArray builds the parts through
 * Part::Read, and a failure comes back as a DataError that ErrorOf turns into text. A table of bad
 * texts checks that a message names the file, the place in it and the problem. Further tests cover
 * ranges, loading from disk, how long nodes stay usable, and the index that resolves names to
 * objects.
 */
#include "game/Core/Config/ConfigReader.h"

#include <array>
#include <fstream>
#include <functional>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/Core/Config/ConfigNameIndex.h"
#include "support/TestRuntime.h"

namespace Korvane::Core {
namespace {

enum class Colour { Red, Green };
// Serves two purposes: it turns a text into a Colour, and its order is the order in which an error
// lists the allowed names.
constexpr std::array<std::pair<std::string_view, Colour>, 2> COLOUR_NAMES{
    {{"Red", Colour::Red}, {"Green", Colour::Green}}};

// The member defaults differ from the fallbacks in Read, so a fallback that was not applied shows
// up: Weight 0 against 1.5, Tint Red against Green.
struct Part {
    std::string Name;
    int Count = 0;
    float Weight = 0.0f;
    Colour Tint = Colour::Red;
    bool Shiny = false;

    static Part Read(const ConfigReader::Node& node) {
        // Reports a misspelled optional field such as "Wieght", which would otherwise be ignored
        // while Weight quietly took its fallback.
        node.ExpectOnlyFields({"Name", "Count", "Weight", "Tint", "Shiny"});
        Part part;
        // The false forbids an empty text, which the "empty text" case below relies on.
        part.Name = node.String("Name", false);
        // Has no fallback, so a missing Count is an error; 0 is accepted.
        part.Count = node.Int("Count", Range::NonNegative());
        // The fallback is for a missing field alone: a Weight of 0 in the text is an error and
        // does not become 1.5.
        part.Weight = node.FloatOr("Weight", 1.5f, Range::Positive());
        part.Tint = node.EnumOr<Colour>("Tint", Colour::Green, COLOUR_NAMES);
        part.Shiny = node.BoolOr("Shiny", false);
        return part;
    }
};

std::vector<Part> ReadParts(std::string_view text) {
    // The reader is a temporary that ends with this statement; the returned parts own their
    // strings and do not depend on it.
    return ConfigReader::FromText(text, "assets/config/parts.json").Root().ReadArray<Part>("parts");
}

// Catches DataError alone, so the comparisons also fix the type of the exception: another type
// would escape and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Engine::DataError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(ConfigReader, ReadsNestedArraysWithDefaultsForOptionalFields) {
    auto parts = ReadParts(R"({"parts": [
        {"Name": "a", "Count": 2, "Weight": 0.25, "Tint": "Red", "Shiny": true},
        {"Name": "b", "Count": 0}]})");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Name, "a");
    EXPECT_EQ(parts[0].Count, 2);
    EXPECT_FLOAT_EQ(parts[0].Weight, 0.25f);
    EXPECT_EQ(parts[0].Tint, Colour::Red);
    EXPECT_TRUE(parts[0].Shiny);
    EXPECT_EQ(parts[1].Count, 0);
    EXPECT_FLOAT_EQ(parts[1].Weight, 1.5f);
    EXPECT_EQ(parts[1].Tint, Colour::Green);
    EXPECT_FALSE(parts[1].Shiny);
}

struct ErrorCase {
    // Shown by PrintTo and, with its blanks replaced, used as the name of the test, so it must be
    // unique in the table.
    const char* what;
    const char* text;
    const char* message;
};

// GoogleTest finds this through the namespace of ErrorCase; without it a failing case would be
// printed as raw bytes.
void PrintTo(const ErrorCase& errorCase, std::ostream* out) {
    *out << errorCase.what;
}

class ConfigReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ConfigReaderErrors, NameFileFieldAndProblem) {
    // GetParam is static, so the lambda reaches the current case without a capture.
    EXPECT_EQ(ErrorOf([] { ReadParts(GetParam().text); }), GetParam().message);
}

// Array positions count from 0, so parts[1].Count lies in the second record. 3000000000 parses but
// does not fit an int, so the message can name the field; 1e400 already fails in the parser,
// before there is a field to name. An error in the root itself has no path and shows (root)
// instead.
INSTANTIATE_TEST_SUITE_P(
    EachKind, ConfigReaderErrors,
    ::testing::Values(
        ErrorCase{"missing field", R"({"parts": [{"Name": "a", "Count": 1}, {"Name": "b"}]})",
                  "assets/config/parts.json: parts[1].Count: missing field"},
        ErrorCase{"missing array", R"({})", "assets/config/parts.json: parts: missing field"},
        ErrorCase{"wrong type number", R"({"parts": [{"Name": "a", "Count": "3"}]})",
                  "assets/config/parts.json: parts[0].Count: expected a number, got a text"},
        ErrorCase{"wrong type text", R"({"parts": [{"Name": 4, "Count": 3}]})",
                  "assets/config/parts.json: parts[0].Name: expected a text, got a number"},
        ErrorCase{"wrong type bool", R"({"parts": [{"Name": "a", "Count": 3, "Shiny": 1}]})",
                  "assets/config/parts.json: parts[0].Shiny: expected true or false, got a number"},
        ErrorCase{"wrong type array", R"({"parts": {"Name": "a"}})",
                  "assets/config/parts.json: parts: expected an array, got an object"},
        ErrorCase{"wrong type object", R"({"parts": [7]})",
                  "assets/config/parts.json: parts[0]: expected an object, got a number"},
        ErrorCase{"root not object", R"([1])",
                  "assets/config/parts.json: (root): expected an object, got an array"},
        ErrorCase{"fraction in whole field", R"({"parts": [{"Name": "a", "Count": 2.5}]})",
                  "assets/config/parts.json: parts[0].Count: expected a whole number, got 2.5"},
        ErrorCase{"negative", R"({"parts": [{"Name": "a", "Count": -1}]})",
                  "assets/config/parts.json: parts[0].Count: must not be negative, got -1"},
        ErrorCase{"not positive", R"({"parts": [{"Name": "a", "Count": 1, "Weight": 0}]})",
                  "assets/config/parts.json: parts[0].Weight: must be greater than 0, got 0"},
        ErrorCase{"too large for int", R"({"parts": [{"Name": "a", "Count": 3000000000}]})",
                  "assets/config/parts.json: parts[0].Count: number too large for a whole number "
                  "field"},
        ErrorCase{"number beyond double", R"({"parts": [{"Name": "a", "Count": 1e400}]})",
                  "assets/config/parts.json: not valid JSON: [json.exception.out_of_range.406] "
                  "number overflow parsing '1e400'"},
        ErrorCase{"empty text", R"({"parts": [{"Name": "", "Count": 1}]})",
                  "assets/config/parts.json: parts[0].Name: must not be empty"},
        ErrorCase{
            "unknown enum", R"({"parts": [{"Name": "a", "Count": 1, "Tint": "Blue"}]})",
            "assets/config/parts.json: parts[0].Tint: unknown value \"Blue\" (expected one of "
            "Red, Green)"},
        ErrorCase{"unknown field", R"({"parts": [{"Name": "a", "Count": 1, "Wieght": 2}]})",
                  "assets/config/parts.json: parts[0].Wieght: unknown field"}),
    [](const auto& testInfo) {
        // GoogleTest accepts letters, digits and underscores in these names, so "missing field"
        // becomes missing_field.
        std::string name = testInfo.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(ConfigReader, RangeBoundsAndArraySize) {
    auto root = ConfigReader::FromText(R"({"x": 5, "list": [1, 2]})", "f.json").Root();
    // Both bounds belong to the range, so 5 is within 5 to 5.
    EXPECT_EQ(root.Int("x", Range::Between(5, 5)), 5);
    EXPECT_EQ(ErrorOf([&] { root.Int("x", Range::Between(0, 4)); }),
              "f.json: x: must be at most 4, got 5");
    EXPECT_EQ(ErrorOf([&] { root.Float("x", Range::AtLeast(6)); }),
              "f.json: x: must be at least 6, got 5");
    // The second argument is the expected number of elements; the calls without it accept the list
    // as it is.
    EXPECT_EQ(root.Array("list", 2).size(), 2u);
    EXPECT_EQ(ErrorOf([&] { root.Array("list", 4); }), "f.json: list: expected 4 elements, got 2");
    EXPECT_EQ(root.Array("list")[1].AsInt(), 2);
    // An element node knows its position, so the message names list[1] and not just the list.
    EXPECT_EQ(ErrorOf([&] { root.Array("list")[1].AsBool(); }),
              "f.json: list[1]: expected true or false, got a number");
}

TEST(ConfigReader, LoadNamesFileUnderItsAssetDirectory) {
    Testing::TempDir temp;
    // An ofstream creates no directories; without this the two files would silently not be
    // written.
    std::filesystem::create_directories(temp.Path() / "assets/config");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before Load opens it.
    std::ofstream(temp.Path() / "assets/config/good.json") << R"({"n": 3})";
    std::ofstream(temp.Path() / "assets/config/bad.json") << "{\"n\": 3,\n  oops}";

    // Load looks in the config folder below the given asset directory. The label keeps just the
    // last part of that directory, so messages do not show the temporary path.
    auto good = ConfigReader::Load("good.json", temp.Path() / "assets");
    EXPECT_EQ(good.FileLabel(), "assets/config/good.json");
    EXPECT_EQ(good.Root().Int("n"), 3);

    // Checks the start and the line number alone, since the wording between them comes from the
    // JSON library.
    EXPECT_THAT(ErrorOf([&] { ConfigReader::Load("bad.json", temp.Path() / "assets"); }),
                ::testing::AllOf(::testing::StartsWith("assets/config/bad.json: not valid JSON"),
                                 ::testing::HasSubstr("line 2")));
    EXPECT_THAT(ErrorOf([&] { ConfigReader::Load("absent.json", temp.Path() / "assets"); }),
                ::testing::StartsWith("assets/config/absent.json: cannot open the file"));
}

TEST(ConfigReader, NodesKeepTheirFileAlive) {
    // Declared outside the block so that the node outlives the reader it came from. If it merely
    // pointed into the reader, the read after the block would use freed memory.
    std::optional<ConfigReader::Node> node;
    {
        auto reader = ConfigReader::FromText(R"({"a": {"b": "kept"}})", "f.json");
        node = reader.Root().Child("a");
    }
    EXPECT_EQ(node->String("b"), "kept");
}

TEST(ConfigNameIndex, ResolvesNamesAndRejectsUnknownOrDuplicate) {
    auto root =
        ConfigReader::FromText(
            R"({"defs": ["Alpha", "Beta", "Alpha"], "uses": [{"Stats": "Beta"}, {"Stats": "Gamma"}]})",
            "assets/config/units.json")
            .Root();
    // The index hands back these very objects, as the address checks below show, so they must
    // outlive it.
    int alpha = 1, beta = 2, again = 3;
    ConfigNameIndex<int> index("battle stats");
    auto defs = root.Array("defs");
    index.Add(defs[0], alpha);
    index.Add(defs[1], beta);
    // A duplicate is refused and the first object stays: Find still gives alpha at the end.
    EXPECT_EQ(ErrorOf([&] { index.Add(defs[2], again); }),
              "assets/config/units.json: defs[2]: duplicate battle stats name \"Alpha\"");

    auto uses = root.Array("uses");
    EXPECT_EQ(&index.Resolve(uses[0], "Stats"), &beta);
    // Resolve treats an unknown name as an error in the file and names the field, while Find
    // returns null for the same name.
    EXPECT_EQ(ErrorOf([&] { index.Resolve(uses[1], "Stats"); }),
              "assets/config/units.json: uses[1].Stats: unknown battle stats \"Gamma\"");
    EXPECT_EQ(index.Find("Alpha"), &alpha);
    EXPECT_EQ(index.Find("Gamma"), nullptr);
}

}  // namespace
}  // namespace Korvane::Core
