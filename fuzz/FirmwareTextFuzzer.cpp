// The decrypted firmware text: line splitting, the pre-flight check, and the whole update of a
// file holding an accepted text against the simulated boot loader. The oracle is a reader of
// the tests' own (tests/firmware/ReferenceHexReader.h), independent of the pre-flight code:
// - the pre-flight refuses a text exactly when that reader finds it not whole;
// - an accepted text, encrypted into a firmware file and chosen in the update, ends in
//   "Success Update!" with the boot loader having received exactly the text's erase records,
//   in order, and a flash equal to its data records written in order: never success with the
//   flash differing from the text's records.

#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareLines.h"
#include "firmware/FirmwareUpdate.h"
#include "firmware/ReferenceHexReader.h"
#include "fuzz/DeviceSession.h"
#include "fuzz/FuzzSupport.h"
#include "sim/SimBootLoader.h"
#include "support/LinkRig.h"

namespace {

using namespace servo;

// The session over the simulated adapter with a boot loader behind it; no servo answers, so the
// update finds no family identified. The update under test is built over the session's parts
// with an empty Read step, so that only the update's own reports reach the boot loader.
struct UpdateBench {
    testing::BasicSessionRig<fuzz::SessionView> rig;
    testing::ScriptedPlatform& platform = rig.platform;
    fuzz::SessionView& view = rig.view;
    sim::SimBootLoader bootLoader;
    cipher::TXAes& aes = rig.session.Cipher();
    firmware::FirmwareUpdate update{rig.state, rig.transport, rig.adapterLink, rig.view,
                                    aes,       rig.platform,  rig.tmr1,        {}};

    UpdateBench() {
        rig.adapter.AddPeer(&bootLoader);
        rig.PlugAdapter();
    }
};

void CheckTheUpdateOfAWholeText(std::span<const std::uint8_t> plain,
                                const testing::ReferenceFirmware& expected) {
    UpdateBench bench;
    const std::vector<std::uint8_t> file = bench.aes.EncryptBufferToFileFormat(plain, cipher::FirmwareKey());
    bench.platform.openAnswers.push_back(fuzz::ScratchFolder::Get().Write("firmware.sfw", file));
    bench.update.Update(bench.platform.OpenFileDialog(2), firmware::ApproveAll());

    const sim::SimBootLoader& boot = bench.bootLoader;
    fuzz::Require(!bench.view.log.empty() && bench.view.log.back() == "Success Update!",
                  "an accepted text is flashed with success");
    fuzz::Require(boot.strayRecords == 0, "every record reaches the boot loader under the session mask");
    fuzz::Require(boot.erases.size() == expected.erases.size(), "every erase record is sent, no other");
    for (std::size_t i = 0; i < expected.erases.size(); ++i) {
        fuzz::Require(boot.erases[i].first == expected.erases[i].first &&
                          boot.erases[i].second == expected.erases[i].second,
                      "each erase record is sent with its parameters, in order");
    }
    fuzz::Require(boot.dataRecords == static_cast<int>(expected.writes.size()),
                  "every data record is sent, no other");
    fuzz::Require(boot.flash == expected.Flash(), "the flash holds the text's data records");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> plain(data, size);
    const firmware::SplitText split = firmware::SplitFirmwareText(plain);
    for (const std::string& line : split.lines) {
        fuzz::Require(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                      "a line holds no line end and no NUL");
    }
    const auto problem = firmware::CheckFirmwareText(split.lines, split.nulBeforeMoreText);
    if (problem) {
        fuzz::Require(!problem->what.empty(), "a problem says what it is");
        fuzz::Require(problem->line >= 0 && static_cast<std::size_t>(problem->line) <= split.lines.size(),
                      "a problem names a line of the text");
    }
    const testing::ReferenceFirmware expected = testing::ReadReferenceFirmware(plain);
    fuzz::Require(problem.has_value() == !expected.whole,
                  "the pre-flight refuses exactly the texts the reference reader finds not whole");
    if (expected.whole) {
        CheckTheUpdateOfAWholeText(plain, expected);
    }
    return 0;
}
