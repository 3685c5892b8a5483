#pragma once

// The tool tips of the editors (what each sets, its unit and its range in each family, from the
// settings table params::AllSettings) and the captions of the controls that have no caption of
// their own on the form: the lost-signal list, the soft-start level list and the units of the
// overload level editors.

#include "params/ui/FamilyCPage.h"
#include "params/ui/MainParamPage.h"
#include "params/ui/TForm3.h"

#include <QString>
#include <string_view>

namespace servo::params::ui {

void SetEditorTips(MainParamPage& main, FamilyCPage& familyC, TForm3& power);

// The range of a setting of params::AllSettings in every family that stores it, such as
// "FamilyA 1 to 255, FamilyB 10 to 255"; families with the same range share it.
QString RangeText(std::string_view setting);

} // namespace servo::params::ui
