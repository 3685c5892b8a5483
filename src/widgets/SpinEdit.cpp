/*
 * A double spin box that stores six decimals but shows the text from the rules' text function (or
 * one decimal), followed by the unit. Parsing strips the unit and reads C-locale numbers.
 * valueFromText maps the shown text back to the exact current value; any other number is clamped
 * and then passed through the settle rule. validate and fixup check typed text against the range,
 * and stepBy hands off to the step rule when one is set.
 */
#include "widgets/SpinEdit.h"

#include "widgets/ArrowGlyph.h"
#include "widgets/Theme.h"

#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cmath>

namespace servo::widgets {

namespace {
constexpr int KeptDecimals = 6; // precision of the value itself; one decimal is shown
}

SpinEdit::SpinEdit(const QString& name, const QString& unit, QWidget* parent)
    : QDoubleSpinBox(parent), unit_(unit) {
    setObjectName(name);
    // With the C locale a dot is always the decimal separator, the same one ParseNumber reads with
    // QLocale::c().
    setLocale(QLocale::c());
    // QDoubleSpinBox rounds stored values to decimals(), so the precision kept here is six places
    // even though the text shows fewer.
    setDecimals(KeptDecimals);
    setAlignment(Qt::AlignCenter);
    // The value changes only when editing is finished, not on each keystroke.
    setKeyboardTracking(false);
    setAccelerated(true);
}

void SpinEdit::SetValueRules(ValueRules rules) {
    rules_ = std::move(rules);
    RewriteText();
}

void SpinEdit::RewriteText() {
    setValue(value()); // the same value: no change signal, the text written again
}

QString SpinEdit::NumberText(double value) const {
    return rules_.text ? rules_.text(value) : QString::number(value, 'f', 1);
}

QString SpinEdit::textFromValue(double value) const {
    return NumberText(value) + unit_;
}

std::optional<double> SpinEdit::ParseNumber(const QString& text) const {
    QString number = text.trimmed();
    const QString unit = unit_.trimmed();
    if (!unit.isEmpty() && number.endsWith(unit))
        number.chop(unit.size());
    bool ok = false;
    const double parsed = QLocale::c().toDouble(number.trimmed(), &ok);
    if (!ok || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

double SpinEdit::valueFromText(const QString& text) const {
    const std::optional<double> parsed = ParseNumber(text);
    if (!parsed)
        return value();
    // The number the editor shows stands for the exact current value, however it is typed.
    if (ParseNumber(NumberText(value())) == parsed)
        return value();
    // The value is clamped first, so the settle rule only ever sees values inside [minimum,
    // maximum].
    const double limited = std::clamp(*parsed, minimum(), maximum());
    return rules_.settle ? rules_.settle(limited) : limited;
}

QValidator::State SpinEdit::validate(QString& text, int& pos) const {
    Q_UNUSED(pos);
    QString number = text.trimmed();
    if (!unit_.trimmed().isEmpty() && number.endsWith(unit_.trimmed()))
        number.chop(unit_.trimmed().size());
    number = number.trimmed();
    // Partial input such as "", "-", "." or "3." may still grow into a number, so it is allowed
    // but not accepted yet.
    if (number.isEmpty() || number == "-" || number == "." || number.endsWith('.'))
        return QValidator::Intermediate;
    const std::optional<double> parsed = ParseNumber(number);
    if (!parsed)
        return QValidator::Invalid;
    // A value out of range stays Intermediate so typing can go on; fixup moves it into range when
    // editing ends.
    if (*parsed < minimum() || *parsed > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

// A number outside the range, once editing is finished, becomes the nearer end.
void SpinEdit::fixup(QString& text) const {
    if (const std::optional<double> parsed = ParseNumber(text))
        text = QString::number(std::clamp(*parsed, minimum(), maximum()), 'f', decimals());
}

void SpinEdit::stepBy(int steps) {
    if (!rules_.step) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    interpretText(); // a value being typed counts first
    setValue(rules_.step(value(), steps));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this, nullptr))
        selectAll();
}

void SpinEdit::paintEvent(QPaintEvent* event) {
    QDoubleSpinBox::paintEvent(event);
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    // A disabled box draws both arrows dimmed, whatever the range allows.
    const StepEnabled steps = isEnabled() ? stepEnabled() : StepEnabled(StepNone);
    auto colour = [&steps](StepEnabledFlag step) {
        return steps.testFlag(step) ? theme::Text : theme::TextDim;
    };
    PaintArrowGlyph(painter, style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this),
                    ArrowDirection::Up, colour(StepUpEnabled));
    PaintArrowGlyph(painter,
                    style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this),
                    ArrowDirection::Down, colour(StepDownEnabled));
}

} // namespace servo::widgets
