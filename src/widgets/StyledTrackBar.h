#pragma once

// A styled track bar: a horizontal slider over whole numbers. A value set from outside is
// rounded to the nearest whole number (halves to the even neighbour) and limited to the range.
// Changes are reported while dragging (valueChanged), also when a program step sets the value.

#include <QSlider>

namespace servo::widgets {

class StyledTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit StyledTrackBar(const QString& name, QWidget* parent = nullptr);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Rounds half to even, then limits to [minimum, maximum].
    void SetValue(double value);

private:
    int tag_ = 0;
};

} // namespace servo::widgets
