#pragma once

// A floating-point spin editor with a display format such as "0.0 S": it shows one decimal
// and a unit, but keeps the exact value it was given until the user edits the text, so a
// value shown and read back unedited comes back unchanged.

#include <QDoubleSpinBox>

namespace servo::widgets {

class SpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    // unit: the text after the number, for example " S" or " %".
    SpinEdit(const QString& name, const QString& unit, QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

protected:
    // Draws the arrows of the two step buttons over the styled box.
    void paintEvent(QPaintEvent* event) override;

private:
    QString unit_;
};

} // namespace servo::widgets
