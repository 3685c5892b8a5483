/*
 * Builds the tool tips of the main page, the FamilyC page and the power dialog from fixed texts
 * joined with ranges read from the settings table, and links two captions to their lists as
 * buddies. RangeText walks families A to D and formats the range the setting has in each one.
 * Families whose formatted text is identical are grouped together. SetEditorTips dereferences the
 * pages' controls, so it runs only after the pages have been constructed.
 */
#include "params/ui/EditorTips.h"

#include "params/SettingTable.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace servo::params::ui {

namespace {

// Whole values print with no decimals and every other kind with one. For example, 255 as Whole
// gives "255", and 25.5 as Seconds gives "25.5".
QString Number(double value, SettingKind kind) {
    return kind == SettingKind::Whole ? QString::number(value, 'f', 0) : QString::number(value, 'f', 1);
}

// Only Percent and Seconds carry a unit, with a leading space. Other kinds end at the number.
QString Unit(SettingKind kind) {
    if (kind == SettingKind::Percent)
        return " %";
    if (kind == SettingKind::Seconds)
        return " s";
    return QString();
}

} // namespace

QString RangeText(std::string_view name) {
    const Setting* setting = FindSetting(name);
    // An unknown name gives an empty string, and the surrounding tip text is kept as it is.
    if (!setting)
        return QString();
    struct Group {
        QString range;
        QStringList families;
    };
    std::vector<Group> groups;
    for (ServoFamily family :
         {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC, ServoFamily::FamilyD}) {
        // A family that does not store the setting gives no range and is left out of the text.
        const auto range = setting->RangeIn(family);
        if (!range)
            continue;
        const QString text = Number(range->min, setting->kind) + " to " + Number(range->max, setting->kind) +
                             Unit(setting->kind);
        // Groups are matched on the formatted text, not the raw numbers. Two ranges that print the
        // same therefore share a group, and groups keep the order in which they first appear from
        // A to D.
        auto same =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.range == text; });
        if (same == groups.end())
            groups.push_back({text, {FamilyName(family)}});
        else
            same->families << FamilyName(family);
    }
    QStringList parts;
    for (const Group& g : groups)
        parts << (groups.size() == 1 ? g.range : g.families.join(", ") + " " + g.range);
    return parts.join("; ");
}

void SetEditorTips(MainParamPage& m, FamilyCPage& c, TForm3& power) {
    const QString steps = "No unit: the servo's own steps.";
    m.vgtrckbrAngle->setToolTip("Travel: how far the servo turns to each side of neutral (FamilyB: the left "
                                "side; the other families move both travel bars together). " +
                                steps + " Range: " + RangeText("travel") + "; FamilyB " +
                                RangeText("travel_left") + ".");
    m.vgtrckbrTrackBar2->setToolTip("Travel of the right side (FamilyB; the other families have one travel, "
                                    "shown on both bars). " +
                                    steps + " Range: " + RangeText("travel") + "; FamilyB " +
                                    RangeText("travel_right") + ".");
    m.vgtrckbrNeutral->setToolTip("Neutral: moves the servo's centre position. " + steps +
                                  " Range: " + RangeText("neutral") + ".");
    m.vgtrckbrDamping->setToolTip("Damping factor: how strongly the servo brakes as it reaches its "
                                  "position. No unit. Range: " +
                                  RangeText("damping") + ".");
    const QString pwmTip = "PWM power: the motor's power, in percent of full power (steps of 100/255 %). Range: " +
                           RangeText("pwm_power") + ".";
    const QString inversionTip = "Inversion: the servo turns the other way for the same signal.";
    m.vgtrckbrPWM->setToolTip(pwmTip);
    m.vgtrckbrSensi->setToolTip("Sensitivity: how small a change of the signal the servo follows: Ultra "
                                "High, High, Medium or Low.");
    m.vgchckbxCheckBox5->setToolTip("Overload protection: while the servo works against an overload, its "
                                    "power drops to the levels beside. FamilyB and FamilyD always have it on "
                                    "(the box is checked and disabled).");
    for (int level = 1; level <= 3; ++level) {
        // The index follows LevelEditors' order of power then time. Level 1 uses indices 0 and 1,
        // and level 3 uses 4 and 5.
        const auto index = static_cast<std::size_t>(2 * (level - 1));
        const QString name = QString::number(level);
        m.LevelEditors()[index]->setToolTip(
            "Overload level " + name +
            " power: the power left to the servo once this level's time has passed, in percent of full "
            "power. Range: " +
            RangeText("level1_power") +
            ". A typed value moves to the nearest one the servo can store when you press Enter or leave "
            "the field.");
        m.LevelEditors()[index + 1]->setToolTip(
            "Overload level " + name +
            " time: how long, in seconds (s), an overload lasts before this level's "
            "power applies. Range: " +
            RangeText("level1_time") +
            ". A typed value moves to the nearest one the servo can store when you press Enter or leave "
            "the field.");
    }
    m.vgchckbxCheckBox2->setToolTip(inversionTip);
    m.vgckNB->setToolTip("Signal mode FUTABA SR. With every mode box off the servo takes the standard "
                         "signal. FamilyA rescales the travel when the mode changes.");
    m.vgckSSR->setToolTip("Signal mode SANWA SR (FamilyA and FamilyB).");
    m.vgckUR->setToolTip("Signal mode FUTABA UR (FamilyB only).");
    m.vghdcmbtxtbxHudComboTextBox1->setToolTip(
        "On a lost signal: what the servo does when the signal stops: release (no power), keep its "
        "position, or go to the neutral position (not FamilyD).");
    m.vgchckbxCheckBox1->setToolTip(
        "Soft start: after power-on the servo moves slowly to its first position. "
        "FamilyD turns it on or off; FamilyA and FamilyB always have it (the box "
        "is checked and disabled) and set its level.");
    m.vghdcmbtxtbxSoftst->setToolTip("Soft-start level: 1 (gentlest) to 11 (FamilyA and FamilyB).");

    // The FamilyC PWM bar reuses the main page's PWM tip, so it quotes pwm_power's ranges for
    // every family.
    c.rztr3->setToolTip(pwmTip);
    c.rztr2->setToolTip("ProPTL, the protection time: how long, in seconds (s, steps of 0.1 s), an "
                        "overload lasts before the servo protects itself. Range: " +
                        RangeText("protection_time") + ".");
    c.ck1->setToolTip(inversionTip);

    power.tb_min->setToolTip("MinPower: the least power the motor gets when it moves (a count, no "
                             "unit). FamilyA stores it in four power sets, spread around it "
                             "(+8, 0, -4, -8). Range: " +
                             RangeText("min_power") + ". Written with Write.");
    power.tb_samp->setToolTip("SysAmp: the system amplification, the gain of the servo's position control "
                              "(the block's amplitude byte). No unit. Range: " +
                              RangeText("sys_amp") + ". Written with Write.");
    power.vgcrnrbtnCornerButton1->setToolTip("Close the dialog; Write stores MinPower and SysAmp.");

    // Captions of the controls that had none.
    m.lblLostSignal->setBuddy(m.vghdcmbtxtbxHudComboTextBox1);
    // With a buddy set, the caption's mnemonic moves focus to its list.
    m.lblSoftStartLevel->setBuddy(m.vghdcmbtxtbxSoftst);
}

} // namespace servo::params::ui
