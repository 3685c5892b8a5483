// A settings file for `servo-programmer-cli write`: any text is read as the JSON of each family.
// A file is accepted or refused with a reason; an accepted one gives editor values that, written
// out again, are accepted again with the same values, and that lay the same bytes over a block.

#include "cli/SettingsDocument.h"
#include "fuzz/FuzzSupport.h"
#include "params/EditorModel.h"
#include "sim/SimServo.h"

#include <string_view>

namespace servo::fuzz {
namespace {

std::vector<std::uint8_t> Applied(ServoFamily family, const cli::EditorState& values) {
    std::vector<std::uint8_t> block = sim::SimServo(family).block;
    params::EditorModel editors;
    editors.Values() = values;
    editors.ApplyEditors(family, block);
    return block;
}

} // namespace
} // namespace servo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace servo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const ServoFamily family : {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                                     ServoFamily::FamilyD, ServoFamily::FamilyE}) {
        const cli::EditorsFromFile read = cli::EditorsFromJson(text, family);
        if (!read.editors) {
            fuzz::Require(!read.error.empty(), "a refused settings file has a reason");
            continue;
        }
        const std::string written = cli::ToJson({family, {}, cli::ReadSettings(*read.editors, family)});
        const cli::EditorsFromFile again = cli::EditorsFromJson(written, family);
        fuzz::Require(again.editors.has_value(), "settings written out are accepted again");
        fuzz::Require(cli::ToJson({family, {}, cli::ReadSettings(*again.editors, family)}) == written,
                      "settings written out read back as the same values");
        fuzz::Require(fuzz::Applied(family, *again.editors) == fuzz::Applied(family, *read.editors),
                      "settings read back store the same bytes");
    }
    return 0;
}
