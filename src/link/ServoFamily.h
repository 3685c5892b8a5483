#pragma once

namespace servo {

// The servo families the tool knows. The poll recognises A to D by the type code of its
// status query; Read also recognises FamilyE.
enum class ServoFamily { FamilyNone, FamilyA, FamilyB, FamilyC, FamilyD, FamilyE };

const char* FamilyName(ServoFamily family);

} // namespace servo
