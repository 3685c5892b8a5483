/*
 * Builds the help listings of all settings, as a Markdown table and as plain-text lines, from
 * AllSettings. For each setting the helpers walk families A to D in order and ask the setting for
 * its range in each. Families whose range text or decimals come out the same are grouped, so a
 * setting that is alike everywhere prints one entry. FamiliesOf, DecimalsOf and RangesOf fill the
 * table's columns, and Wrapped folds the text listing's range column under a fixed indent.
 */
#include "cli/Settings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace servo::cli {

namespace {

// The families the listings cover, in the order their letters appear in every group.
constexpr std::array<ServoFamily, 4> SettingFamilies = {ServoFamily::FamilyA, ServoFamily::FamilyB,
                                                        ServoFamily::FamilyC, ServoFamily::FamilyD};

// Comma-separated letters of the families the setting is in; empty when In is false for all four.
std::string FamiliesOf(const Setting& s) {
    std::string out;
    for (ServoFamily f : SettingFamilies)
        if (s.In(f))
            out += (out.empty() ? "" : ", ") + std::string(FamilyLetter(f));
    return out;
}

// "1 to 255" when every family has the same range, else "A, B: -25 to 25; D: -14 to 14".
std::string RangesOf(const Setting& s, bool alwaysNameFamilies) {
    // Groups keep the order of their first family. A later family with identical range text joins
    // that group instead of opening a new one, so A and B both giving "-25 to 25" become "A, B".
    std::vector<std::pair<std::string, std::string>> ranges; // families, range
    for (ServoFamily f : SettingFamilies) {
        const auto r = s.RangeIn(f);
        if (!r)
            continue;
        const std::string text = RangeText(s, *r);
        auto same =
            std::find_if(ranges.begin(), ranges.end(), [&text](const auto& g) { return g.second == text; });
        if (same == ranges.end())
            ranges.emplace_back(std::string(FamilyLetter(f)), text);
        else
            same->first += ", " + std::string(FamilyLetter(f));
    }
    // With a single group the letters are dropped unless the caller asks for them; the text
    // listing always asks. With no group at all the result is empty.
    if (ranges.size() == 1 && !alwaysNameFamilies)
        return ranges.front().second;
    std::string out;
    for (const auto& [families, text] : ranges)
        out += (out.empty() ? "" : "; ") + families + ": " + text;
    return out;
}

// The words of `text` on lines of at most `width` characters, each after `indent`.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // A word moves to a new line when indent, line, one space and word together pass width.
        // For example, indent 23, a 50-character line and a 6-character word give 23+50+1+6=80 >
        // 79, so it breaks. A line's first word never moves, so a word wider than the room stays
        // on an over-long line.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            // Continuation lines start with indent spaces; the first line gets none, because the
            // caller has already padded up to the column.
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

// "1" when every family shows the same decimals, else "A: 1; B, D: 2".
std::string DecimalsOf(const Setting& s) {
    // Choice and Switch settings leave the Decimals cell empty.
    if (s.kind == SettingKind::Choice || s.kind == SettingKind::Switch)
        return "";
    std::vector<std::pair<std::string, int>> groups; // families, decimals
    for (ServoFamily f : SettingFamilies) {
        const auto r = s.RangeIn(f);
        if (!r)
            continue;
        const int decimals = s.Decimals(*r);
        auto same = std::find_if(groups.begin(), groups.end(),
                                 [decimals](const auto& g) { return g.second == decimals; });
        if (same == groups.end())
            groups.emplace_back(std::string(FamilyLetter(f)), decimals);
        else
            same->first += ", " + std::string(FamilyLetter(f));
    }
    // Grouped as in RangesOf, but a single group prints just the number, even in the text listing.
    if (groups.size() == 1)
        return std::to_string(groups.front().second);
    std::string out;
    for (const auto& [families, decimals] : groups)
        out += (out.empty() ? "" : "; ") + families + ": " + std::to_string(decimals);
    return out;
}

} // namespace

std::string SettingsTableMarkdown() {
    std::string out =
        "| Setting | Meaning | Families | Unit | Decimals | Range |\n|---|---|---|---|---|---|\n";
    for (const Setting& s : AllSettings()) {
        const std::string unit = s.Unit().empty() ? "" : std::string(s.Unit());
        out += "| `" + std::string(s.name) + "` | " + std::string(s.meaning) + " | " + FamiliesOf(s) + " | " +
               unit + " | " + DecimalsOf(s) + " | " + RangesOf(s, false) + " |\n";
    }
    return out;
}

std::string SettingsTableText() {
    constexpr std::size_t NameColumn = 23, Width = 79;
    std::string out;
    for (const Setting& s : AllSettings()) {
        std::string name =
            "  " + std::string(s.name) + (s.Unit().empty() ? "" : " [" + std::string(s.Unit()) + "]");
        // Pads to column 23, or adds one space when the name is already longer, so the ranges
        // never touch the name. For example, "  Gain [ms]" (11 characters) gets 12 spaces.
        name.resize(std::max(name.size() + 1, NameColumn), ' ');
        // Wrapped gets the name column as its indent, so continuation lines line up under the
        // ranges.
        out += name + Wrapped(RangesOf(s, true), NameColumn, Width) + "\n";
    }
    return out;
}

} // namespace servo::cli
