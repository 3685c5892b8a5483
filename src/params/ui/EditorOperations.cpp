/*
 * Binds each family that has editors to a pair of plain function pointers that forward a block to
 * the fixed-size show and apply members of ParameterEditors. ShowBlock and ApplyEditors look the
 * pair up through OperationsForBlock, which checks the family table first. A family without
 * editors, or a block shorter than the family's block size, makes either call do nothing. A longer
 * block is cut to its first Size bytes before the member sees it.
 */
#include "params/ui/EditorOperations.h"

#include "link/FamilyTable.h"

#include <array>

namespace servo::params::ui {

namespace {

// The lambdas capture nothing, so they convert to the function pointers of EditorOperations. Size
// is a template argument, so block.first<Size>() yields the fixed-extent span the member takes.
// That call needs at least Size bytes; OperationsForBlock ensures this. For example, a 40-byte
// block for a family of size 32 passes its first 32 bytes.
template <std::size_t Size, void (ParameterEditors::*Show)(std::span<const std::uint8_t, Size>),
          void (ParameterEditors::*Apply)(std::span<std::uint8_t, Size>)>
constexpr EditorOperations Pair() {
    return {[](ParameterEditors& editors, std::span<const std::uint8_t> block) {
                (editors.*Show)(block.first<Size>());
            },
            [](ParameterEditors& editors, std::span<std::uint8_t> block) {
                (editors.*Apply)(block.first<Size>());
            }};
}

constexpr EditorOperations FamilyAOperations =
    Pair<FamilyABlockSize, &ParameterEditors::ShowBlockFamilyA, &ParameterEditors::ApplyEditorsFamilyA>();
constexpr EditorOperations FamilyBOperations =
    Pair<FamilyBBlockSize, &ParameterEditors::ShowBlockFamilyB, &ParameterEditors::ApplyEditorsFamilyB>();
constexpr EditorOperations FamilyCOperations =
    Pair<FamilyCBlockSize, &ParameterEditors::ShowBlockFamilyC, &ParameterEditors::ApplyEditorsFamilyC>();
constexpr EditorOperations FamilyDOperations =
    Pair<FamilyDBlockSize, &ParameterEditors::ShowBlockFamilyD, &ParameterEditors::ApplyEditorsFamilyD>();

// Indexed by ServoFamily: FamilyNone, A, B, C, D, E.
constexpr std::array<const EditorOperations*, 6> OperationsTable = {
    {nullptr, &FamilyAOperations, &FamilyBOperations, &FamilyCOperations, &FamilyDOperations, nullptr}};

// The family's operations when the block holds at least the family's block.
const EditorOperations* OperationsForBlock(ServoFamily family, std::size_t blockSize) {
    const link::FamilyDescription& d = link::Describe(family);
    // The family table decides whether editors exist, separately from OperationsTable. The call
    // goes through only when both agree; a nullptr entry still yields nullptr.
    if (!d.hasEditors || blockSize < d.blockSize)
        return nullptr;
    return EditorOperationsFor(family);
}

} // namespace

const EditorOperations* EditorOperationsFor(ServoFamily family) {
    // The family's enum value is the index, so the table's order must match the order of
    // ServoFamily's values.
    return OperationsTable[static_cast<std::size_t>(family)];
}

void ShowBlock(ParameterEditors& editors, ServoFamily family, std::span<const std::uint8_t> block) {
    if (const EditorOperations* operations = OperationsForBlock(family, block.size()))
        operations->show(editors, block);
}

void ApplyEditors(ParameterEditors& editors, ServoFamily family, std::span<std::uint8_t> block) {
    if (const EditorOperations* operations = OperationsForBlock(family, block.size()))
        operations->apply(editors, block);
}

} // namespace servo::params::ui
