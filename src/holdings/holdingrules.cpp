/*
 * Turns text typed in the register's grid into values to store, and stored values back into dates
 * and text. The functions keep no state; those returning an optional use nullopt for input that
 * can't be read, which numberCell keeps apart from an empty cell.
 */
#include "holdingrules.h"

#include "model/holdingtext.h"
#include "platform/conversions.h"

#include <cmath>

namespace HoldingRules {

QString fundName(const QString& typed) {
    return typed.size() >= 25 ? typed.left(23) + QStringLiteral("..") : typed;
}

QString fundNumber(const QString& typed) {
    // "249 995" comes out unchanged, but longer input loses its middle: "12345678" gives "123
    // 678".
    return typed.size() > 5 ? typed.left(3) + u' ' + typed.right(3) : typed;
}

std::optional<QString> dateCell(const QString& typed) {
    QDate date;
    if (!Conv::recogniseDate(typed, &date)) return std::nullopt;
    return Conv::isoDate(date);
}

std::optional<QDate> bookingDate(const QVariant& stored) {
    if (stored.isNull()) return std::nullopt;
    if (stored.typeId() == QMetaType::QString && stored.toString().trimmed().isEmpty()) return std::nullopt;
    QDate date;
    if (!Conv::recogniseDate(HoldingText::dateText(stored), &date)) return std::nullopt;
    return date;
}

std::optional<QVariant> numberCell(const QString& typed, bool whole) {
    // A null QVariant inside the optional: empty, not refused.
    if (typed.trimmed().isEmpty()) return QVariant();
    double value = 0;
    if (!Conv::toNumber(typed, &value)) return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4.
    if (whole) return QVariant(Conv::roundHalfEven(value));
    return QVariant(value);
}

bool isTakenAmount(const QVariant& number) {
    if (number.isNull()) return true;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // 1e-50 is above 0 as a double but becomes 0 as a float, so it is refused.
    return ok && std::isfinite(value) && value > 0 && float(value) > 0;
}

QString amountRefusal(const QString& what) {
    return what + QStringLiteral(" måste vara större än 0\r\nSkall skrivas typ\r\n123,45");
}

QString decimalText(const QVariant& stored) {
    if (stored.isNull()) return QString();
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok) return stored.toString();
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

} // namespace HoldingRules
