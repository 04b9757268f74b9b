#include "report/dataexport.h"

#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/holdingvalue.h"
#include "model/householdtables.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

#include <QBuffer>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace DataExport {

namespace {

const char Separator = ';';

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// A number's text without the zeros at the end of its decimals.
QString withoutTrailingZeros(QString text) {
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(','))) text.chop(1);
    }
    return text;
}

// A stored text that should hold a number: the number as a number field, anything else as text.
QString numberOrText(const QString& text) {
    double value = 0;
    if (Conv::toNumber(text, &value)) return numberField(value, 4);
    return textField(text);
}

QString join(const QStringList& fields) {
    return fields.join(QLatin1Char(Separator));
}

// What is left of a stored text after a fixed lead ("Senaste : ") and a trailing " %".
QString stripped(QString text, const QString& lead, const QString& tail = QString()) {
    text = text.trimmed();
    if (text.startsWith(lead)) text = text.mid(lead.size()).trimmed();
    if (!tail.isEmpty() && text.endsWith(tail)) text = text.left(text.size() - tail.size()).trimmed();
    return text;
}

// The latest price of a holding row's text "Senaste : " and the price; nothing for "0" or no number.
std::optional<double> latestPrice(const QString& senasteKurs) {
    double price = 0;
    if (!Conv::toNumber(stripped(senasteKurs, QStringLiteral("Senaste :")), &price) || !(price > 0))
        return std::nullopt;
    return price;
}

} // namespace

std::optional<double> startPrice(const QVariant& kursKr, const QString& startData) {
    double price = 0;
    if (startData == QLatin1String("x") || startData.isEmpty()) {
        bool ok = false;
        price = kursKr.toDouble(&ok);
        if (!ok && !Conv::toNumber(kursKr.toString(), &price)) return std::nullopt;
    } else {
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        if (parts.size() < 3 || !Conv::toNumber(parts[2], &price)) return std::nullopt;
    }
    if (!(price > 0)) return std::nullopt;
    return price;
}

QString numberField(double value, int decimals) {
    return withoutTrailingZeros(Conv::formatFixed(Conv::roundHalfEven(value, decimals), decimals));
}

double priceOf(double startPrice, int change) {
    return startPrice + startPrice * change / 100.0;
}

QString textField(const QString& text) {
    QString out = text;
    if (!out.isEmpty() && QStringLiteral("=+-@").contains(out.front())) out.prepend(QLatin1Char('\''));
    if (out.contains(QLatin1Char(Separator)) || out.contains(QLatin1Char('"')) ||
        out.contains(QLatin1Char('\n')) || out.contains(QLatin1Char('\r')))
        out = QLatin1Char('"') + out.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return out;
}

QByteArray document(const QStringList& lines) {
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QStringList priceLines(const QSqlDatabase& db, const QVariant& kontoId, QString* error) {
    QSqlQuery row(db);
    row.prepare(QStringLiteral(
        "SELECT KursKr, StartData, SenasteDatum, SenasteKurs FROM FONDDATA WHERE KontoId = ?"));
    row.addBindValue(kontoId);
    if (!row.exec()) return fail(error, row.lastError().text()), QStringList();
    if (!row.next()) return fail(error, QStringLiteral("Innehavet finns inte i fondfilen.")), QStringList();
    const std::optional<double> start = startPrice(row.value(0), row.value(1).toString());
    if (!start) return fail(error, QStringLiteral("Innehavet har ingen startkurs.")), QStringList();
    const std::optional<double> latest = latestPrice(row.value(3).toString());
    const qint64 latestDay = row.value(2).isNull() ? -1 : row.value(2).toLongLong();

    // The prices kept as they were given.
    QMap<int, double> exact;
    QSqlError exactError;
    if (!HouseholdTables::prices(db, kontoId.toInt(), &exact, &exactError))
        return fail(error, exactError.text()), QStringList();
    QSqlQuery points(db);
    points.setForwardOnly(true);
    points.prepare(QStringLiteral("SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord"));
    points.addBindValue(kontoId);
    if (!points.exec()) return fail(error, points.lastError().text()), QStringList();
    QStringList lines{join(PriceHeader)};
    while (points.next()) {
        const QDate date = Conv::dateOfDayNumber(points.value(0).toLongLong());
        if (!date.isValid()) continue;
        const int change = points.value(1).toInt();
        // A day's price as it was given where it is kept; else the day of the latest price has that
        // price, as entered, and the other days the price their change stands for, to four decimals,
        // from which the import computes the same whole per cent.
        const bool isLatest = latest && points.value(0).toLongLong() == latestDay &&
                              PriceRules::changeSince(float(*start), float(*latest)) == change;
        const auto kept = exact.constFind(int(points.value(0).toLongLong()));
        const double price = kept != exact.cend() ? *kept : isLatest ? *latest : priceOf(*start, change);
        lines << join({Conv::isoDate(date), numberField(price, 4), QString::number(change)});
    }
    return lines;
}

QStringList registerLines(const QSqlDatabase& db, QString* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, "
            "\"Andel%\", Kontonummer, Kontoinnehavare, Namn, SenasteDatum, SenasteKurs, Procent "
            "FROM FONDDATA ORDER BY KontoId")))
        return fail(error, q.lastError().text()), QStringList();
    QStringList lines{join({"Nr", "Fond", "Fond Nr", "Datum", "Fondandelar", "Kurs Kr", "Värde Kr", "Andel %",
                            "Kontonummer", "Pnr", "Namn", "Senaste datum", "Senaste kurs", "Förändring %"})};
    auto number = [&q](int column, int decimals) {
        bool ok = false;
        const double value = q.value(column).toDouble(&ok);
        return ok && !q.value(column).isNull() ? numberField(value, decimals) : QString();
    };
    while (q.next()) {
        const QDate latest = q.value(10).isNull() ? QDate() : Conv::dateOfDayNumber(q.value(10).toLongLong());
        // The value as the grid shows it, not the start value the row keeps.
        const QString value = withoutTrailingZeros(HoldingValue::text(q.value(4), q.value(5)));
        lines << join({q.value(0).toString(), textField(q.value(1).toString()),
                       textField(q.value(2).toString()), textField(HoldingText::dateText(q.value(3))),
                       number(4, 4), number(5, 4), value, number(6, 0), textField(q.value(7).toString()),
                       textField(q.value(8).toString()), textField(q.value(9).toString()),
                       latest.isValid() ? Conv::isoDate(latest) : QString(),
                       numberOrText(stripped(q.value(11).toString(), QStringLiteral("Senaste :"))),
                       numberOrText(stripped(q.value(12).toString(), QString(), QStringLiteral("%")))});
    }
    return lines;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(error, file.errorString());
    }
    return file.commit() || fail(error, file.errorString());
}

bool writeImage(const QString& path, const QImage& image, QString* error) {
    if (image.isNull()) return fail(error, QStringLiteral("Diagrammet är tomt."));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return fail(error, QStringLiteral("Bilden kunde inte skrivas."));
    return writeFile(path, bytes, error);
}

} // namespace DataExport
