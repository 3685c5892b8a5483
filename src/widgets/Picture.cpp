/*
 * A scaled picture label that turns mouse events into the MouseDown, Click and DoubleClick signals
 * and can drag its top-level window. StartWindowDrag uses the point stored by the last press. When
 * the platform starts a system move, nothing more is needed; otherwise each move event shifts the
 * window by the saved offset until the button is released.
 */
#include "widgets/Picture.h"

#include <QMouseEvent>
#include <QWindow>

namespace servo::widgets {

Picture::Picture(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setScaledContents(true);
}

void Picture::StartWindowDrag() {
    QWidget* top = window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWindow* handle = top->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // The window system cannot move it for us: follow the mouse until the button goes up.
    manualDrag_ = true;
    // The offset from the frame's corner to the press point. For example, a press at (300,200)
    // with the frame at (250,180) gives (50,20), so the pressed point stays under the cursor while
    // the window follows.
    grabOffset_ = lastPressGlobal_ - top->frameGeometry().topLeft();
}

void Picture::mousePressEvent(QMouseEvent* event) {
    lastPressGlobal_ = event->globalPosition().toPoint();
    emit MouseDown(event->button());
    event->accept();
}

void Picture::mouseMoveEvent(QMouseEvent* event) {
    if (manualDrag_ && event->buttons() != Qt::NoButton)
        window()->move(event->globalPosition().toPoint() - grabOffset_);
    QLabel::mouseMoveEvent(event);
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    bool wasDrag = manualDrag_;
    manualDrag_ = false;
    // A plain press and release is always a click, and so is a manual drag that ends where it
    // began.
    if (!wasDrag || event->globalPosition().toPoint() == lastPressGlobal_)
        emit Click();
    QLabel::mouseReleaseEvent(event);
}

void Picture::mouseDoubleClickEvent(QMouseEvent* event) {
    emit DoubleClick();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace servo::widgets
