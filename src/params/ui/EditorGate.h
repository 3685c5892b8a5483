#pragma once

// Which editors take input. None until a show operation has put a block of a family with editors
// into them (a Read, the poll's identification, an Open, a service keyword that chooses a
// family); then those of the page the block was shown on (the main page with the power settings
// dialog, or the FamilyC page; the other page keeps its state, as a show leaves its values). None again once
// the servo or the adapter has gone, or once Read has found a servo whose family has no editors: what they
// hold then belongs to no servo. Disabled editors keep their values; a show puts new ones in.

#include "link/ServoFamily.h"
#include "params/ui/FamilyCPage.h"
#include "params/ui/MainParamPage.h"
#include "params/ui/TForm3.h"

namespace servo::params::ui {

class EditorGate {
public:
    // Starts closed.
    EditorGate(MainParamPage& main, FamilyCPage& familyC, TForm3& power);

    // A show operation has put a block of `family` into its page's editors.
    void Shown(ServoFamily family);
    void Close();
    // After every event: closes when the adapter was ready or the servo present at the previous
    // call and is no longer.
    void Follow(bool adapterReady, bool servoPresent);

    bool MainOpen() const { return mainOpen_; }
    bool FamilyCOpen() const { return familyCOpen_; }

private:
    void SetMain(bool open);
    void SetFamilyC(bool open);

    MainParamPage& main_;
    FamilyCPage& familyC_;
    TForm3& power_;
    bool mainOpen_ = true;
    bool familyCOpen_ = true;
    bool adapterReady_ = false;
    bool servoPresent_ = false;
};

} // namespace servo::params::ui
