/*
 * Text helpers shared by the settings commands: lower-casing for comparisons that ignore case,
 * range descriptions for messages, and conversion between families and their letters.
 */
#include "cli/Settings.h"

#include "cli/NumberText.h"

#include <cctype>

namespace servo::cli {

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string RangeText(const Setting& s, const SettingRange& r) {
    if (s.kind == SettingKind::Choice) {
        std::string words;
        // Lists only the family's first r.choices words, matching what ParseChoice accepts.
        for (int i = 0; i < r.choices; ++i)
            words += (i ? ", " : "") + std::string(s.words[static_cast<std::size_t>(i)]);
        return words;
    }
    if (s.kind == SettingKind::Switch)
        return "true, false";
    return FormatNumber(r.min, s.Decimals(r)) + " to " + FormatNumber(r.max, s.Decimals(r));
}

// The letter after "Family" in the family's name; "none" for no family.
std::string_view FamilyLetter(ServoFamily family) {
    if (family == ServoFamily::FamilyNone)
        return "none";
    constexpr std::string_view Prefix = "Family";
    // Takes everything after the six letters of "Family", so FamilyName must start with that
    // prefix.
    return std::string_view(FamilyName(family)).substr(Prefix.size());
}

// Only the five named families match, in either letter case, so "none" gives nothing.
std::optional<ServoFamily> FamilyFromLetter(std::string_view letter) {
    for (ServoFamily f : {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                          ServoFamily::FamilyD, ServoFamily::FamilyE})
        if (LowerCase(letter) == LowerCase(FamilyLetter(f)))
            return f;
    return std::nullopt;
}

} // namespace servo::cli
