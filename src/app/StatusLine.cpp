#include "app/StatusLine.h"

#include <charconv>

namespace servo::app {

namespace {

// The checks run in priority order and the first that matches wins, so a stopped poll outranks
// everything else. A listed adapter reports its open error only when one was recorded.
std::string PlainStatusText(const LinkStatusFacts& facts) {
    // The servo was reset and nothing watches it: what was identified before may be gone.
    if (facts.adapterReady && facts.pollStopped)
        return "Update stopped: press Read to look for the servo again.";
    // Read recognised a family but no servo is present, so the message names the family and says
    // there is nothing to edit.
    if (facts.adapterReady && !facts.servoPresent && facts.recognisedByRead != ServoFamily::FamilyNone)
        return std::string("Servo identified by Read: ") + FamilyName(facts.recognisedByRead) +
               ", which has no parameters to edit here.";
    if (facts.adapterReady && facts.servoPresent && facts.family != ServoFamily::FamilyNone) {
        std::string text = "Servo identified: ";
        text += FamilyName(facts.family);
        if (!facts.servoName.empty())
            text += ", " + facts.servoName;
        return text + ".";
    }
    if (facts.adapterReady)
        return "Adapter ready, no servo identified: plug one in, or press Read.";
    if (facts.adapterTaken)
        return "The adapter does not answer: unplug it and plug it in again.";
    if (facts.adapterListed && !facts.openError.empty())
        return "Adapter found but it cannot be opened (" + facts.openError +
               "). On Linux install the udev rule (see README) and plug it in again.";
    return "No adapter: plug the USB programming adapter in.";
}

} // namespace

std::string StatusText(const LinkStatusFacts& facts) {
    std::string text = PlainStatusText(facts);
    if (!facts.fileName.empty())
        text += (facts.fileSaved ? " Saved " : " Opened ") + facts.fileName + ".";
    return facts.simulated ? "Demo, simulated adapter. " + text : text;
}

std::optional<int> ProgressPercent(std::string_view line) {
    // Only "0%" to "100%" are accepted, and "5%" gives 5. "101%" and "-1%" fail the range check,
    // and " 5%" and "5 %" fail because from_chars must read digits up to the '%' exactly.
    if (line.size() < 2 || line.size() > 4 || line.back() != '%')
        return std::nullopt;
    int percent = 0;
    const char* end = line.data() + line.size() - 1;
    const auto [stop, error] = std::from_chars(line.data(), end, percent);
    if (error != std::errc() || stop != end || percent < 0 || percent > 100)
        return std::nullopt;
    return percent;
}

} // namespace servo::app
