// Faults that the fault matrix and the fuzz targets found, each reproduced on its own.

#include "firmware/UpdateRig.h"

#include <cctype>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace servo::testing {
namespace {

using ::testing::ElementsAre;

// A data record whose checksum is 0x00: a reply that never comes used to read as 0x00, which
// matched, so the update went on and reported success without the record confirmed, or, when
// the report itself was lost, without the record in the servo's flash at all.
struct RecordFault {
    sim::FaultKind kind;
};

void PrintTo(const RecordFault& fault, std::ostream* os) {
    *os << sim::FaultName(fault.kind);
}

class UnansweredRecordTest : public ::testing::TestWithParam<RecordFault> {};

TEST_P(UnansweredRecordTest, FailsTheUpdateEvenWhenTheChecksumIsZero) {
    UpdateRig rig;
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    // Sum of count, address, type and data: 0x01 + 0x20 + 0x00 + 0x00 + 0xDF = 0x100.
    ASSERT_EQ(DataRecordLine(0x2000, std::vector<std::uint8_t>{0xDF}), ":01200000DF00");
    rig.ChooseFirmware(JoinLines({SampleHeader, ":01200000DF00", ":00000001FF"}));
    // Version, key exchange, then the record.
    rig.adapter.InjectFault(sim::FaultRule(GetParam().kind, link::Cmd::FirmwareRecord));

    rig.update.Update(rig.platform.OpenFileDialog(2), firmware::ApproveAll());

    EXPECT_THAT(rig.view.hidden,
                ::testing::IsSupersetOf({std::string("Error Update-02 Write error."),
                                         std::string("-->0x00 at 1 line"),
                                         std::string("Error Update,please check connect.")}));
    EXPECT_THAT(rig.view.hidden, ::testing::Not(::testing::Contains("Success Update!")));
    EXPECT_EQ(rig.adapter.ledColours.back(), 'r');
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnansweredRecordTest,
    ::testing::Values(RecordFault{sim::FaultKind::WriteFails}, RecordFault{sim::FaultKind::ReadFails},
                      RecordFault{sim::FaultKind::NoAnswer}, RecordFault{sim::FaultKind::Refused},
                      RecordFault{sim::FaultKind::ErrorFlag}),
    [](const auto& info) {
        // "write fails" -> "WriteFails"
        std::string name;
        bool wordStart = true;
        for (char c : std::string(sim::FaultName(info.param.kind))) {
            if (c == ' ') {
                wordStart = true;
                continue;
            }
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        }
        return name;
    });

} // namespace
} // namespace servo::testing
