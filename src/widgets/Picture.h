#pragma once

// A picture control: shows a drawn pixmap and reports mouse presses, clicks and double clicks.
// When asked to drag its window and the window system cannot start a move itself, it moves
// the window with the mouse.

#include <QLabel>
#include <QPoint>

namespace servo::widgets {

class Picture : public QLabel {
    Q_OBJECT
public:
    explicit Picture(const QString& name, QWidget* parent = nullptr);

    // Starts moving the top-level window as from a title bar, with the button held now.
    void StartWindowDrag();

signals:
    void MouseDown(Qt::MouseButton button);
    void Click();
    void DoubleClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool manualDrag_ = false;
    QPoint grabOffset_;
    QPoint lastPressGlobal_;
};

} // namespace servo::widgets
