/*
 * Formats what the front end is shown before anything is erased: the boot loader's version and
 * model code from its reply, the file's model code and the full summary text, and compares the
 * model codes to decide whether the mismatch question is asked. ApproveAll supplies decisions that
 * answer yes to both questions.
 */
#include "firmware/UpdateDecisions.h"

#include <cstdio>

namespace servo::firmware {

namespace {

constexpr std::size_t FirstVersionChar = 1, LastVersionChar = 3, ModelHigh = 4, ModelLow = 5;

} // namespace

std::string BootVersionText(const BootVersionReply& reply) {
    std::string text = "V";
    // Reply byte 0 is not copied; the "V" is written fixed and bytes 1 to 3 follow.
    for (std::size_t i = FirstVersionChar; i <= LastVersionChar; ++i)
        text += static_cast<char>(reply[i]);
    return text;
}

std::string BootModelCode(const BootVersionReply& reply) {
    char text[8];
    // Precision 2 pads each byte to two uppercase digits, so 0x0A and 0x1B give "0A1B", the same
    // form as the file's model code, and the codes compare as strings; 8 characters hold the four
    // digits and the NUL.
    std::snprintf(text, sizeof text, "%.2X%.2X", static_cast<unsigned>(reply[ModelHigh]),
                  static_cast<unsigned>(reply[ModelLow]));
    return text;
}

std::string UpdateSummary::FileModel() const {
    return file.modelCode ? *file.modelCode : std::string("(none)");
}

bool UpdateSummary::ModelMismatch() const {
    // A file with no model code counts as a mismatch, so the second question is asked.
    return !file.modelCode || *file.modelCode != bootModel;
}

std::string UpdateSummaryText(const UpdateSummary& s) {
    std::string out = "file: " + s.path + "\n";
    out += SummaryText(s.file);
    // An empty servo name is shown as "(not identified)", and a firmware part is added only when
    // one is known.
    out += "servo: " + (s.servoName.empty() ? std::string("(not identified)") : s.servoName);
    if (!s.servoFirmware.empty())
        out += ", firmware " + s.servoFirmware;
    out += "\n";
    out += "boot loader: " + s.bootVersion + ", model code " + s.bootModel + "\n";
    return out;
}

std::string ModelMismatchText(const UpdateSummary& s) {
    return "The file is for model " + s.FileModel() + ", but the boot loader is model " + s.bootModel + ".";
}

UpdateDecisions ApproveAll() {
    auto yes = [](const UpdateSummary&) { return true; };
    return {yes, yes};
}

} // namespace servo::firmware
