/*
 * Stateless conversions from stored values to what the screen shows, with the date and number
 * formats left to Conv.
 */
#include "holdingtext.h"

#include "fundfile.h"

#include "platform/conversions.h"
#include "plottskala.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace HoldingText {

QColor colourOf(int rgb) {
    // 0x0080FF gives red 255, green 128, blue 0.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString dateText(const QVariant& value) {
    if (value.isNull()) return QString();
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return Conv::isoDate(value.toDate());
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Double)
        return Conv::isoDate(Conv::dateOfDayNumber(value.toLongLong()));
    const QString text = value.toString();
    QDate date;
    // Ten characters hold a date such as 2024-05-01, so a time behind it is ignored; text that is
    // no date is shown as it stands.
    if (Conv::recogniseDate(text.left(10), &date)) return Conv::isoDate(date);
    return text;
}

QString numberText(const QVariant& value) {
    return Conv::shortestSingle(value.toFloat());
}

QString startPriceText(const QString& startData, const QVariant& kursKr) {
    if (startData == QLatin1String("x")) return numberText(kursKr);
    const QStringList parts = startData.split(FundFile::StartDataSeparator);
    // The price is the third of exactly five parts.
    return parts.size() == 5 ? parts[2] : QString();
}

QVector<int> curveIdsOf(const QString& selection) {
    // The 0 in front makes the first id stand at index 1.
    return QVector<int>{0} + PlottSkala::selectionIds(selection);
}

} // namespace HoldingText
