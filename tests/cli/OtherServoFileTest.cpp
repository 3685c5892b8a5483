// write FILE.svo with a parameter file of another servo: refused with both names unless --force
// is given; --yes answers the question to write, not this one.

#include "cli/CliFiles.h"
#include "cli/CliRig.h"

#include <gtest/gtest.h>
#include <ostream>

namespace servo::testing {
namespace {

// One run of write: the servo family on the adapter, the family whose servo saved the file, and
// what must follow from the options given before "write".
struct WriteCase {
    const char* servo;                // --sim
    const char* file;                 // the family whose servo saved the file (read -o)
    std::vector<std::string> options; // before "write"
    int status;
    // Checked twice: the success message on standard error and at least one write recorded by the
    // servo must both match this.
    bool written;
    bool namesBoth; // the refusal names the file's servo and the servo on the adapter
};

// googletest calls this to describe a failing parameter, printing for example "FamilyC file into
// FamilyA with --yes --force".
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << "Family" << c.file << " file into Family" << c.servo << " with";
    for (const std::string& o : c.options)
        *os << " " << o;
}

class CliOtherServoFileTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CliOtherServoFileTest, WritesAnotherServosFileOnlyWithForce) {
    const WriteCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("in.svo");
    // A rig of the file's family saves the file, so the file carries that servo's identity; the
    // write below means nothing if this save failed.
    ASSERT_EQ(CliRig(c.file).Run({"read", "-o", path}).status, 0);

    CliRig rig(c.servo);
    // Cleared so that only writes made by the run below are counted: an empty list then means
    // nothing reached the servo.
    rig.Servo().writes.clear();
    std::vector<std::string> args = c.options;
    // The options stay in front of the command, for example {"--yes", "--force", "write", path}.
    args.insert(args.end(), {"write", path});
    const CliResult result = rig.Run(args);

    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(Contains(result.err, "Success write parameter!"), c.written) << result.err;
    EXPECT_EQ(!rig.Servo().writes.empty(), c.written) << "what reached the servo";
    // namesBoth is set only for the A and C pairs, whose servos report the two names checked here,
    // and the refusal must also point to --force.
    if (c.namesBoth) {
        EXPECT_TRUE(Contains(result.err, "SV-C300")) << result.err;
        EXPECT_TRUE(Contains(result.err, "SV-A100")) << result.err;
        EXPECT_TRUE(Contains(result.err, "--force")) << result.err;
    }
}

// Mismatched A and C files are refused with status 1 unless --force is given, in either order; a
// file of the same family needs only --yes; A and B pairs are refused with status 1 even with
// --force and without naming both servos.
INSTANTIATE_TEST_SUITE_P(Cases, CliOtherServoFileTest,
                         ::testing::Values(WriteCase{"A", "C", {"--yes"}, 1, false, true},
                                           WriteCase{"A", "C", {"--yes", "--force"}, 0, true, false},
                                           WriteCase{"C", "A", {"--yes"}, 1, false, true},
                                           WriteCase{"C", "A", {"--force", "--yes"}, 0, true, false},
                                           WriteCase{"A", "A", {"--yes"}, 0, true, false},
                                           WriteCase{"C", "C", {"--yes"}, 0, true, false},
                                           WriteCase{"A", "B", {"--yes", "--force"}, 1, false, false},
                                           WriteCase{"B", "A", {"--yes", "--force"}, 1, false, false}),
                         [](const auto& info) {
                             // Builds names such as FamilyCFileIntoFamilyA_Yes_Force; any option
                             // that is not --yes becomes _Force, and the option order keeps the
                             // two C/A cases distinct, as googletest needs unique names.
                             std::string name = std::string("Family") + info.param.file + "FileIntoFamily" +
                                                info.param.servo;
                             for (const std::string& o : info.param.options)
                                 name += o == "--yes" ? "_Yes" : "_Force";
                             return name;
                         });

TEST(CliOtherServoFile, ForceIsAnOptionOfWriteOnly) {
    CliRig rig("A");
    // --force belongs to write only, so giving it with read is a usage error with status 2.
    EXPECT_EQ(rig.Run({"--force", "read"}).status, 2);
}

} // namespace
} // namespace servo::testing
