/*
 * Renders the session's front-end calls on the console: log lines print at once, label texts are
 * cut to their values, and block calls pass to the editor model.
 */
#include "cli/ConsoleView.h"

namespace servo::cli {

namespace {

// A label's text after its prefix; nothing when the label shows the prefix alone.
std::optional<std::string> AfterPrefix(std::string_view text, std::string_view prefix) {
    // Text without the prefix is kept whole, so "SV-A100" stays "SV-A100"; "Servo Name: " alone
    // gives no name.
    if (text.substr(0, prefix.size()) == prefix)
        text.remove_prefix(prefix.size());
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

} // namespace

void ConsoleView::LogMessage(std::string_view text) {
    // Ends the bar's line first, so the log line appears below it instead of overwriting it.
    if (progress_)
        progress_->EndLine();
    messages_ << Latin1ToUtf8(text) << '\n' << std::flush;
}

// The line's text is ignored; each call only advances the count of lines walked.
void ConsoleView::AddProgressLine(std::string_view) {
    if (progress_)
        progress_->LineDone();
}

void ConsoleView::SetServoNameLabel(link::IdentityBox, std::string_view text) {
    identity_.name = AfterPrefix(text, "Servo Name: ");
}

void ConsoleView::SetManufactureLabel(link::IdentityBox, std::string_view text) {
    identity_.manufactured = AfterPrefix(text, "Manufacture: ");
}

void ConsoleView::SetFirmwareLabel(link::IdentityBox, std::string_view text) {
    identity_.firmware = AfterPrefix(text, "Firmware: ");
}

void ConsoleView::ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    editors_.ShowBlock(family, block);
}

void ConsoleView::ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) {
    editors_.ApplyEditors(family, block);
}

} // namespace servo::cli
