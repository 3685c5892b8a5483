#pragma once

// A read-only list box (a combo box whose text cannot be edited) with a visible drop-down arrow.

#include <QComboBox>

namespace servo::widgets {

class ListBox : public QComboBox {
    Q_OBJECT
public:
    explicit ListBox(const QString& name, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace servo::widgets
