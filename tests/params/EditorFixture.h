#pragma once

// The whole program offscreen (AppRig) with helpers to show and apply blocks through the real
// editors, typical blocks of each family, and a snapshot of every editor control's state.

#include "params/BlockLayout.h"
#include "params/BlockTestSupport.h"
#include "support/AppRig.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace servo::params::test {

using BlockA = Block<FamilyABlockSize>;
using BlockB = Block<FamilyBBlockSize>;
using BlockC = Block<FamilyCBlockSize>;
using BlockD = Block<FamilyDBlockSize>;

// A FamilyA block in standard mode with every field inside the editor ranges and already in the
// form a store gives it (a show and an apply give it back unchanged): travel 200, neutral 0,
// soft-start level 1, sensitivity High, power sets of amplitude 100, damping 300, PWM 200
// (set 3: 180) and MinPower 20 (28, 20, 16, 12), protection on with levels (153, 15),
// (102, 49), (74, 103).
inline BlockA TypicalBlockA() {
    BlockA b = FilledBlock<FamilyABlockSize>(0);
    PutBe16(b, 0, 15312);
    PutBe16(b, 2, 3062);
    b[4] = b[5] = 200;
    b[6] = 128;
    b[7] = 1;
    b[12] = 0x20;
    const std::uint8_t pwm[] = {200, 200, 200, 180};
    const std::uint8_t minPower[] = {28, 20, 16, 12};
    for (std::size_t i = 0; i < PowerSetCount; ++i) {
        PutBe16(b, FamilyAPowerSets[i].amplitude, 100);
        PutBe16(b, FamilyAPowerSets[i].damping, 300);
        b[FamilyAPowerSets[i].pwm] = pwm[i];
        b[FamilyAPowerSets[i].minPower] = minPower[i];
    }
    b[37] = 0x80 | 0x10;
    const std::uint8_t levels[] = {153, 15, 102, 49, 74, 103};
    std::copy(std::begin(levels), std::end(levels), b.begin() + 53);
    return b;
}

// A FamilyB block without signal mode: SysAmp 50, damping 100, sensitivity High, PWM 180,
// MinPower 30, travel right 90 and left 120, level 2, levels (153, 102, 74) and (19, 65, 130).
inline BlockB TypicalBlockB() {
    BlockB b = FilledBlock<FamilyBBlockSize>(0);
    b[0] = 50;
    b[1] = 100;
    b[2] = 50;
    b[6] = 180;
    b[7] = 30;
    b[8] = 90;
    b[9] = 120;
    b[10] = 2;
    const std::uint8_t levels[] = {153, 102, 74, 19, 65, 130};
    std::copy(std::begin(levels), std::end(levels), b.begin() + 12);
    b[18] = 0x10;
    return b;
}

// A FamilyD block: SysAmp 40, damping 50, sensitivity High, neutral 0, PWM 150, MinPower 10,
// travel 180, soft start on, levels (153, 19), (102, 65), (74, 130), no flags.
inline BlockD TypicalBlockD() {
    BlockD b = FilledBlock<FamilyDBlockSize>(0);
    b[0] = 40;
    b[1] = 50;
    b[2] = 28;
    b[4] = 240;
    b[5] = 47;
    b[6] = 150;
    b[7] = 10;
    b[8] = b[9] = 180;
    b[10] = 10;
    const std::uint8_t levels[] = {153, 19, 102, 65, 74, 130};
    std::copy(std::begin(levels), std::end(levels), b.begin() + 12);
    return b;
}

// Each of the given controls and all controls inside them as one text per control: kind, name,
// enabled and hidden state, and the value, range, text, check state or items. Two snapshots
// differ when any of those controls changed.
inline QStringList SnapshotWidgets(std::initializer_list<const QWidget*> roots) {
    QStringList lines;
    auto describe = [&lines](const QWidget* w) {
        QString line = QString("%1 %2 en=%3 hid=%4")
                           .arg(w->metaObject()->className(), w->objectName())
                           .arg(w->isEnabled())
                           .arg(w->isHidden());
        if (auto* slider = qobject_cast<const QAbstractSlider*>(w))
            line += QString(" %1..%2=%3").arg(slider->minimum()).arg(slider->maximum()).arg(slider->value());
        if (auto* spin = qobject_cast<const QDoubleSpinBox*>(w))
            line += QString(" %1..%2=%3 '%4'")
                        .arg(spin->minimum())
                        .arg(spin->maximum())
                        .arg(spin->value(), 0, 'g', 17)
                        .arg(spin->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            line += QString(" '%1' checked=%2").arg(button->text()).arg(button->isChecked());
        if (auto* combo = qobject_cast<const QComboBox*>(w)) {
            line += QString(" index=%1").arg(combo->currentIndex());
            for (int i = 0; i < combo->count(); ++i)
                line += " '" + combo->itemText(i) + "'";
        }
        if (auto* label = qobject_cast<const QLabel*>(w))
            line += " '" + label->text() + "'";
        lines << line;
    };
    for (const QWidget* root : roots) {
        describe(root);
        for (const QWidget* child : root->findChildren<QWidget*>())
            describe(child);
    }
    return lines;
}

// The two parameter pages, the power settings dialog and the "UPF" and "Default" buttons.
inline QStringList SnapshotControls(const app::TForm1& form) {
    return SnapshotWidgets({form.cxtbsht1, form.cxtbsht4, &form.Form3, form.vgcrnrbtnCornerButton5,
                            form.vgcrnrbtnCornerButton9});
}

class EditorTest : public ::testing::Test {
public:
    servo::testing::AppRig rig;
    app::TForm1& form = rig.form;
    ui::ParameterEditors& editors = form.Editors();
    ui::MainParamPage& page = *form.cxtbsht1;
    ui::FamilyCPage& pageC = *form.cxtbsht4;
    ui::TForm3& dialog = form.Form3;

    // Shows a block as the poll does: CurrentFamily first, then the window's show (the family's
    // show operation, after which the editors take input).
    void Show(const BlockA& b) {
        form.Session().Link().CurrentFamily = ServoFamily::FamilyA;
        form.ShowBlock(ServoFamily::FamilyA, b);
    }
    void Show(const BlockB& b) {
        form.Session().Link().CurrentFamily = ServoFamily::FamilyB;
        form.ShowBlock(ServoFamily::FamilyB, b);
    }
    void ShowC(const BlockC& b) { // FamilyA and FamilyC blocks have the same size
        form.Session().Link().CurrentFamily = ServoFamily::FamilyC;
        form.ShowBlock(ServoFamily::FamilyC, b);
    }
    void Show(const BlockD& b) {
        form.Session().Link().CurrentFamily = ServoFamily::FamilyD;
        form.ShowBlock(ServoFamily::FamilyD, b);
    }

    // The family's apply operation over a copy of the block.
    BlockA Applied(BlockA b) {
        editors.ApplyEditors(ServoFamily::FamilyA, b);
        return b;
    }
    BlockB Applied(BlockB b) {
        editors.ApplyEditors(ServoFamily::FamilyB, b);
        return b;
    }
    BlockC AppliedC(BlockC b) {
        editors.ApplyEditors(ServoFamily::FamilyC, b);
        return b;
    }
    BlockD Applied(BlockD b) {
        editors.ApplyEditors(ServoFamily::FamilyD, b);
        return b;
    }

    std::vector<std::string>& DebugLines() { return rig.platform.debugLines; }
};

} // namespace servo::params::test
