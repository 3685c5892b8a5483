/*
 * Writes a servo's identity and settings as JSON or as name=value text, and reads settings files
 * back into editor values. Reading checks the whole file before anything is used: the members it
 * holds, the format number, the family against the connected servo, each value strictly, and
 * finally whether the set of settings given matches the set the editors store. Every check that
 * fails returns an error and no editors.
 */
#include "cli/SettingsDocument.h"

#include "cli/Json.h"

#include <set>

namespace servo::cli {

namespace {

std::string OptionalJson(const std::optional<std::string>& text) {
    return text ? json::Quote(Latin1ToUtf8(*text)) : "null";
}

EditorsFromFile Refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

std::optional<StrictInput> InputOf(const json::Value& value) {
    switch (value.type) {
    case json::Value::Type::Number:
        return StrictInput::Number(value.number);
    case json::Value::Type::String:
        return StrictInput::Word(value.text);
    case json::Value::Type::Boolean:
        return StrictInput::Boolean(value.boolean);
    default:
        return std::nullopt;
    }
}

} // namespace

// Each byte of 0x80 or above becomes two UTF-8 bytes; 0xE9 becomes C3 A9.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// Settings are written in the document's order, with a comma after each but the last; an empty
// list is written as {} on one line.
std::string ToJson(const SettingsDocument& d) {
    std::string out = "{\n";
    out += "  \"format\": " + std::to_string(SettingsFormat) + ",\n";
    out += "  \"family\": " + json::Quote(FamilyLetter(d.family)) + ",\n";
    out += "  \"identity\": {\n";
    out += "    \"name\": " + OptionalJson(d.identity.name) + ",\n";
    out += "    \"manufactured\": " + OptionalJson(d.identity.manufactured) + ",\n";
    out += "    \"firmware\": " + OptionalJson(d.identity.firmware) + "\n";
    out += "  },\n";
    if (d.settings.empty()) {
        out += "  \"settings\": {}\n";
    } else {
        out += "  \"settings\": {\n";
        for (std::size_t i = 0; i < d.settings.size(); ++i) {
            const NamedSetting& s = d.settings[i];
            out += "    " + json::Quote(s.setting->name) + ": " + JsonValue(*s.setting, s.value, d.family) +
                   (i + 1 < d.settings.size() ? ",\n" : "\n");
        }
        out += "  }\n";
    }
    return out + "}\n";
}

std::string ToText(const SettingsDocument& d) {
    auto line = [](std::string_view name, const std::optional<std::string>& value) {
        // A missing identity field is written with nothing after the '='.
        return std::string(name) + "=" + (value ? Latin1ToUtf8(*value) : "") + "\n";
    };
    std::string out = "family=" + std::string(FamilyLetter(d.family)) + "\n";
    out += line("name", d.identity.name);
    out += line("manufactured", d.identity.manufactured);
    out += line("firmware", d.identity.firmware);
    for (const NamedSetting& s : d.settings)
        out += std::string(s.setting->name) + "=" + FormatValue(*s.setting, s.value, d.family) + "\n";
    return out;
}

// Editors start from default values and each setting in the file is stored into them; nothing
// reaches the servo from here.
EditorsFromFile EditorsFromJson(std::string_view text, ServoFamily family) {
    const json::ParseResult parsed = json::Parse(text);
    if (!parsed.value)
        return Refuse("not a settings file: " + parsed.error);
    const json::Value& root = *parsed.value;
    if (root.type != json::Value::Type::Object)
        return Refuse("not a settings file: the text is not a JSON object");
    for (const auto& [key, value] : root.members)
        if (key != "format" && key != "family" && key != "identity" && key != "settings")
            return Refuse("unknown member \"" + key + "\"");

    const json::Value* format = root.Find("format");
    // The comparison is between doubles, so 1.0 is accepted where the format is 1.
    if (!format || format->type != json::Value::Type::Number || format->number != SettingsFormat)
        return Refuse("not a settings file of format " + std::to_string(SettingsFormat));
    const json::Value* fileFamily = root.Find("family");
    if (!fileFamily || fileFamily->type != json::Value::Type::String || !FamilyFromLetter(fileFamily->text))
        return Refuse("the file names no servo family");
    if (*FamilyFromLetter(fileFamily->text) != family)
        return Refuse("the file is for " +
                      std::string(servo::FamilyName(*FamilyFromLetter(fileFamily->text))) +
                      ", the servo is " + std::string(servo::FamilyName(family)));
    const json::Value* settings = root.Find("settings");
    if (!settings || settings->type != json::Value::Type::Object)
        return Refuse("the file has no settings");

    EditorState editors;
    // Holds the table's own names, so the second loop can look them up by setting.name.
    std::set<std::string_view> given;
    for (const auto& [name, value] : settings->members) {
        const Setting* setting = FindSetting(name);
        if (!setting || !setting->In(family))
            return Refuse("unknown setting \"" + name + "\" for " + std::string(servo::FamilyName(family)));
        const std::optional<StrictInput> input = InputOf(value);
        const ParsedValue parsed = input ? ParseStrictValue(*setting, *input, family)
                                         : ParsedValue{std::nullopt, name + ": not a value", false};
        if (!parsed.value)
            return Refuse(parsed.error);
        StoreSetting(*setting, *parsed.value, editors, family);
        given.insert(setting->name);
    }
    // A setting the editors store must be in the file, and one they do not store must not be: with
    // overload_protection false, for example, the protection levels are not stored, so giving them
    // is refused.
    for (const Setting& setting : AllSettings()) {
        if (!setting.In(family))
            continue;
        const bool stored = IsStored(setting, editors, family);
        if (stored && !given.count(setting.name))
            return Refuse("the setting \"" + std::string(setting.name) + "\" is missing");
        if (!stored && given.count(setting.name))
            return Refuse("\"" + std::string(setting.name) + "\" is given, but " +
                          std::string(servo::FamilyName(family)) +
                          " stores it only while overload_protection is true");
    }
    return {editors, {}};
}

} // namespace servo::cli
