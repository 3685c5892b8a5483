/*
 * Small factories that create a control under a parent, so Qt's parent ownership frees it, and
 * give it its form name and a start state. CaptionFollowsBox ties a separate caption label to a
 * check box. It uses an event filter on the box that copies the box's enabled state to the label
 * whenever that state changes.
 */
#include "params/ui/FormControls.h"

#include "widgets/ListBox.h"

#include <QEvent>

namespace servo::params::ui {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

// A page step of 1 makes Page Up/Down and clicks on the groove move by a single step, the same as
// the arrow keys.
QSlider* MakeClassicTrackBar(QWidget* parent, const QString& name, int minimum, int maximum, int position) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    return bar;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, bool checked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QComboBox* MakeListBox(QWidget* parent, const QString& name, const QStringList& items) {
    auto* combo = new widgets::ListBox(name, parent);
    combo->addItems(items);
    // Index 0 is selected so the list opens showing its first item.
    combo->setCurrentIndex(0);
    return combo;
}

namespace {

class CaptionFollower : public QObject {
public:
    // The follower is parented to the caption, so Qt deletes it with the caption. The first sync
    // is needed because the filter only sees later changes.
    CaptionFollower(QLabel* caption, QCheckBox* box) : QObject(caption), caption_(caption), box_(box) {
        box->installEventFilter(this);
        caption->setEnabled(box->isEnabled());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // EnabledChange also reaches the box when a parent, such as a scene, is enabled or
        // disabled, and isEnabled gives the effective state. The caption therefore follows the
        // scene too.
        if (watched == box_ && event->type() == QEvent::EnabledChange)
            caption_->setEnabled(box_->isEnabled());
        // The base class returns false here, so the box still receives the event.
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* caption_;
    QCheckBox* box_;
};

} // namespace

void CaptionFollowsBox(QLabel* caption, QCheckBox* box) {
    new CaptionFollower(caption, box);
}

// The focus policy is removed too, which keeps the control out of keyboard focus.
void HideForGood(QWidget* control) {
    control->hide();
    control->setFocusPolicy(Qt::NoFocus);
}

} // namespace servo::params::ui
