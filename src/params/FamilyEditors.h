#pragma once

// What the editors are in each family, keyed by family beside the family table
// (link::FamilyTable, which says which families have editors and their block sizes) and the
// view settings (params::ViewSettingsFor: ranges and view states): the show and apply of the
// family's block codec and the traits no view setting holds.
// Code that varies by family reads the family's entry instead of switching on the family.
//
// Show (block -> values) and apply (values -> block) are those of the window's editors without a
// window: each value is limited to the family's editor ranges as the window's controls limit it,
// so a block shown and applied again gives the bytes the window's editors give. One difference,
// decided here for every front end without the window's widgets: a FamilyA block with
// protection off leaves the window's level editors as they were, while these values take the
// levels the block holds, so that switching protection on stores the servo's own levels.

#include "link/ServoFamily.h"
#include "params/EditorValues.h"

#include <cstdint>
#include <span>

namespace servo::params {

// Which editors a family's values live in.
enum class EditorPage {
    None,    // no editors (FamilyE, FamilyNone)
    Main,    // the main page and the power settings dialog: EditorState::main
    FamilyC, // the FamilyC page: EditorState::familyC
};

struct FamilyEditors {
    // The block's values into the editor values (the page's values only; the other page's keep
    // theirs). The block has at least the family's size.
    void (*show)(std::span<const std::uint8_t> block, EditorState& values);
    // The editor values, limited to the family's ranges, over a block of at least the family's
    // size; bytes the editors do not own keep their values.
    void (*apply)(const EditorState& values, std::span<std::uint8_t> block);
    int signalModes;              // the first n of SignalMode (0: no signal-mode editors)
    bool twoTravels;              // left and right travel of their own (FamilyB); else one travel
    bool travelFollowsSignalMode; // choosing a low-pulse mode rescales the travel (SignalMode.h)
};

// The family's entry; nothing for a family without editors (FamilyE, FamilyNone).
const FamilyEditors* FamilyEditorsFor(ServoFamily family);
// The page the family table selects for the family, or None without editors.
EditorPage EditorPageOf(ServoFamily family);

// What a show or an apply did.
enum class BlockOutcome {
    Done,
    NoEditors,    // the family has none: nothing changed
    BlockTooShort // shorter than the family's block: nothing changed
};

BlockOutcome ShowValues(ServoFamily family, std::span<const std::uint8_t> block, EditorState& values);
BlockOutcome ApplyValues(ServoFamily family, const EditorState& values, std::span<std::uint8_t> block);

} // namespace servo::params
