/*
 * Parses the adapter's command-line arguments into AdapterOptions. Each argument is first looked
 * up in OptionsWithValues to decide whether it consumes the next argument, then matched by name.
 * Values are checked with Number and FamilyLetter. Parsing stops at the first problem and returns
 * its description, leaving in place whatever earlier arguments already set. A later repeat of an
 * option overrides an earlier one.
 */
#include "sim/uhid/Options.h"

#include <algorithm>
#include <charconv>

namespace servo::sim::uhid {

namespace {

// With `digits` non-zero the text must be exactly that long, so --ids wants four hex digits per
// half: "0483" passes, "483" and "04830" do not. No 0x prefix or sign is accepted, and a value too
// big for unsigned fails.
std::optional<unsigned> Number(const std::string& text, int base, std::size_t digits = 0) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        (digits != 0 && text.size() != digits))
        return std::nullopt;
    return value;
}

// Only a single letter A to E, in either case, names a family.
std::optional<ServoFamily> FamilyLetter(const std::string& text) {
    if (text.size() != 1)
        return std::nullopt;
    switch (text[0]) {
    case 'A':
    case 'a':
        return ServoFamily::FamilyA;
    case 'B':
    case 'b':
        return ServoFamily::FamilyB;
    case 'C':
    case 'c':
        return ServoFamily::FamilyC;
    case 'D':
    case 'd':
        return ServoFamily::FamilyD;
    case 'E':
    case 'e':
        return ServoFamily::FamilyE;
    default:
        return std::nullopt;
    }
}

// Options listed here take the following argument as their value whatever it looks like, even one
// starting with --. The flags --unplugged and --verbose are absent because they take no value.
const std::vector<std::string> OptionsWithValues = {"--family",     "--ids",        "--name",
                                                    "--mode",       "--control",    "--late-ms",
                                                    "--save-flash", "--save-block", "--uhid"};

} // namespace

std::string ParseAdapterOptions(const std::vector<std::string>& arguments, AdapterOptions& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        std::string value;
        if (std::find(OptionsWithValues.begin(), OptionsWithValues.end(), option) !=
            OptionsWithValues.end()) {
            // A value-taking option in the last position has nothing to take.
            if (i + 1 >= arguments.size())
                return option + " needs a value";
            value = arguments[++i];
        }
        if (option == "--family") {
            if (value == "none" || value == "NONE")
                options.family.reset();
            else if (std::optional<ServoFamily> family = FamilyLetter(value))
                options.family = family;
            else
                return "unknown family '" + value + "': use A, B, C, D, E or none";
        } else if (option == "--ids") {
            const std::size_t colon = value.find(':');
            // Without a colon, substr takes the whole text as the vendor and the product stays
            // empty, so "0483" alone is refused.
            std::optional<unsigned> vendor = Number(value.substr(0, colon), 16, 4);
            std::optional<unsigned> product =
                colon == std::string::npos ? std::nullopt : Number(value.substr(colon + 1), 16, 4);
            if (!vendor || !product)
                return "--ids takes VVVV:PPPP in hexadecimal, not '" + value + "'";
            options.vendorId = static_cast<std::uint16_t>(*vendor);
            options.productId = static_cast<std::uint16_t>(*product);
        } else if (option == "--name") {
            options.name = value;
        } else if (option == "--mode") {
            std::optional<unsigned> mode = Number(value, 10);
            // The mode must fit one byte, 0 to 255.
            if (!mode || *mode > 0xFF)
                return "--mode takes a byte value, not '" + value + "'";
            options.mode = static_cast<int>(*mode);
        } else if (option == "--control") {
            options.control = value;
        } else if (option == "--late-ms") {
            std::optional<unsigned> ms = Number(value, 10);
            if (!ms || *ms > 600000)
                return "--late-ms takes milliseconds up to 600000, not '" + value + "'";
            options.lateMs = static_cast<int>(*ms);
        } else if (option == "--save-flash") {
            options.saveFlash = value;
        } else if (option == "--save-block") {
            options.saveBlock = value;
        } else if (option == "--uhid") {
            options.uhidPath = value;
        } else if (option == "--unplugged") {
            options.startUnplugged = true;
        } else if (option == "--verbose") {
            options.verbose = true;
        } else {
            return "unknown option '" + option + "'";
        }
    }
    // Empty means every argument was used.
    return {};
}

} // namespace servo::sim::uhid
