/*
 * Builds the log text from a holding's raw values and writes nothing itself, so the caller has to
 * collect them while the row still exists.
 */
#include "deletionlog.h"

#include "holdingrules.h"
#include "model/holdingtext.h"
#include "platform/conversions.h"
#include "tools/formatlongdate.h"

namespace DeletionLog {

QString text(const QDate& today, const Holding& h) {
    const QString crlf = QStringLiteral("\r\n");
    // Null is tested first because a null variant converts to 0 and would be logged as a price of
    // zero.
    const QString price = h.kursKr.isNull() ? QString() : Conv::signBlankSingle(h.kursKr.toFloat());
    const QString value =
        h.vardeKr.isNull() ? QString() : Conv::formatFixed(h.vardeKr.toDouble(), 2) + QStringLiteral("  kr");
    return FormatLongDate(today) + crlf + QStringLiteral("Raderades : ") + h.namn.toString() + u' ' +
           h.fond.toString() + crlf + h.fondNr.toString() + QString(7, u' ') +
           HoldingText::dateText(h.bokfortDatum) + QStringLiteral("  ") + crlf +
           HoldingRules::decimalText(h.fondandelar) + QStringLiteral("  a' ") + price +
           QStringLiteral("  kr     ") + value;
}

} // namespace DeletionLog
