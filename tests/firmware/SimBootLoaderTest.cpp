/*
 * Drives the simulated boot loader's Handle by hand with raw reports. A key exchange first agrees
 * a mask, and every firmware record after it goes XOR-ed with that mask. The loader answers each
 * record in byte 5 of the reply; records under a wrong mask, before any exchange, or after a reset
 * only count as stray.
 */
#include "sim/SimBootLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <span>

namespace servo::sim {
namespace {

using link::Report;
using ::testing::ElementsAre;

// Builds a request with the report id, the command code, the payload length in byte 2 and the
// payload from byte 3; every other byte stays zero.
Report Command(std::uint8_t code, std::initializer_list<std::uint8_t> payload) {
    Report r{};
    r[0] = link::ReportId;
    r[1] = code;
    r[2] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), r.begin() + 3);
    return r;
}

// The blank reply handed to Handle, which fills it in; byte 1 starts at 1.
Report FreshReply() {
    Report r{};
    r[0] = link::ReportId;
    r[1] = 1;
    return r;
}

// The boot loader's own session, driven by hand: the mask is what the host derives from the
// challenge and the answer.
class SimBootLoaderTest : public ::testing::Test {
protected:
    SimBootLoader::Record AgreeMask() {
        SimBootLoader::Record challenge{};
        for (std::size_t i = 0; i < challenge.size(); ++i) {
            challenge[i] = static_cast<std::uint8_t>(17 * i + 5);
        }
        Report request = Command(link::Cmd::KeyExchange, {});
        // The 22-byte challenge is copied in by hand, so the length is set after Command built an
        // empty payload.
        request[2] = 22;
        std::copy(challenge.begin(), challenge.end(), request.begin() + 3);
        Report reply = FreshReply();
        EXPECT_TRUE(boot.Handle(request, reply));
        SimBootLoader::Record mask{};
        for (std::size_t i = 0; i < mask.size(); ++i) {
            // The loader's answer starts at byte 5, so each mask byte is the challenge byte XOR
            // the answer byte; for example, byte 0 is 5 XOR reply[5].
            mask[i] = static_cast<std::uint8_t>(challenge[i] ^ reply[5 + i]);
        }
        return mask;
    }

    // Sends one record, masked, and returns the answer byte.
    std::uint8_t Send(const SimBootLoader::Record& mask, std::initializer_list<std::uint8_t> plain) {
        SimBootLoader::Record record{};
        // Bytes past the given ones are 0xFF before masking, so short records are padded the same
        // way every time.
        record.fill(0xFF);
        std::copy(plain.begin(), plain.end(), record.begin());
        Report request = Command(link::Cmd::FirmwareRecord, {});
        request[2] = 22;
        for (std::size_t i = 0; i < record.size(); ++i) {
            request[3 + i] = static_cast<std::uint8_t>(record[i] ^ mask[i]);
        }
        Report reply = FreshReply();
        EXPECT_TRUE(boot.Handle(request, reply));
        return reply[5];
    }

    SimBootLoader boot;
};

TEST_F(SimBootLoaderTest, AnswersADataRecordWithItsIntelHexChecksumAndWritesTheFlash) {
    const auto mask = AgreeMask();
    // :10 0100 00 214601360121470136007EFE09D21901 40
    EXPECT_EQ(Send(mask, {':',  0x10, 0x01, 0x00, 0x00, 0x21, 0x46, 0x01, 0x36, 0x01, 0x21,
                          0x47, 0x01, 0x36, 0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01}),
              0x40);
    // The 16 data bytes land at 0x0100 to 0x010F, so 0x00FF just below stays erased, and 0x0110
    // just past is checked next.
    EXPECT_THAT(std::span(boot.flash).subspan(0x00FF, 3), ElementsAre(0xFF, 0x21, 0x46));
    EXPECT_EQ(boot.flash[0x0110], 0xFF);
    // 0x0A marks an erase record; its two bytes are kept as given, and the loader answers 0x55.
    EXPECT_EQ(Send(mask, {0x0A, 0x20, 0x04}), 0x55);
    ASSERT_EQ(boot.erases.size(), 1u);
    EXPECT_EQ(boot.erases[0].first, 0x20);
    EXPECT_EQ(boot.erases[0].second, 0x04);
}

TEST_F(SimBootLoaderTest, ARecordUnderAnotherMaskIsNotTakenForWhatWasMeant) {
    auto mask = AgreeMask();
    mask[0] ^= 0x01; // the erase marker 0x0A arrives as 0x0B
    EXPECT_EQ(Send(mask, {0x0A, 0x20, 0x04}), 0x00);
    EXPECT_TRUE(boot.erases.empty());
    EXPECT_EQ(boot.strayRecords, 1);
}

TEST_F(SimBootLoaderTest, RecordsBeforeAKeyExchangeOrAfterAResetAreStray) {
    EXPECT_EQ(Send({}, {0x0A, 0x20, 0x04}), 0x00);
    const auto mask = AgreeMask();
    Report reset = Command(link::Cmd::Reset, {0xA5, 0x5A, 0x96});
    Report reply = FreshReply();
    EXPECT_FALSE(boot.Handle(reset, reply)) << "the adapter acknowledges resets";
    EXPECT_EQ(boot.resets, 1);
    // The reset ends the session, so the mask agreed before it no longer counts, and this is the
    // second stray record.
    EXPECT_EQ(Send(mask, {0x0A, 0x20, 0x04}), 0x00);
    EXPECT_EQ(boot.strayRecords, 2);
}

TEST_F(SimBootLoaderTest, TheVersionNeedsTheBootEntryPattern) {
    Report reply = FreshReply();
    boot.Handle(Command(link::Cmd::BootVersion, {0x5A, 0xA5, 0x3C, 0xC3}), reply);
    EXPECT_THAT(std::span(reply).subspan(5, 6), ElementsAre('V', '1', '.', '3', 0x0A, 0x1B));
    Report wrong = FreshReply();
    boot.Handle(Command(link::Cmd::BootVersion, {0x5A, 0xA5, 0x3C, 0x00}), wrong);
    EXPECT_EQ(wrong[2], 1) << "error flag";
}

} // namespace
} // namespace servo::sim
