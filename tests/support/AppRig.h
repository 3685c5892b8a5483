#pragma once

// The whole program, offscreen, against the simulated adapter and a scripted platform: the
// fixture of window and end-to-end tests.

#include "app/ProgramWindows.h"
#include "sim/SimDevice.h"
#include "support/ScriptedPlatform.h"

#include <QCoreApplication>

namespace servo::testing {

struct AppRig {
    sim::SimAdapter adapter;
    sim::SimEnumerator enumerator{adapter};
    ScriptedPlatform platform;
    app::ProgramWindows windows{enumerator, platform};
    app::TForm1& form = windows.form1;

    void PlugAdapter() {
        adapter.Plug();
        form.jv1->Watcher().Poll();
    }
    void UnplugAdapter() {
        adapter.Unplug();
        form.jv1->Watcher().Poll();
    }

    QStringList VisibleLog() const { return Lines(form.vghdmHudMemo1->toPlainText()); }
    QStringList HiddenLog() const { return Lines(form.cxm1->toPlainText()); }

    static QStringList Lines(const QString& text) {
        return text.isEmpty() ? QStringList{} : text.split('\n');
    }
};

} // namespace servo::testing
