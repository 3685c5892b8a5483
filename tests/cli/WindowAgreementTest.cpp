// The command line and the window agree: a parameter file that `read -o` saved shows in the
// window's editors the values `read --json` printed, and the window's Open and Save keep it as
// it is; the JSON of one servo written onto a fresh servo leaves the bytes the window's Write of
// the same values leaves. Servos hold random blocks, so every value of every field comes by.

#include "cli/CliFiles.h"
#include "cli/CliRig.h"
#include "cli/SettingsDocument.h"
#include "params/EditorModel.h"
#include "params/SignalMode.h"
#include "support/AppRig.h"

#include <gtest/gtest.h>
#include <random>

namespace servo::testing {
namespace {

constexpr ServoFamily EditorFamilies[] = {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                                          ServoFamily::FamilyD};
constexpr int BlocksPerFamily = 16;

std::string Letter(ServoFamily family) {
    return std::string(cli::FamilyLetter(family));
}

std::vector<std::uint8_t> RandomBlock(std::size_t size, std::mt19937& random) {
    std::vector<std::uint8_t> block(size);
    for (std::uint8_t& b : block)
        b = static_cast<std::uint8_t>(random());
    return block;
}

// A random block of the family in which the fields with special values take them often: the
// FamilyB signal-mode codes, soft-start levels around 10 and 11.
std::vector<std::uint8_t> ServoBlock(ServoFamily family, std::mt19937& random) {
    std::vector<std::uint8_t> block = RandomBlock(sim::SimServo(family).block.size(), random);
    const std::uint8_t codes[] = {0xDC, 0x8F, 0x10};
    switch (family) {
    case ServoFamily::FamilyA:
        block[7] = static_cast<std::uint8_t>(random() % 13);
        break;
    case ServoFamily::FamilyB:
        block[10] = static_cast<std::uint8_t>(random() % 13);
        block[18] = codes[random() % 3];
        break;
    case ServoFamily::FamilyD:
        block[10] = static_cast<std::uint8_t>(random() % 13);
        break;
    default:
        break;
    }
    return block;
}

// The window with a servo of the family identified by the poll.
struct Window {
    explicit Window(ServoFamily family, const std::vector<std::uint8_t>& block) : family(family) {
        servo = &rig.PlugServo(family);
        servo->block = block;
        rig.PlugAdapter();
        for (int tick = 0; tick < 4 && rig.form.Session().Link().CurrentFamily != family; ++tick)
            rig.Tick();
    }
    std::vector<std::uint8_t> Apply(std::vector<std::uint8_t> block) {
        rig.form.ApplyEditors(family, block);
        return block;
    }
    ServoFamily family;
    AppRig rig;
    sim::SimServo* servo = nullptr;
};

std::vector<std::uint8_t> Apply(ServoFamily family, const cli::EditorState& values,
                                std::vector<std::uint8_t> block) {
    params::EditorModel editors;
    editors.Values() = values;
    editors.ApplyEditors(family, block);
    return block;
}

TEST(CliAndWindow, AFileSavedByReadShowsTheSameValuesInTheWindow) {
    std::mt19937 random(0x5170);
    TempDir dir;
    for (const ServoFamily family : EditorFamilies) {
        for (int round = 0; round < BlocksPerFamily; ++round) {
            SCOPED_TRACE(std::string(FamilyName(family)) + " round " + std::to_string(round));
            CliRig cli(Letter(family));
            cli.Servo().block = ServoBlock(family, random);
            const std::string svo = dir.File("x.svo");
            const CliResult json = cli.Run({"read", "--json"});
            ASSERT_EQ(json.status, cli::ExitDone) << json.err;
            ASSERT_EQ(cli.Run({"read", "-o", svo}).status, cli::ExitDone);
            const cli::EditorsFromFile printed = cli::EditorsFromJson(json.out, family);
            ASSERT_TRUE(printed.editors) << printed.error;

            Window window(family, sim::SimServo(family).block);
            ASSERT_EQ(window.rig.form.Session().Link().CurrentFamily, family);
            window.rig.platform.openAnswers.push_back(svo);
            // The random block's name is not the window's servo's: the user says yes to it.
            window.rig.platform.confirmAnswers.push_back(true);
            window.rig.form.Buttons().Open();
            ASSERT_TRUE(window.rig.VisibleLog().filter("Incorrect").isEmpty());
            // The editors hold the printed values: laid over any block they store the same bytes.
            for (int probe = 0; probe < 4; ++probe) {
                const auto block = RandomBlock(cli.Servo().block.size(), random);
                ASSERT_EQ(window.Apply(block), Apply(family, *printed.editors, block)) << "probe " << probe;
            }
            // And the window's Save of what it opened is the file itself.
            const std::string saved = dir.File("y.svo");
            window.rig.platform.saveAnswers.push_back(saved);
            window.rig.form.Buttons().Save();
            EXPECT_EQ(ReadBytes(saved), ReadBytes(svo));
        }
    }
}

TEST(CliAndWindow, JsonWrittenOntoAFreshServoLeavesWhatTheWindowsWriteLeaves) {
    std::mt19937 random(0x3A11);
    TempDir dir;
    for (const ServoFamily family : EditorFamilies) {
        for (int round = 0; round < BlocksPerFamily; ++round) {
            SCOPED_TRACE(std::string(FamilyName(family)) + " round " + std::to_string(round));
            const std::vector<std::uint8_t> source = ServoBlock(family, random);

            // The command line: read one servo, write its JSON onto a fresh one.
            CliRig reader(Letter(family));
            reader.Servo().block = source;
            const CliResult json = reader.Run({"read", "--json"});
            ASSERT_EQ(json.status, cli::ExitDone) << json.err;
            const std::string file = WriteText(dir, "settings.json", json.out);
            CliRig writer(Letter(family));
            const CliResult written = writer.Run({"--yes", "write", file});
            ASSERT_EQ(written.status, cli::ExitDone) << written.err;

            // The window: show the same servo, then Write its values onto a fresh one.
            Window window(family, source);
            window.rig.form.Session().Read();
            window.rig.RestartPoll();
            sim::SimServo& fresh = window.rig.PlugServo(family);
            window.rig.form.Buttons().Write();
            ASSERT_EQ(window.rig.VisibleLog().last(), "Success write parameter!");

            EXPECT_EQ(writer.Servo().block, fresh.block);
            // Bytes that no editor owns are the fresh servo's own.
            EXPECT_NE(writer.Servo().block, source);
        }
    }
}

// The box of the window that chooses a signal mode; none for standard.
QCheckBox* ModeBox(app::TForm1& form, params::SignalMode mode) {
    params::ui::MainParamPage& page = *form.cxtbsht1;
    switch (mode) {
    case params::SignalMode::FutabaSr:
        return page.vgckNB;
    case params::SignalMode::SanwaSr:
        return page.vgckSSR;
    case params::SignalMode::FutabaUr:
        return page.vgckUR;
    case params::SignalMode::Standard:
        break;
    }
    return nullptr;
}

TEST(CliAndWindow, SetSignalModeStoresWhatTheWindowsBoxesStore) {
    std::mt19937 random(0x51C0);
    for (const ServoFamily family : {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyD}) {
        const int modes = params::FamilyEditorsFor(family)->signalModes;
        for (int round = 0; round < BlocksPerFamily; ++round) {
            const std::vector<std::uint8_t> source = ServoBlock(family, random);
            params::EditorModel shown;
            shown.Show(family, source);
            const params::SignalMode from = params::SignalModeOf(shown.Values().main);
            for (int to = 0; to < modes; ++to) {
                const auto mode = static_cast<params::SignalMode>(to);
                if (mode == from)
                    continue;
                const std::string word(params::SignalModeWords[static_cast<std::size_t>(to)]);
                SCOPED_TRACE(std::string(FamilyName(family)) + " round " + std::to_string(round) + ": " +
                             std::string(params::SignalModeWords[static_cast<std::size_t>(from)]) + " -> " +
                             word);
                CliRig cli(Letter(family));
                cli.Servo().block = source;
                const CliResult set = cli.Run({"--yes", "set", "signal_mode=" + word});
                ASSERT_EQ(set.status, cli::ExitDone) << set.err;

                // The window: the old mode's box cleared, the new one's checked, then Write.
                Window window(family, source);
                window.rig.form.Session().Read();
                window.rig.RestartPoll();
                if (QCheckBox* box = ModeBox(window.rig.form, from))
                    box->click();
                if (QCheckBox* box = ModeBox(window.rig.form, mode))
                    box->click();
                window.rig.form.Buttons().Write();
                ASSERT_EQ(window.rig.VisibleLog().last(), "Success write parameter!");
                EXPECT_EQ(cli.Servo().block, window.servo->block);
            }
        }
    }
}

} // namespace
} // namespace servo::testing
