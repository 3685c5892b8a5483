// Settings as JSON: a document read back gives the editors the same values (and so the block the
// same bytes), the same settings give the same text whatever the identity, and files that are
// not such a document, or not for this servo, are refused with the reason.

#include "cli/SettingsDocument.h"

#include "cli/Json.h"
#include "params/EditorModel.h"
#include "sim/SimServo.h"

#include <gtest/gtest.h>
#include <random>
#include <regex>

namespace servo::cli {
namespace {

// The families the round-trip and identity tests go through.
constexpr ServoFamily EditorFamilies[] = {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                                          ServoFamily::FamilyD};

// Builds a document as the command line does after reading a block: the editors show the block and
// the settings are read from their values; the identity defaults to empty.
SettingsDocument Shown(ServoFamily family, const std::vector<std::uint8_t>& block, Identity identity = {}) {
    params::EditorModel editors;
    editors.ShowBlock(family, block);
    return {family, std::move(identity), ReadSettings(editors.Values(), family)};
}

// The opposite direction: the values are loaded into fresh editors and applied onto the block,
// which is taken by value so the caller's copy stays as it was.
std::vector<std::uint8_t> Applied(ServoFamily family, const EditorState& values,
                                  std::vector<std::uint8_t> block) {
    params::EditorModel editors;
    editors.Values() = values;
    editors.ApplyEditors(family, block);
    return block;
}

TEST(SettingsDocument, JsonReadBackStoresTheSameBytes) {
    // A fixed seed gives the same blocks on every run, so a failing round repeats.
    std::mt19937 random(17);
    for (const ServoFamily family : EditorFamilies) {
        // The fresh block gives the block's size and the bytes that the editors are applied onto.
        const sim::SimServo fresh(family);
        for (int round = 0; round < 300; ++round) {
            // Random blocks, so that every value of every field comes by, protection on and off.
            std::vector<std::uint8_t> block = fresh.block;
            for (std::uint8_t& b : block)
                b = static_cast<std::uint8_t>(random());
            params::EditorModel shown;
            shown.ShowBlock(family, block);
            const SettingsDocument document{family, {}, ReadSettings(shown.Values(), family)};
            // Round trip: document to JSON text, then back to editor values for the same family.
            const EditorsFromFile read = EditorsFromJson(ToJson(document), family);
            ASSERT_TRUE(read.editors) << read.error << "\n" << ToJson(document);
            // The same settings, and the same bytes on a servo that holds something else.
            ASSERT_EQ(ToJson({family, {}, ReadSettings(*read.editors, family)}), ToJson(document));
            // Both sets of values are applied to the fresh block, not the random one, so any
            // difference in bytes can only come from the editor values.
            ASSERT_EQ(Applied(family, *read.editors, fresh.block),
                      Applied(family, shown.Values(), fresh.block))
                << FamilyName(family) << " round " << round;
        }
    }
}

TEST(SettingsDocument, TheSameSettingsGiveTheSameTextWhateverTheIdentity) {
    for (const ServoFamily family : EditorFamilies) {
        const sim::SimServo servo(family);
        // The two identities differ in every field: the second has the 8-bit byte 0xB5 in its name
        // and no manufacture date.
        const std::string one = ToJson(Shown(family, servo.block, {"SV-1", "2021/3/15", "V010203"}));
        const std::string two = ToJson(Shown(family, servo.block, {"SV*2\xB5", std::nullopt, "V0105"}));
        // The pattern removes the identity object up to its first closing brace; with it gone, the
        // two texts must be equal.
        const std::regex identity("\"identity\": \\{[^}]*\\}");
        EXPECT_NE(one, two);
        EXPECT_EQ(std::regex_replace(one, identity, ""), std::regex_replace(two, identity, ""));
        // An 8-bit name is written as UTF-8, and a missing value as null.
        EXPECT_NE(two.find("\"name\": \"SV*2\xC2\xB5\""), std::string::npos) << two;
        EXPECT_NE(two.find("\"manufactured\": null"), std::string::npos) << two;
    }
}

TEST(SettingsDocument, KeysComeInTheOrderOfTheTable) {
    const sim::SimServo servo(ServoFamily::FamilyB);
    const std::string text =
        ToJson(Shown(ServoFamily::FamilyB, servo.block, {"SV-B200", "2022/6/10", "V020110"}));
    std::vector<std::string> keys;
    // Matches every quoted lowercase name followed by a colon, nested ones included, so identity
    // and settings keys form one flat list in the order of the text.
    const std::regex key("\"([a-z0-9_]+)\":");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
        keys.push_back((*it)[1]);
    const std::vector<std::string> expected = {
        "format",           "family",       "identity",     "name",         "manufactured",
        "firmware",         "settings",     "travel_left",  "travel_right", "neutral",
        "damping",          "pwm_power",    "sensitivity",  "signal_mode",  "inversion",
        "soft_start_level", "lost_signal",  "level1_power", "level1_time",  "level2_power",
        "level2_time",      "level3_power", "level3_time",  "min_power",    "sys_amp"};
    EXPECT_EQ(keys, expected);
}

// A FamilyA document with protection on, as text to change.
std::string FamilyAJson() {
    // The FamilyA defaults, with protection on, hold travel 200 and level1_power 60.0, which the
    // cases below replace.
    const sim::SimServo servo(ServoFamily::FamilyA);
    return ToJson(Shown(ServoFamily::FamilyA, servo.block, {"SV-A100", "2021/3/15", "V0A0123"}));
}

// Changes the first occurrence only; a missing text is a test failure, so a case whose text no
// longer appears does not quietly test the good document.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(SettingsDocument, FilesThatAreNotForThisServoAreRefusedWithTheReason) {
    const std::string good = FamilyAJson();
    // The good document must be accepted, so each refusal below comes from its one change.
    ASSERT_TRUE(EditorsFromJson(good, ServoFamily::FamilyA).editors);
    struct Case {
        std::string text;
        ServoFamily family;
        const char* reason;
    };
    // Each case changes one thing in the good text, such as a wrong family, trailing text, an
    // unknown or repeated member, a value out of range, or level settings kept while protection is
    // off.
    const Case cases[] = {
        {good, ServoFamily::FamilyB, "the file is for FamilyA, the servo is FamilyB"},
        {"", ServoFamily::FamilyA, "not a settings file: line 1, column 1"},
        {"[1, 2]", ServoFamily::FamilyA, "not a JSON object"},
        {good + "x", ServoFamily::FamilyA, "unexpected text after the end"},
        {Replace(good, "\"format\": 1", "\"format\": 2"), ServoFamily::FamilyA, "format 1"},
        {Replace(good, "\"format\": 1,", ""), ServoFamily::FamilyA, "format 1"},
        {Replace(good, "\"family\": \"A\"", "\"family\": \"Q\""), ServoFamily::FamilyA,
         "names no servo family"},
        {Replace(good, "\"format\": 1,", "\"format\": 1, \"comment\": 0,"), ServoFamily::FamilyA,
         "unknown member \"comment\""},
        {Replace(good, "\"travel\": 200", "\"travel_left\": 200"), ServoFamily::FamilyA,
         "unknown setting \"travel_left\" for FamilyA"},
        {Replace(good, "\"travel\": 200,", ""), ServoFamily::FamilyA, "\"travel\" is missing"},
        {Replace(good, "\"travel\": 200", "\"travel\": 256"), ServoFamily::FamilyA, "out of range"},
        {Replace(good, "\"travel\": 200", "\"travel\": \"200\""), ServoFamily::FamilyA, "expected a number"},
        {Replace(good, "\"travel\": 200", "\"travel\": null"), ServoFamily::FamilyA, "travel: not a value"},
        {Replace(good, "\"travel\": 200", "\"travel\": 200, \"travel\": 201"), ServoFamily::FamilyA,
         "\"travel\" is given twice"},
        {Replace(good, "\"level1_power\": 60.0", "\"level1_power\": 100.1"), ServoFamily::FamilyA,
         "out of range"},
        {Replace(good, "\"sensitivity\": \"high\"", "\"sensitivity\": \"quick\""), ServoFamily::FamilyA,
         "is not one of ultra-high, high, medium, low"},
        {Replace(good, "\"overload_protection\": true", "\"overload_protection\": false"),
         ServoFamily::FamilyA,
         "\"level1_power\" is given, but FamilyA stores it only while overload_protection is true"},
    };
    for (const Case& c : cases) {
        const EditorsFromFile read = EditorsFromJson(c.text, c.family);
        // A refusal gives no editors; the reason needs only to appear within the error, not equal
        // it.
        EXPECT_FALSE(read.editors) << c.reason;
        EXPECT_NE(read.error.find(c.reason), std::string::npos)
            << "expected: " << c.reason << "\ngot: " << read.error;
    }
}

TEST(SettingsDocument, ProtectionOffNeedsNoLevels) {
    std::string text =
        Replace(FamilyAJson(), "\"overload_protection\": true", "\"overload_protection\": false");
    // The span from the comma before level1_power to the comma before min_power holds every level
    // entry; erasing it leaves valid JSON, as min_power keeps its own leading comma.
    const auto levels = text.find(",\n    \"level1_power\"");
    const auto minPower = text.find(",\n    \"min_power\"");
    text.erase(levels, minPower - levels);
    const EditorsFromFile read = EditorsFromJson(text, ServoFamily::FamilyA);
    ASSERT_TRUE(read.editors) << read.error << "\n" << text;
    EXPECT_FALSE(read.editors->main.overloadOn);
    // The identity is not looked at: another servo's, or none, is fine.
    EXPECT_TRUE(EditorsFromJson(Replace(text, "\"SV-A100\"", "null"), ServoFamily::FamilyA).editors);
}

TEST(SettingsDocument, TextFormIsOneNameValueLinePerSetting) {
    const sim::SimServo servo(ServoFamily::FamilyC);
    // The family and identity lines come first; the missing firmware is written as an empty value
    // after the equals sign.
    EXPECT_EQ(ToText(Shown(ServoFamily::FamilyC, servo.block, {"SV-C300", "2019/9/1", std::nullopt})),
              "family=C\nname=SV-C300\nmanufactured=2019/9/1\nfirmware=\n"
              "pwm_power=78.4\ninversion=false\nprotection_time=6.4\n");
}

TEST(Json, ReadsStandardJson) {
    const auto parsed = json::Parse(R"( {"a": [1, -2.5e1, 0.125, true, false, null],
        "s": "q\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", "o": {}} )");
    ASSERT_TRUE(parsed.value) << parsed.error;
    const json::Value& v = *parsed.value;
    ASSERT_EQ(v.Find("a")->items.size(), 6u);
    // -2.5e1 reads as -25.
    EXPECT_EQ(v.Find("a")->items[1].number, -25);
    EXPECT_EQ(v.Find("a")->items[2].number, 0.125);
    EXPECT_EQ(v.Find("a")->items[3].type, json::Value::Type::Boolean);
    EXPECT_EQ(v.Find("a")->items[5].type, json::Value::Type::Null);
    EXPECT_EQ(v.Find("s")->text, "q\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(v.Find("o")->type, json::Value::Type::Object);
    EXPECT_EQ(json::Quote("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}

TEST(Json, RefusesWhatIsNotJson) {
    // Among these are a trailing comma, a missing colon or comma, an unquoted key, a leading zero,
    // numbers cut short, lone surrogates, a raw tab in a string, a second value, a number too
    // large for a double and nesting deeper than the parser takes.
    const char* bad[] = {
        "{\"a\": 1,}",
        "{\"a\" 1}",
        "{a: 1}",
        "[1 2]",
        "01",
        "1.",
        "-",
        "+1",
        ".5",
        "1e",
        "tru",
        "\"open",
        "\"\\x\"",
        "\"\\ud800\"",
        "\"\\ud800\\u0041\"", // the second half is no low surrogate
        "\"\\udc00\"",        // a low surrogate alone
        "\"tab\there\"",
        "{\"a\": 1} {}",
        "1e999",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    for (const char* text : bad) {
        const auto parsed = json::Parse(text);
        // Every refusal must give no value and a non-empty error.
        EXPECT_FALSE(parsed.value) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
}

} // namespace
} // namespace servo::cli
