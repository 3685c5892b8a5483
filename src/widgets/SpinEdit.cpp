#include "widgets/SpinEdit.h"

#include "widgets/ArrowGlyph.h"
#include "widgets/Theme.h"

#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace servo::widgets {

namespace {
constexpr int KeptDecimals = 6; // precision of the value itself; one decimal is shown
}

SpinEdit::SpinEdit(const QString& name, const QString& unit, QWidget* parent)
    : QDoubleSpinBox(parent), unit_(unit) {
    setObjectName(name);
    setLocale(QLocale::c());
    setDecimals(KeptDecimals);
    setAlignment(Qt::AlignCenter);
    setKeyboardTracking(false);
    setAccelerated(true);
}

QString SpinEdit::textFromValue(double value) const {
    return QString::number(value, 'f', 1) + unit_;
}

double SpinEdit::valueFromText(const QString& text) const {
    // The text of the current value stands for the exact current value.
    if (text == textFromValue(value()))
        return value();
    QString number = text.trimmed();
    if (!unit_.trimmed().isEmpty() && number.endsWith(unit_.trimmed()))
        number.chop(unit_.trimmed().size());
    bool ok = false;
    double parsed = QLocale::c().toDouble(number.trimmed(), &ok);
    return ok ? parsed : value();
}

QValidator::State SpinEdit::validate(QString& text, int& pos) const {
    Q_UNUSED(pos);
    QString number = text.trimmed();
    if (!unit_.trimmed().isEmpty() && number.endsWith(unit_.trimmed()))
        number.chop(unit_.trimmed().size());
    number = number.trimmed();
    if (number.isEmpty() || number == "-" || number == "." || number.endsWith('.'))
        return QValidator::Intermediate;
    bool ok = false;
    double parsed = QLocale::c().toDouble(number, &ok);
    if (!ok)
        return QValidator::Invalid;
    if (parsed < minimum() || parsed > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void SpinEdit::paintEvent(QPaintEvent* event) {
    QDoubleSpinBox::paintEvent(event);
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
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
