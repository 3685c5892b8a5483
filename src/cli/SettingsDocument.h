#pragma once

// A servo's settings as a document: the family, the identity, then every setting a Write of
// that family stores. Written as JSON ("format": 1, keys in a fixed order) or as NAME=VALUE
// lines, and read back from JSON for a servo of a given family.

#include "cli/Settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace servo::cli {

inline constexpr int SettingsFormat = 1;

// The identity as the window's labels show it; nothing where the servo gave none.
struct Identity {
    std::optional<std::string> name;         // as the servo holds it (8-bit text)
    std::optional<std::string> manufactured; // "2021/3/15"
    std::optional<std::string> firmware;     // "V0A0123"
};

struct SettingsDocument {
    ServoFamily family = ServoFamily::FamilyNone;
    Identity identity;
    std::vector<NamedSetting> settings;
};

std::string ToJson(const SettingsDocument& document);
std::string ToText(const SettingsDocument& document);

// Editor values from a settings JSON, for a servo of `family`. Refused (with the reason) when the
// text is no such document, its format is not 1, its family is not `family`, or a setting is
// unknown, missing, of the wrong type or out of range. Identity members are not looked at.
struct EditorsFromFile {
    std::optional<EditorState> editors;
    std::string error;
};
EditorsFromFile EditorsFromJson(std::string_view text, ServoFamily family);

// 8-bit text (a servo name) as UTF-8, each byte taken as the character of that code.
std::string Latin1ToUtf8(std::string_view text);

} // namespace servo::cli
