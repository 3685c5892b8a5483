/*
 * Turns one line of the control FIFO into a ControlCommand or an error text. ParseControlLine
 * splits the line into words and dispatches on the first one. Fault, short-reply and small-report
 * lines go to helpers that share ParseTarget for their trailing [CODE|any] [NTH] [COUNT] words.
 * Numbers pass through Number, which accepts only whole, non-negative values. The first bad word
 * ends parsing with a message naming it. FaultWords maps fault kinds to their line words in both
 * directions.
 */
#include "sim/uhid/ControlCommand.h"

#include <array>
#include <charconv>
#include <utility>
#include <variant>
#include <vector>

namespace servo::sim::uhid {

namespace {

// Both ParseFault and FaultKindWord search this table, so a kind added here is at once accepted on
// a line and printed by name.
constexpr std::array<std::pair<FaultKind, const char*>, 7> FaultWords = {{
    {FaultKind::WriteFails, "write-fails"},
    {FaultKind::ReadFails, "read-fails"},
    {FaultKind::NoAnswer, "no-answer"},
    {FaultKind::Refused, "refused"},
    {FaultKind::ErrorFlag, "error-flag"},
    {FaultKind::UnplugBeforeReply, "unplug-before-reply"},
    {FaultKind::LateReply, "late-reply"},
}};

// Spaces, tabs and carriage returns all separate words, so a line ending in CRLF still parses.
// Runs of separators yield no empty words, and a line of only separators yields none at all.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// In base 16 an optional 0x or 0X prefix is dropped first, so "0x8A" and "8A" both give 138.
// Trailing junk ("8Ag"), an empty word, a value too large for int and any negative value all give
// nullopt.
std::optional<int> Number(std::string_view word, int base) {
    if (base == 16 && (word.starts_with("0x") || word.starts_with("0X")))
        word.remove_prefix(2);
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (error != std::errc() || end != word.data() + word.size() || word.empty() || value < 0)
        return std::nullopt;
    return value;
}

ParsedControlLine Error(std::string text) {
    return {std::nullopt, std::move(text)};
}

ParsedControlLine Command(ControlCommand command) {
    return {std::move(command), {}};
}

// Which exchanges a rule hits: [CODE|any] [NTH] [COUNT], from words[first] on.
struct Target {
    std::optional<std::uint8_t> code;
    int nth = 0;
    int count = 1;
};

// The words are positional: NTH can only follow a CODE or "any", and COUNT only follows NTH.
// Missing words keep nth 0 and count 1, so "fault no-answer 8A" hits only the first exchange with
// code 8A. A code must fit one byte, so "1FF" is refused.
std::variant<Target, std::string> ParseTarget(const std::vector<std::string_view>& words, std::size_t first) {
    Target target;
    if (words.size() > first && words[first] != "any") {
        std::optional<int> value = Number(words[first], 16);
        if (!value || *value > 0xFF)
            return "command code '" + std::string(words[first]) + "' is not a hexadecimal byte";
        target.code = static_cast<std::uint8_t>(*value);
    }
    if (words.size() > first + 1) {
        std::optional<int> value = Number(words[first + 1], 10);
        if (!value)
            return "NTH '" + std::string(words[first + 1]) + "' is not a number";
        target.nth = *value;
    }
    if (words.size() > first + 2) {
        std::optional<int> value = Number(words[first + 2], 10);
        if (!value)
            return "COUNT '" + std::string(words[first + 2]) + "' is not a number";
        target.count = *value;
    }
    return target;
}

ParsedControlLine ParseFault(const std::vector<std::string_view>& words) {
    // Two to five words are allowed: the verb, KIND and up to three target words.
    if (words.size() < 2 || words.size() > 5)
        return Error("usage: fault KIND [CODE|any] [NTH] [COUNT]");
    std::optional<FaultKind> kind;
    for (const auto& [k, word] : FaultWords) {
        if (words[1] == word)
            kind = k;
    }
    if (!kind)
        return Error("unknown fault kind '" + std::string(words[1]) + "'");
    auto target = ParseTarget(words, 2);
    if (const std::string* error = std::get_if<std::string>(&target))
        return Error(*error);
    const Target& t = std::get<Target>(target);
    ControlCommand command;
    command.kind = ControlCommand::Kind::Fault;
    command.fault = FaultRule(*kind, t.code, t.nth, t.count);
    return Command(std::move(command));
}

ParsedControlLine ParseShortReply(const std::vector<std::string_view>& words) {
    if (words.size() < 2 || words.size() > 5)
        return Error("usage: short-reply LENGTH [CODE|any] [NTH] [COUNT]");
    std::optional<int> length = Number(words[1], 10);
    // Zero is refused because a length of 0 marks the small report
    // (ShortReplyRule::AsSmallReport), which only small-report may ask for.
    if (!length || *length < 1 || *length >= static_cast<int>(link::ReportSize))
        return Error("LENGTH '" + std::string(words[1]) + "' is not 1 to " +
                     std::to_string(link::ReportSize - 1));
    auto target = ParseTarget(words, 2);
    if (const std::string* error = std::get_if<std::string>(&target))
        return Error(*error);
    const Target& t = std::get<Target>(target);
    ControlCommand command;
    command.kind = ControlCommand::Kind::ShortReply;
    command.shortReply = ShortReplyRule{*length, t.code, t.nth, t.count};
    return Command(std::move(command));
}

ParsedControlLine ParseSmallReport(const std::vector<std::string_view>& words) {
    // Every word after the verb is optional, so a bare "small-report" hits the first exchange of
    // any code.
    if (words.size() > 4)
        return Error("usage: small-report [CODE|any] [NTH] [COUNT]");
    auto target = ParseTarget(words, 1);
    if (const std::string* error = std::get_if<std::string>(&target))
        return Error(*error);
    const Target& t = std::get<Target>(target);
    ControlCommand command;
    command.kind = ControlCommand::Kind::ShortReply;
    // Length 0 is what makes the rule send the small report instead of a cut-down one.
    command.shortReply = ShortReplyRule{0, t.code, t.nth, t.count};
    return Command(std::move(command));
}

} // namespace

const char* FaultKindWord(FaultKind kind) {
    for (const auto& [k, word] : FaultWords) {
        if (k == kind)
            return word;
    }
    // This is reached only for a kind that is missing from FaultWords.
    return "?";
}

ParsedControlLine ParseControlLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    // A blank line comes back with neither a command nor an error, which the header defines as
    // neither.
    if (words.empty())
        return {};
    const std::string_view verb = words[0];
    ControlCommand command;
    // Shared by the verbs that take no arguments: it sets the kind on the captured command only
    // after checking that nothing follows the verb.
    auto alone = [&](ControlCommand::Kind kind) {
        if (words.size() != 1)
            return Error("'" + std::string(verb) + "' takes no arguments");
        command.kind = kind;
        return Command(command);
    };
    // Verbs are matched case-sensitively, and anything not listed below falls through to the
    // unknown-command error.
    if (verb == "plug")
        return alone(ControlCommand::Kind::Plug);
    if (verb == "unplug")
        return alone(ControlCommand::Kind::Unplug);
    if (verb == "clear-faults")
        return alone(ControlCommand::Kind::ClearFaults);
    if (verb == "quit")
        return alone(ControlCommand::Kind::Quit);
    if (verb == "fault")
        return ParseFault(words);
    if (verb == "short-reply")
        return ParseShortReply(words);
    if (verb == "small-report")
        return ParseSmallReport(words);
    if (verb == "servo") {
        if (words.size() != 2 || (words[1] != "in" && words[1] != "out"))
            return Error("usage: servo in|out");
        command.kind = words[1] == "in" ? ControlCommand::Kind::ServoIn : ControlCommand::Kind::ServoOut;
        return Command(command);
    }
    if (verb == "late-ms") {
        // Only non-negative whole numbers pass, and there is no upper bound here, unlike the
        // 600000 limit on --late-ms.
        std::optional<int> value = words.size() == 2 ? Number(words[1], 10) : std::nullopt;
        if (!value)
            return Error("usage: late-ms MILLISECONDS");
        command.kind = ControlCommand::Kind::LateMs;
        command.milliseconds = *value;
        return Command(command);
    }
    // The file name is a single word, so a path that contains a space or tab cannot be given.
    if (verb == "save-flash" || verb == "save-block") {
        if (words.size() != 2)
            return Error("usage: " + std::string(verb) + " FILE");
        command.kind =
            verb == "save-flash" ? ControlCommand::Kind::SaveFlash : ControlCommand::Kind::SaveBlock;
        command.path = std::string(words[1]);
        return Command(command);
    }
    return Error("unknown command '" + std::string(verb) + "'");
}

} // namespace servo::sim::uhid
