/*
 * Checks ParseAdapterOptions, which fills an AdapterOptions from a list of command-line arguments
 * and returns an empty string on success or an error message otherwise. The tests cover the
 * defaults with no arguments, each option setting its own field, and bad arguments being reported
 * with a message that names the problem.
 */
#include "sim/uhid/Options.h"

#include <gtest/gtest.h>

namespace servo::sim::uhid {
namespace {

TEST(AdapterOptionsTest, WithoutArgumentsTheAdapterWithAFamilyAServoIsPluggedIn) {
    AdapterOptions options;
    ASSERT_EQ(ParseAdapterOptions({}, options), "");
    EXPECT_EQ(options.family, ServoFamily::FamilyA);
    // With no --name the field stays empty.
    EXPECT_FALSE(options.name) << "the simulated adapter's own product string";
    EXPECT_EQ(options.vendorId, 0x0471);
    EXPECT_EQ(options.productId, 0x13AA);
    EXPECT_EQ(options.mode, 1);
    EXPECT_FALSE(options.startUnplugged);
    EXPECT_EQ(options.lateMs, 1100);
    EXPECT_EQ(options.uhidPath, "/dev/uhid");
}

// Letters are taken in either case: "d" gives FamilyD and "abCD" gives 0xABCD.
TEST(AdapterOptionsTest, EveryOptionSetsItsValue) {
    AdapterOptions options;
    ASSERT_EQ(ParseAdapterOptions(
                  {"--family", "d",         "--ids",        "1234:abCD", "--name",       "Other device",
                   "--mode",   "0",         "--control",    "/tmp/c",    "--unplugged",  "--late-ms",
                   "2500",     "--verbose", "--save-flash", "f.bin",     "--save-block", "b.bin",
                   "--uhid",   "/dev/x"},
                  options),
              "");
    EXPECT_EQ(options.family, ServoFamily::FamilyD);
    EXPECT_EQ(options.vendorId, 0x1234);
    EXPECT_EQ(options.productId, 0xABCD);
    EXPECT_EQ(options.name, "Other device");
    EXPECT_EQ(options.mode, 0);
    EXPECT_EQ(options.control, "/tmp/c");
    EXPECT_TRUE(options.startUnplugged);
    EXPECT_EQ(options.lateMs, 2500);
    EXPECT_TRUE(options.verbose);
    EXPECT_EQ(options.saveFlash, "f.bin");
    EXPECT_EQ(options.saveBlock, "b.bin");
    EXPECT_EQ(options.uhidPath, "/dev/x");

    // The same options object is parsed again, and only the family is checked. "none" leaves the
    // family empty, and uppercase "E" also works.
    ASSERT_EQ(ParseAdapterOptions({"--family", "none"}, options), "");
    EXPECT_FALSE(options.family);
    ASSERT_EQ(ParseAdapterOptions({"--family", "E"}, options), "");
    EXPECT_EQ(options.family, ServoFamily::FamilyE);
}

// --ids needs exactly four hex digits on each side of the colon, so three digits, a non-hex 'G'
// and five digits each fail. --mode must fit in a byte, so 256 and -1 fail. --late-ms rejects text
// and a value over its limit.
TEST(AdapterOptionsTest, WrongArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        const char* saying;
    };
    for (const Case& c :
         {Case{{"--family"}, "--family needs a value"}, Case{{"--family", "F"}, "unknown family 'F'"},
          Case{{"--family", "AB"}, "unknown family 'AB'"}, Case{{"--ids", "0471"}, "--ids takes VVVV:PPPP"},
          Case{{"--ids", "471:13AA"}, "--ids takes VVVV:PPPP"},
          Case{{"--ids", "0471:13AG"}, "--ids takes VVVV:PPPP"},
          Case{{"--ids", "0471:13AA0"}, "--ids takes VVVV:PPPP"},
          Case{{"--mode", "256"}, "--mode takes a byte value"},
          Case{{"--mode", "-1"}, "--mode takes a byte value"},
          Case{{"--late-ms", "soon"}, "--late-ms takes milliseconds"},
          Case{{"--late-ms", "600001"}, "--late-ms takes milliseconds"},
          Case{{"--plugged"}, "unknown option '--plugged'"}}) {
        AdapterOptions options;
        const std::string error = ParseAdapterOptions(c.arguments, options);
        // A message only has to contain the expected text. On failure, the first argument and the
        // full message are printed.
        EXPECT_NE(error.find(c.saying), std::string::npos) << c.arguments[0] << " -> " << error;
    }
}

} // namespace
} // namespace servo::sim::uhid
