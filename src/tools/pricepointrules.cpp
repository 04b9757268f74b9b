/*
 * Reads a typed cell as a 32-bit whole number and words the Swedish refusals. No state is kept and
 * no stored point is looked up, so the caller decides which message applies.
 */
#include "tools/pricepointrules.h"

#include "platform/conversions.h"

#include <limits>

namespace PricePointRules {

namespace {

// Indexed by Column, so the order must follow that enum.
const char* const ColumnNames[] = {"FondNr", "XCord", "YCord", "KontoId"};

} // namespace

std::optional<int> wholeNumber(const QVariant& value) {
    const QString text = value.toString().trimmed();
    // The sign is stepped over once; a lone "-" or an empty cell then has nothing left and is
    // refused.
    int i = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    if (i >= text.size()) return std::nullopt;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // "3000000000" parses as qint64 but exceeds int, so it gives nothing.
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

QString notWholeMessage(int column) {
    const QString name =
        column >= 0 && column <= KontoId ? QString::fromLatin1(ColumnNames[column]) : QString();
    return QStringLiteral("Felaktig inmatning\r\n") + name + QStringLiteral(" skall vara ett heltal");
}

QString dayTakenMessage(int kontoId, int xcord) {
    return QStringLiteral("Fond %1 har redan en punkt den %2 (XCord %3)\r\nEn fond har bara en punkt per dag")
        .arg(kontoId)
        .arg(Conv::isoDate(Conv::dateOfDayNumber(xcord)))
        .arg(xcord);
}

QString noHoldingMessage(int kontoId) {
    return QStringLiteral("Det finns ingen fond med KontoId %1").arg(kontoId);
}

} // namespace PricePointRules
