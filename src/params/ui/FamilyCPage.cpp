/*
 * Builds the FamilyC page at fixed pixel positions with the shared factories and keeps its
 * background picture covering the page. The picture is created first and lowered last, so every
 * control made in between stays above it. On each resize, a new background is drawn for the new
 * size.
 */
#include "params/ui/FamilyCPage.h"

#include "params/ViewSettings.h"
#include "params/ui/FormControls.h"
#include "widgets/Artwork.h"

#include <QResizeEvent>

namespace servo::params::ui {

FamilyCPage::FamilyCPage(QWidget* parent) : QWidget(parent) {
    setObjectName("cxtbsht4");
    img9 = new widgets::Picture("img9", this);

    lbl13 = MakeLabel(this, "lbl13", "PWM Power:", QRect(24, 24, 190, 24));
    // The range comes from the view settings, and the bar starts at 101 until a show sets it.
    rztr3 = MakeClassicTrackBar(this, "rztr3", FamilyCPwmRange.min, FamilyCPwmRange.max, 101);
    rztr3->setGeometry(214, 24, 360, 24);
    lbl12 = MakeLabel(this, "lbl12", "ProPTL:", QRect(24, 70, 190, 24));
    rztr2 = MakeClassicTrackBar(this, "rztr2", FamilyCProtectionTimeRange.min, FamilyCProtectionTimeRange.max,
                                64);
    rztr2->setGeometry(214, 70, 360, 24);
    ck1 = MakeCheckBox(this, "ck1", "Inversion", false);
    ck1->setGeometry(24, 116, 160, 26);

    cxgrpbx4 = new QGroupBox("Servo", this);
    cxgrpbx4->setObjectName("cxgrpbx4");
    cxgrpbx4->setGeometry(24, 352, 440, 100);
    cxlbl5 = MakeLabel(cxgrpbx4, "cxlbl5", "Servo :", QRect(14, 22, 410, 22));
    cxlbl6 = MakeLabel(cxgrpbx4, "cxlbl6", "Production:", QRect(14, 46, 410, 22));
    cxlbl7 = MakeLabel(cxgrpbx4, "cxlbl7", "Vision:", QRect(14, 70, 410, 22));
    // This label is made with an empty rectangle and hidden at once, so it only holds its text.
    cxlbl4 = MakeLabel(this, "cxlbl4", "Basic Parameter", QRect());
    HideForGood(cxlbl4);

    img9->lower();
}

void FamilyCPage::resizeEvent(QResizeEvent* event) {
    // The picture is refitted to the whole page and redrawn at the new size before the base
    // handler runs.
    img9->setGeometry(rect());
    img9->setPixmap(widgets::artwork::PageBackground(event->size()));
    QWidget::resizeEvent(event);
}

} // namespace servo::params::ui
