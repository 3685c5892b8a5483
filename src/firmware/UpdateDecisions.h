#pragma once

// What the firmware update shows before anything is erased, and the front end's decisions on
// it. The update checks the file whole before it sends a report, asks the boot loader for its
// version, and then hands the front end the summary: the file (model code and name from its
// header, record counts, address ranges), the servo it has identified, the boot loader's
// version and model code. The front end decides whether to go ahead; where the boot loader's
// model code is not the file's, it decides a second time whether to flash anyway. A decision
// that is not supplied is a "no".

#include "firmware/FirmwareSummary.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace servo::firmware {

// The boot loader's answer to the version request: "V", three version characters, two model
// bytes.
using BootVersionReply = std::array<std::uint8_t, 6>;

// "V1.3": the version characters of the reply.
std::string BootVersionText(const BootVersionReply& reply);
// "0A1B": the reply's two model bytes, in the header's form.
std::string BootModelCode(const BootVersionReply& reply);

struct UpdateSummary {
    std::string path;            // the file, as the front end named it
    const FirmwareSummary& file; // checked: no problem
    std::string servoName;       // empty: no servo identified
    std::string servoFirmware;   // the identified servo's firmware version; empty: none known
    std::string bootVersion;     // "V1.3"
    std::string bootModel;       // "0A1B"

    // The file's model code ("(none)" when its header has none).
    std::string FileModel() const;
    // Whether the file is not for the boot loader's model (a header without a model code is not).
    bool ModelMismatch() const;
};

// The summary as lines: the file's, the servo's and the boot loader's.
std::string UpdateSummaryText(const UpdateSummary& summary);
// The mismatch in one sentence, with both model codes.
std::string ModelMismatchText(const UpdateSummary& summary);

struct UpdateDecisions {
    // Go ahead after this summary (erase and flash)?
    std::function<bool(const UpdateSummary&)> goAhead;
    // Flash anyway, although the file's model code is not the boot loader's?
    std::function<bool(const UpdateSummary&)> flashDespiteMismatch;
};

// Decisions that say yes to both questions: for a caller whose user has confirmed beforehand
// (the command line's --yes with --force) and for tests of what comes after the questions.
UpdateDecisions ApproveAll();

} // namespace servo::firmware
