/*
 * Writes a holding's prices, the register of all holdings and the diagram's picture in forms that
 * other programs can open. priceLines and registerLines build semicolon-separated lines from the
 * document, document turns such lines into bytes, and writeFile puts bytes on the disk. writeImage
 * encodes its picture and ends in writeFile as well. Each failure goes through fail, which leaves
 * a text for the user in error.
 */
#include "report/dataexport.h"

#include "document/funddocument.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/holdingvalue.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

#include <QBuffer>
#include <QSaveFile>
#include <QSqlError>
#include <cmath>

namespace DataExport {

namespace {

// Figures are written with a decimal comma, so a semicolon can part the fields without quoting
// every number.
const char Separator = ';';

// Returns false so that a caller can report and leave in one statement. The functions that give
// lines discard that false and return an empty list; since a good result has at least its heading
// line, an empty list means failure.
bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// A number's text without the zeros at the end of its decimals.
QString withoutTrailingZeros(QString text) {
    // Without a comma the zeros belong to the number, so "100" stays whole, while "12,5000"
    // becomes "12,5" and "12,0000" becomes "12".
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
    // Nothing is quoted here: a free text must have gone through textField first, or a semicolon
    // in it would shift the columns after it.
    return fields.join(QLatin1Char(Separator));
}

// What is left of a stored text after a fixed lead ("Senaste : ") and a trailing " %".
QString stripped(QString text, const QString& lead, const QString& tail = QString()) {
    // Blanks are trimmed again after each cut, so "Senaste : 123,45" with the lead "Senaste :"
    // gives "123,45". An empty lead removes nothing.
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
    // Saved start data goes before the row's own price, and its third field is the price. With
    // data saved but no readable price in it, there is no falling back to kursKr.
    if (startData == QLatin1String("x") || startData.isEmpty()) {
        bool ok = false;
        price = kursKr.toDouble(&ok);
        // QVariant reads a text only with a decimal point, so one like "12,5" gets its second
        // chance in Conv::toNumber.
        if (!ok && !Conv::toNumber(kursKr.toString(), &price)) return std::nullopt;
    } else {
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        if (parts.size() < 3 || !Conv::toNumber(parts[2], &price)) return std::nullopt;
    }
    if (!(price > 0)) return std::nullopt;
    return price;
}

QString numberField(double value, int decimals) {
    // A stored figure no number holds (an overflow kept by another program) is left empty.
    if (!std::isfinite(value)) return QString();
    // For example, 12.5 with four decimals is written "12,5000" and then shortened to "12,5".
    return withoutTrailingZeros(Conv::formatFixed(Conv::roundHalfEven(value, decimals), decimals));
}

double priceOf(double startPrice, int change) {
    // The change is in whole per cent of the start price: 200 with a change of 15 gives 230.
    return startPrice + startPrice * change / 100.0;
}

QString textField(const QString& text) {
    QString out = text;
    // A spreadsheet may take a text that begins with one of these signs for a formula; the
    // apostrophe in front keeps it a text. Negative figures from numberField do not pass here and
    // keep their plain minus.
    if (!out.isEmpty() && QStringLiteral("=+-@").contains(out.front())) out.prepend(QLatin1Char('\''));
    // A field holding the separator, a quote or a line break is put in quotes, with the quotes
    // inside doubled: A;"B" becomes "A;""B""".
    if (out.contains(QLatin1Char(Separator)) || out.contains(QLatin1Char('"')) ||
        out.contains(QLatin1Char('\n')) || out.contains(QLatin1Char('\r')))
        out = QLatin1Char('"') + out.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return out;
}

QByteArray document(const QStringList& lines) {
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding, so that å, ä and ö come
    // out right.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QStringList priceLines(const FundDocument& doc, const QVariant& kontoId, QString* error) {
    QSqlError failure;
    const std::optional<FundDocument::HoldingRecord> row = doc.holdingRow(kontoId.toInt(), &failure);
    if (failure.isValid()) return fail(error, failure.text()), QStringList();
    if (!row) return fail(error, QStringLiteral("Innehavet finns inte i fondfilen.")), QStringList();
    const FundDocument::HoldingRecord& r = *row;
    const std::optional<double> start = startPrice(r[Col::KursKr], r[Col::StartData].toString());
    if (!start) return fail(error, QStringLiteral("Innehavet har ingen startkurs.")), QStringList();
    const std::optional<double> latest = latestPrice(r[Col::SenasteKurs].toString());
    const qint64 latestDay = r[Col::SenasteDatum].isNull() ? -1 : r[Col::SenasteDatum].toLongLong();

    const QVector<FundDocument::DayChange> points = doc.storedPoints(kontoId.toInt(), &failure);
    if (failure.isValid()) return fail(error, failure.text()), QStringList();
    // The prices kept as they were given.
    QHash<int, QMap<int, double>> kept;
    // The outer key is the holding and the inner one the day. A holding without kept prices gets
    // an empty map, and each of its days then falls through to the other two sources.
    if (!doc.exactPrices(&kept, &failure)) return fail(error, failure.text()), QStringList();
    const QMap<int, double> exact = kept.value(kontoId.toInt());
    QStringList lines{join(PriceHeader)};
    for (const FundDocument::DayChange& point : points) {
        const QDate date = Conv::dateOfDayNumber(point.day);
        if (!date.isValid()) continue;
        // A day's price as it was given where it is kept; else the day of the latest price has that
        // price, as entered, and the other days the price their change stands for, to four decimals,
        // from which the import computes the same whole per cent.
        const bool isLatest = latest && point.day == latestDay &&
                              PriceRules::changeSince(float(*start), float(*latest)) == point.change;
        // The latest price counts only if it also yields the change stored for that day; otherwise
        // the row and the point disagree, and the point's change decides. With start price 100 and
        // change 12, a latest price of 112.4 is written as "112,4", any other day as "112".
        const auto given = exact.constFind(point.day);
        const double price = given != exact.cend() ? *given
                             : isLatest            ? *latest
                                                   : priceOf(*start, point.change);
        lines << join({Conv::isoDate(date), numberField(price, 4), QString::number(point.change)});
    }
    return lines;
}

QStringList registerLines(const FundDocument& doc, QString* error) {
    QSqlError failure;
    const QVector<FundDocument::HoldingRecord> rows = doc.holdingRows(&failure);
    if (failure.isValid()) return fail(error, failure.text()), QStringList();
    // The headings and the fields further down are matched by position alone, so a column added,
    // moved or removed must be changed in both lists.
    QStringList lines{join({"Nr", "Fond", "Fond Nr", "Datum", "Fondandelar", "Kurs Kr", "Värde Kr", "Andel %",
                            "Kontonummer", "Pnr", "Namn", "Senaste datum", "Senaste kurs", "Förändring %"})};
    for (const FundDocument::HoldingRecord& r : rows) {
        auto number = [&r](int column, int decimals) {
            bool ok = false;
            const double value = r[column].toDouble(&ok);
            // A null field is left empty, since a 0 would read as a stored figure.
            return ok && !r[column].isNull() ? numberField(value, decimals) : QString();
        };
        const QDate latest = r[Col::SenasteDatum].isNull()
                                 ? QDate()
                                 : Conv::dateOfDayNumber(r[Col::SenasteDatum].toLongLong());
        // The value as the grid shows it, not the start value the row keeps.
        const QString value = withoutTrailingZeros(HoldingValue::text(r[Col::Fondandelar], r[Col::KursKr]));
        lines << join(
            {r[Col::KontoId].toString(), textField(r[Col::Fond].toString()),
             textField(r[Col::FondNr].toString()), textField(HoldingText::dateText(r[Col::BokfortDatum])),
             number(Col::Fondandelar, 4), number(Col::KursKr, 4), value, number(Col::AndelPct, 0),
             textField(r[Col::Kontonummer].toString()), textField(r[Col::Kontoinnehavare].toString()),
             textField(r[Col::Namn].toString()), latest.isValid() ? Conv::isoDate(latest) : QString(),
             numberOrText(stripped(r[Col::SenasteKurs].toString(), QStringLiteral("Senaste :"))),
             numberOrText(stripped(r[Col::Procent].toString(), QString(), QStringLiteral("%")))});
    }
    return lines;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a write that
    // fails halfway leaves an existing file as it was.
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
    // The picture is encoded in memory first, so a failed encoding never reaches the file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return fail(error, QStringLiteral("Bilden kunde inte skrivas."));
    return writeFile(path, bytes, error);
}

} // namespace DataExport
