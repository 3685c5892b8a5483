#pragma once

// The show and apply operations of each family, as the window hands blocks to the editors.
// The family table (link::FamilyTable) says which families have them and their block sizes.

#include "link/ServoFamily.h"
#include "params/ui/ParameterEditors.h"

#include <cstdint>
#include <span>

namespace servo::params::ui {

struct EditorOperations {
    // Put a block of the family's size into the editors (ShowBlockFamilyA, ...).
    void (*show)(ParameterEditors& editors, std::span<const std::uint8_t> block);
    // Lay the editor values over a block image of the family's size (ApplyEditorsFamilyA, ...).
    void (*apply)(ParameterEditors& editors, std::span<std::uint8_t> block);
};

// The family's pair; nothing for a family without editors (FamilyE, FamilyNone).
const EditorOperations* EditorOperationsFor(ServoFamily family);

// Hand a block to the family's show or apply operation. Nothing happens for a family without
// editors or a block shorter than the family's.
void ShowBlock(ParameterEditors& editors, ServoFamily family, std::span<const std::uint8_t> block);
void ApplyEditors(ParameterEditors& editors, ServoFamily family, std::span<std::uint8_t> block);

} // namespace servo::params::ui
