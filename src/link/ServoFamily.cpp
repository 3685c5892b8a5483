#include "link/ServoFamily.h"

namespace servo {

const char* FamilyName(ServoFamily family) {
    switch (family) {
    case ServoFamily::FamilyA:
        return "FamilyA";
    case ServoFamily::FamilyB:
        return "FamilyB";
    case ServoFamily::FamilyC:
        return "FamilyC";
    case ServoFamily::FamilyD:
        return "FamilyD";
    case ServoFamily::FamilyE:
        return "FamilyE";
    case ServoFamily::FamilyNone:
        break;
    }
    return "FamilyNone";
}

} // namespace servo
