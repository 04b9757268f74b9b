#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

/// Data out of a fund file: a holding's price points and the register of holdings as CSV a
/// spreadsheet opens (";" between fields, decimal comma, UTF-8 with a byte-order mark), and the
/// diagram as a picture. The program's own price import reads the price file back unchanged.
class FundDocument;

namespace DataExport {

/// The header of a price file; "Kurs" is the column the import takes the price from. It holds the
/// latest price as entered on the day of the latest price, and on other days the price the day's
/// whole per cent stands for, so that importing the file back changes nothing.
inline const QStringList PriceHeader = {QStringLiteral("Datum"), QStringLiteral("Kurs"),
                                        QStringLiteral("Förändring %")};

/// A holding's start price: KursKr, or the first-booked price kept in StartData once an annual
/// statement has been booked. Nothing when neither reads as a number above 0.
std::optional<double> startPrice(const QVariant& kursKr, const QString& startData);

/// The price a point stands for: the start price changed by `change` whole per cent.
double priceOf(double startPrice, int change);

/// A text field as a spreadsheet shows it: quoted where it holds ";", a quote or a line break,
/// and a leading "=", "+", "-" or "@" kept as text (a spreadsheet would run it as a formula).
QString textField(const QString& text);

/// A number with a decimal comma, rounded to at most `decimals` and without zeros at the end.
QString numberField(double value, int decimals);

/// The file's bytes: the byte-order mark, then each line ended by CR LF.
QByteArray document(const QStringList& lines);

/// The lines of one holding's price file: the header, then date, price and change a day.
/// Empty with `error` set when the holding is not in the file or has no start price.
QStringList priceLines(const FundDocument& doc, const QVariant& kontoId, QString* error = nullptr);
/// The lines of the register: a header, then one line for every holding, its value as the grid shows it.
QStringList registerLines(const FundDocument& doc, QString* error = nullptr);

/// Writes the bytes to path whole or not at all.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
/// Writes the picture as PNG, whole or not at all.
bool writeImage(const QString& path, const QImage& image, QString* error = nullptr);

} // namespace DataExport
