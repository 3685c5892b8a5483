// The editor model without a window: which settings each family has in each state, each family's
// show and apply through the one table, the one place where it shows more than the window
// (FamilyA's levels with protection off), and what choosing a signal mode does to the travel.

#include "params/EditorModel.h"

#include "params/BlockLayout.h"
#include "params/LevelEntry.h"
#include "params/SignalMode.h"
#include "sim/SimServo.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace servo::params {
namespace {

// Values of the model after a show of the simulated servo of the family.
struct Shown {
    // Copies the simulated servo's block and shows it in a fresh model. For FamilyA, the overload
    // bit is first cleared and then set again only when protection is true, so the flag alone
    // decides the protection state. The block is adjusted before Show, so the outcome and the
    // stored settings reflect the state the case asks for.
    explicit Shown(ServoFamily family, bool protection = true)
        : family(family), block(sim::SimServo(family).block) {
        if (family == ServoFamily::FamilyA) {
            block[FamilyALayout::ModeFlags] &= static_cast<std::uint8_t>(~FamilyALayout::OverloadOnBit);
            if (protection)
                block[FamilyALayout::ModeFlags] |= FamilyALayout::OverloadOnBit;
        }
        outcome = model.Show(family, block);
    }
    // Lists the names ReadSettings gives for the model's current values, in its order. The
    // expected lists are compared element by element, so order matters as well as membership.
    std::vector<std::string> Stored() const {
        std::vector<std::string> names;
        for (const NamedSetting& s : ReadSettings(model.Values(), family))
            names.emplace_back(s.setting->name);
        return names;
    }
    // Dereferences FindSetting's result directly, so callers must pass a name it knows.
    const Setting& Named(const char* name) const { return *FindSetting(name); }
    int Get(const char* name) const { return Named(name).get(model.Values(), family); }
    // Goes through ChangeSetting, the path a user's edit takes, and passes the same number as both
    // the count and the value. The signal-mode test relies on this path, as opposed to
    // StoreSetting, to trigger the travel rescale.
    void Change(const char* name, int count) {
        ChangeSetting(Named(name), {count, static_cast<double>(count)}, model.Values(), family);
    }

    // Declared before model so that the initialiser list has family and block ready before the
    // constructor body shows the block.
    ServoFamily family;
    std::vector<std::uint8_t> block;
    EditorModel model;
    BlockOutcome outcome;
};

// Every stored setting with its count.
std::vector<std::pair<std::string, int>> Counts(const EditorState& values, ServoFamily family) {
    // Used to compare two states by their counts alone, setting by setting.
    std::vector<std::pair<std::string, int>> counts;
    for (const NamedSetting& s : ReadSettings(values, family))
        counts.emplace_back(s.setting->name, s.value.count);
    return counts;
}

using Names = std::vector<std::string>;
// The three power/time pairs, in the order ReadSettings lists them after the main settings.
const Names Levels = {"level1_power", "level1_time",  "level2_power",
                      "level2_time",  "level3_power", "level3_time"};

// Takes a by value and appends b, so nested Joins build each expected list in display order
// without touching the inputs.
Names Join(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(EditorModel, EachFamilyStoresItsOwnSettingsInEachState) {
    struct Case {
        const char* what;
        ServoFamily family;
        bool protection;
        BlockOutcome outcome;
        Names stored;
    };
    // FamilyA's main settings end with overload_protection, which the FamilyB and FamilyD lists do
    // not have.
    const Names mainA = {
        "travel",      "neutral",   "damping",          "pwm_power",   "sensitivity",
        "signal_mode", "inversion", "soft_start_level", "lost_signal", "overload_protection"};
    // With protection off, FamilyA loses exactly the six level names and keeps min_power and
    // sys_amp. FamilyC has only three settings of its own. FamilyE stores nothing.
    const Case cases[] = {
        {"FamilyA, protection on", ServoFamily::FamilyA, true, BlockOutcome::Done,
         Join(Join(mainA, Levels), {"min_power", "sys_amp"})},
        {"FamilyA, protection off: no levels", ServoFamily::FamilyA, false, BlockOutcome::Done,
         Join(mainA, {"min_power", "sys_amp"})},
        {"FamilyB: two travels, levels always", ServoFamily::FamilyB, true, BlockOutcome::Done,
         Join(Join({"travel_left", "travel_right", "neutral", "damping", "pwm_power", "sensitivity",
                    "signal_mode", "inversion", "soft_start_level", "lost_signal"},
                   Levels),
              {"min_power", "sys_amp"})},
        {"FamilyC: its own page",
         ServoFamily::FamilyC,
         true,
         BlockOutcome::Done,
         {"pwm_power", "inversion", "protection_time"}},
        {"FamilyD: a soft-start switch", ServoFamily::FamilyD, true, BlockOutcome::Done,
         Join(Join({"travel", "neutral", "damping", "pwm_power", "sensitivity", "signal_mode", "inversion",
                    "soft_start", "lost_signal"},
                   Levels),
              {"min_power", "sys_amp"})},
        {"FamilyE: no editors", ServoFamily::FamilyE, true, BlockOutcome::NoEditors, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Shown shown(c.family, c.protection);
        EXPECT_EQ(shown.outcome, c.outcome);
        // A show that ends in NoEditors is not counted, so ShowCount is 1 only for Done.
        EXPECT_EQ(shown.model.ShowCount(), c.outcome == BlockOutcome::Done ? 1 : 0);
        EXPECT_EQ(shown.Stored(), c.stored);
    }
}

TEST(EditorModel, ABlockShorterThanTheFamilysIsNeitherShownNorApplied) {
    for (const ServoFamily family :
         {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC, ServoFamily::FamilyD}) {
        SCOPED_TRACE(FamilyName(family));
        Shown shown(family);
        const EditorState before = shown.model.Values();
        // One byte short and filled with 0x5A, so any accidental acceptance would show up as
        // changed values.
        const std::vector<std::uint8_t> other(shown.block.size() - 1, 0x5A);
        EXPECT_EQ(shown.model.Show(family, other), BlockOutcome::BlockTooShort);
        // The rejected show keeps the count at 1 and keeps the block shown before it.
        EXPECT_EQ(shown.model.ShowCount(), 1);
        EXPECT_EQ(shown.model.ShownBlock(), shown.block);
        std::vector<std::uint8_t> zeros(other.size(), 0);
        // A too-short apply target must come back all zero, untouched.
        EXPECT_EQ(shown.model.Apply(family, zeros), BlockOutcome::BlockTooShort);
        EXPECT_EQ(zeros, std::vector<std::uint8_t>(other.size(), 0));
        EXPECT_EQ(Counts(shown.model.Values(), family), Counts(before, family));
    }
    // A model that has shown nothing answers NoEditors for FamilyNone and FamilyE, whatever the
    // block's length, and leaves the 95 bytes as they were.
    EditorModel none;
    std::vector<std::uint8_t> block(95, 7);
    EXPECT_EQ(none.Show(ServoFamily::FamilyNone, block), BlockOutcome::NoEditors);
    EXPECT_EQ(none.Apply(ServoFamily::FamilyE, block), BlockOutcome::NoEditors);
    EXPECT_EQ(block, std::vector<std::uint8_t>(95, 7));
}

// The one difference from the window's editors: they keep their levels when a FamilyA block with
// protection off is shown; the model takes the block's, so switching protection on stores them.
TEST(EditorModel, FamilyALevelsWithProtectionOffAreTheBlocksOwn) {
    Shown shown(ServoFamily::FamilyA, false);
    // Bytes 53 to 58 hold the six level bytes. Since protection is off, the model holds them
    // without listing them.
    std::vector<std::uint8_t> levels(shown.block.begin() + 53, shown.block.begin() + 59);
    // Guards against a vacuous pass: written starts at zero, so zero levels would match without
    // the model copying anything.
    ASSERT_NE(levels, std::vector<std::uint8_t>(6, 0));
    // Switching protection on is what makes the held levels part of what Apply writes.
    shown.Change("overload_protection", 1);
    std::vector<std::uint8_t> written(shown.block.size(), 0);
    ASSERT_EQ(shown.model.Apply(ServoFamily::FamilyA, written), BlockOutcome::Done);
    EXPECT_EQ(written[FamilyALayout::ModeFlags] & FamilyALayout::OverloadOnBit, FamilyALayout::OverloadOnBit);
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin() + 53, written.begin() + 59), levels);
}

TEST(EditorModel, AChosenSignalModeRescalesTheTravelWhereTheWindowsBoxesDo) {
    struct Case {
        ServoFamily family;
        int travel; // travel_left for FamilyB
        SignalMode from;
        SignalMode to;
        int expected;
        SignalModeChange change;
    };
    using enum SignalMode;
    using enum SignalModeChange;
    // Worked numbers: Standard to FutabaSr halves 200 to 100. A tie rounds to the even neighbour
    // (127.5 gives 128, 126.5 gives 126). A result below 1 stays at 1, and one above 255 (256) is
    // limited to 255. FutabaSr to SanwaSr passes through Standard: 100 becomes 200, then 80.97,
    // stored as 81. FamilyB and FamilyD keep the travel whatever the modes.
    const Case cases[] = {
        {ServoFamily::FamilyA, 200, Standard, FutabaSr, 100, TravelRescaled},
        {ServoFamily::FamilyA, 100, FutabaSr, Standard, 200, TravelRescaled},
        {ServoFamily::FamilyA, 200, Standard, SanwaSr, 81, TravelRescaled},   // 80.97
        {ServoFamily::FamilyA, 81, SanwaSr, Standard, 200, TravelRescaled},   // 200.07
        {ServoFamily::FamilyA, 255, Standard, FutabaSr, 128, TravelRescaled}, // 127.5: to the even one
        {ServoFamily::FamilyA, 253, Standard, FutabaSr, 126, TravelRescaled}, // 126.5
        {ServoFamily::FamilyA, 1, Standard, FutabaSr, 1, TravelRescaled},     // kept in the range
        {ServoFamily::FamilyA, 128, FutabaSr, Standard, 255, TravelRescaled}, // 256, limited
        {ServoFamily::FamilyA, 100, FutabaSr, SanwaSr, 81, TravelRescaled},   // 200, then 80.97
        {ServoFamily::FamilyA, 81, SanwaSr, FutabaSr, 100, TravelRescaled},   // 200.07 -> 200, then 100
        {ServoFamily::FamilyA, 150, FutabaSr, FutabaSr, 150, Unchanged},
        {ServoFamily::FamilyB, 120, Standard, FutabaUr, 120, TravelKept},
        {ServoFamily::FamilyB, 120, SanwaSr, FutabaSr, 120, TravelKept},
        {ServoFamily::FamilyD, 200, Standard, FutabaSr, 200, TravelKept},
        {ServoFamily::FamilyD, 200, FutabaSr, Standard, 200, TravelKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FamilyName(c.family)) + " " + std::string(SignalModeWords[int(c.from)]) +
                     " -> " + std::string(SignalModeWords[int(c.to)]) + " at travel " +
                     std::to_string(c.travel));
        Shown shown(c.family);
        // A reference into the model's values, so the Change and StoreSetting calls below act on
        // the same object.
        EditorValues& main = shown.model.Values().main;
        SetSignalMode(main, c.from);
        main.travelLeft = c.travel;
        // Set to 90 to see the other side. In every rescaled case (all FamilyA), the right travel
        // ends equal to the new left travel rather than keeping 90.
        main.travelRight = 90;
        // ChangeSignalMode works on a copy, so main still holds the starting mode for the settings
        // path that follows.
        EditorValues changed = main;
        EXPECT_EQ(ChangeSignalMode(changed, c.to, c.family), c.change);
        EXPECT_EQ(SignalModeOf(changed), c.to);
        EXPECT_EQ(changed.travelLeft, c.expected);
        EXPECT_EQ(changed.travelRight, c.change == TravelRescaled ? c.expected : 90) << "the other side";

        // The same through the settings: a change rescales, a value put in as it is does not.
        shown.Change("signal_mode", static_cast<int>(c.to));
        EXPECT_EQ(main.travelLeft, c.expected) << "changed as a user would";
        // Resets to the starting mode and travel, so StoreSetting's effect is measured from the
        // same state. A stored mode must leave the travel as it was.
        SetSignalMode(main, c.from);
        main.travelLeft = c.travel;
        StoreSetting(shown.Named("signal_mode"), {static_cast<int>(c.to), 0}, shown.model.Values(), c.family);
        EXPECT_EQ(SignalModeOf(main), c.to);
        EXPECT_EQ(main.travelLeft, c.travel) << "stored as it is";
    }
}

} // namespace
} // namespace servo::params

namespace servo::params {
namespace {

Names ChangedNames(const EditorModel& model) {
    Names names;
    for (const Setting* s : model.ChangedSettings())
        names.emplace_back(s->name);
    return names;
}

// Unwritten edits: the settings whose values differ from those last shown or written, the same
// rule for every front end.
TEST(EditorModel, UnwrittenEditsAreTheSettingsChangedSinceTheLastShowOrWrite) {
    // With no show yet there is no reference to compare against, so an edit does not count.
    EditorModel fresh;
    fresh.Values().main.travelLeft = 99;
    EXPECT_FALSE(fresh.HasUnwrittenEdits()) << "nothing shown yet: nothing to compare with";

    for (ServoFamily family :
         {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC, ServoFamily::FamilyD}) {
        SCOPED_TRACE(FamilyName(family));
        Shown shown(family);
        EXPECT_FALSE(shown.model.HasUnwrittenEdits());
        // FamilyC has no neutral setting, so its protection_time is edited instead.
        const char* name = family == ServoFamily::FamilyC ? "protection_time" : "neutral";
        const int read = shown.Get(name);
        shown.Change(name, read + 1);
        EXPECT_EQ(ChangedNames(shown.model), Names{name});
        // Edits are compared with the last shown values, not with their history, so returning to
        // the read value clears them.
        shown.Change(name, read); // back to the servo's value
        EXPECT_FALSE(shown.model.HasUnwrittenEdits());

        shown.Change(name, read + 1);
        // EditsWritten makes the current values the new reference, so the old read value then
        // counts as an edit.
        shown.model.EditsWritten(family);
        EXPECT_FALSE(shown.model.HasUnwrittenEdits()) << "written: the servo's values now";
        shown.Change(name, read);
        EXPECT_TRUE(shown.model.HasUnwrittenEdits());
        // Showing the same block again resets the reference and discards the pending edit.
        shown.model.Show(family, shown.block);
        EXPECT_FALSE(shown.model.HasUnwrittenEdits()) << "a show (Read, Open) discards them";
    }
    // A level time typed as its shown text is no change; a count's neighbour is.
    Shown a(ServoFamily::FamilyA);
    // Turns the count into its shown text and back to seconds, then settles it the way the editor
    // does. The result must equal the stored count's value exactly.
    const int count = a.Get("level1_time");
    a.model.Values().main.levels[0].seconds =
        std::stod(CountText({CountQuantity::TimeSeconds, TimeUnit::FamilyA}, count));
    a.model.Values().main.levels[0].seconds =
        SettleLevelValue(*LevelTimeScale(ServoFamily::FamilyA), a.model.Values().main.levels[0].seconds)
            .value;
    EXPECT_FALSE(a.model.HasUnwrittenEdits());
    // The neighbouring count's seconds differ, so only level1_time is reported as changed.
    a.model.Values().main.levels[0].seconds = SecondsFromTimeCount(count + 1, TimeUnit::FamilyA);
    EXPECT_EQ(ChangedNames(a.model), Names{"level1_time"});
}

} // namespace
} // namespace servo::params
