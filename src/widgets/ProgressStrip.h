#pragma once

// A slim progress bar drawn by hand: a filled share of a rounded strip and the percentage on
// it. It paints in a few fills, so a repaint inside a long operation costs next to nothing.

#include <QWidget>

namespace servo::widgets {

class ProgressStrip : public QWidget {
    Q_OBJECT
public:
    explicit ProgressStrip(const QString& name, QWidget* parent = nullptr);

    int Percent() const { return percent_; }
    // Limited to 0..100. Returns whether the value changed; the caller decides when to paint.
    bool SetPercent(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
};

} // namespace servo::widgets
