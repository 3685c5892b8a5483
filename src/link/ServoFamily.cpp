/*
 * Gives each family's display name from its family table description.
 */
#include "link/ServoFamily.h"

#include "link/FamilyTable.h"

namespace servo {

const char* FamilyName(ServoFamily family) {
    return link::Describe(family).name;
}

} // namespace servo
