#pragma once

#include <QDate>
#include <QString>

// The number and date rules of the program: Swedish rules (decimal comma, Swedish
// names of months and days) whatever the machine's locale.
namespace Conv {

/// Reads a number typed with a decimal comma ("12,5", "-3", "1 000,5" is refused).
/// A single full stop is read as the decimal point too. False for no number,
/// an empty text or a text with two decimal separators.
bool toNumber(const QString& text, double* out);
/// As toNumber, rounded to single precision.
bool toSingle(const QString& text, float* out);
/// A whole number written as plain digits, rounded half to even when it has decimals.
bool toWhole(const QString& text, qint64* out);

/// Rounds to the nearest whole number, halves to the even neighbour.
qint64 roundHalfEven(double value);
/// Rounds to `decimals` places, halves to the even neighbour.
double roundHalfEven(double value, int decimals);

/// Writes a number with a fixed number of decimals and a decimal comma, as the
/// patterns "0", "0.00" and "0.0000" do (halves away from zero, no thousands separator).
QString formatFixed(double value, int decimals);
/// A whole number in plain digits with "-" before a negative one.
QString wholeText(qint64 value);
/// The leading number of a text: blanks, tabs and line feeds are skipped wherever
/// they stand, then an optional sign, digits and a full stop as the only decimal
/// point; the first other character ends it. No number gives 0.
double leadingNumber(const QString& text);
/// A number with a blank in front of a non-negative one and "-" otherwise, a full
/// stop as decimal point: " 5", "-5", " 85.3".
QString signBlank(double value);
/// As signBlank for a single-precision number: at most 7 significant digits, so
/// that 85.3f gives " 85.3" and not the digits of its binary form.
QString signBlankSingle(float value);
/// The shortest text that reads back as the same single-precision number, with a
/// decimal comma: "3500", "12,5", "0,1".
QString shortestSingle(float value);

/// Day number: days since 30 December 1899 (1 January 2006 is 38718).
int dayNumber(const QDate& date);
QDate dateOfDayNumber(qint64 day);

/// Recognises a date as the Swedish settings do: "2000-12-31", "01-12-31",
/// "01/12/31", "2006-1-1", "20001231" is refused. Two-digit years 00-29 are 20xx,
/// 30-99 are 19xx.
bool recogniseDate(const QString& text, QDate* out);

/// Swedish names, in small letters: monthName(3) = "mars", dayName(1) = "måndag"
/// (Qt's numbering, Monday = 1).
QString monthName(int month);
QString dayName(int dayOfWeek);

/// "yyyy-mm-dd", "yy-mm-dd" and the other numeric date patterns.
QString isoDate(const QDate& date);       // yyyy-mm-dd
QString shortYearDate(const QDate& date); // yy-mm-dd

} // namespace Conv
