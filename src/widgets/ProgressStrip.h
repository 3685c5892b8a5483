#pragma once

// A slim progress bar drawn by hand: a filled share of a rounded strip, and the percentage
// beside it. It is opaque: it paints what lies behind it from a copy (its backdrop), so a
// repaint inside a long operation touches no other widget and costs next to nothing.

#include <QPixmap>
#include <QWidget>

namespace servo::widgets {

class ProgressStrip : public QWidget {
    Q_OBJECT
public:
    explicit ProgressStrip(const QString& name, QWidget* parent = nullptr);

    // What lies behind the strip, its own size.
    void SetBackdrop(const QPixmap& backdrop) { backdrop_ = backdrop; }

    int Percent() const { return percent_; }
    // Limited to 0..100. Returns whether the value changed; the caller decides when to paint.
    bool SetPercent(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap backdrop_;
    int percent_ = 0;
};

} // namespace servo::widgets
