#include "widgets/SpinEdit.h"

#include <QLocale>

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

QString SpinEdit::textFromValue(double value) const { return QString::number(value, 'f', 1) + unit_; }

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

} // namespace servo::widgets
