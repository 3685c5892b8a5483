#pragma once

// A floating-point spin editor with a display format such as "0.0 S": it shows one decimal
// and a unit, but keeps the exact value it was given until the user edits the text, so a
// value shown and read back unedited comes back unchanged. Typing the text it shows (with or
// without the unit) keeps that exact value too.
//
// Its owner can give it rules for the values the user enters: what a typed value becomes once
// editing is finished, where the arrow and page keys move it, and the number shown for a value.
// Without rules a typed value is kept as typed, the keys step by the single step and one
// decimal is shown. Either way a typed value outside the range goes to the nearer end.

#include <QDoubleSpinBox>
#include <functional>

namespace servo::widgets {

class SpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    struct ValueRules {
        std::function<double(double typed)> settle;            // the value kept for a typed one
        std::function<double(double current, int steps)> step; // the value `steps` keys away
        std::function<QString(double value)> text;             // the number shown, without the unit
    };

    // unit: the text after the number, for example " S" or " %".
    SpinEdit(const QString& name, const QString& unit, QWidget* parent = nullptr);

    // Takes effect at once: the text shown follows the new rules.
    void SetValueRules(ValueRules rules);
    // Shows the current value again (after the rules' scale has changed).
    void RewriteText();

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

protected:
    // Draws the arrows of the two step buttons over the styled box.
    void paintEvent(QPaintEvent* event) override;

private:
    // The number in a text, without the unit; nothing when there is none.
    std::optional<double> ParseNumber(const QString& text) const;
    QString NumberText(double value) const;

    QString unit_;
    ValueRules rules_;
};

} // namespace servo::widgets
