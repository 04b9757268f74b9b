/*
 * Turns typed text into numbers and dates, and numbers, days and months into text, without keeping
 * state between calls. The readers that return bool give false on bad text and then leave *out
 * untouched; out may be null when only the check is wanted. Formatting first breaks a value into
 * decimal digits and an exponent with decimalOf(), and then places the point by string work, so
 * that no further binary rounding comes in. Typed numbers may use comma or point, while the output
 * functions differ in which they write.
 */
#include "platform/conversions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace Conv {

namespace {

// Day 0 of the day numbers, so 1900-01-01 is day 2 and earlier dates than this one are negative.
// Stored day numbers would shift if it changed.
const QDate DayZero(1899, 12, 30);

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The decimal digits of |value| rounded to `digits` significant places:
// |value| = 0.<mantissa> * 10^exponent. Trailing zeros are dropped.
struct Decimal {
    // Digits only, the first one not zero; empty stands for the value zero.
    std::string mantissa;
    int exponent = 0;
};

// 12.5 with 15 digits prints as "1.25000000000000e+01", which gives mantissa "125" and exponent 2,
// as 0.125 * 10^2. The sign is lost here, so callers pass it on themselves. Only digits are picked
// out, so a locale's decimal sign does no harm.
Decimal decimalOf(double value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
    Decimal d;
    for (const char* p = buf; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') d.mantissa += *p;
    }
    const char* e = std::strchr(buf, 'e');
    d.exponent = (e ? std::atoi(e + 1) : 0) + 1;
    while (!d.mantissa.empty() && d.mantissa.back() == '0')
        d.mantissa.pop_back();
    return d;
}

// The fewest significant digits (at most 7, as a single is shown) that read back as the same float.
Decimal shortestFloatDecimal(float value) {
    // For 0.1f one digit is enough: "1e-01" reads back as the same float, so it shows as .1 and
    // not as the longer digits of its double. snprintf and strtof follow the same locale, which
    // the read-back depends on.
    for (int digits = 1; digits < 7; ++digits) {
        Decimal d = decimalOf(value, digits);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) return d;
    }
    return decimalOf(value, 7);
}

// Writes a decimal in the plain form ("12.5", ".5" without the leading zero when
// asked) or, for magnitudes that would need it, with an exponent ("1.5E+16").
QString render(const Decimal& d, bool negative, QChar point, bool leadingZero, int maxExponent) {
    if (d.mantissa.empty()) return QStringLiteral("0");
    QString out = negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(d.mantissa.c_str());
    const int e = d.exponent;
    // The shown exponent is one less than e, because the point moves behind the first digit. With
    // maxExponent 15, mantissa "15" and e 17 give "1.5E+16"; 0.0001 has e -3 and stays plain,
    // while 0.00001 has e -4 and becomes "1E-05".
    if (e > maxExponent || e < -3) {
        out += digits.left(1);
        if (digits.size() > 1) out += point + digits.mid(1);
        const int shown = e - 1;
        out += shown < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QStringLiteral("%1").arg(std::abs(shown), 2, 10, QLatin1Char('0'));
        return out;
    }
    if (e <= 0) {
        if (leadingZero) out += u'0';
        out += point + QString(-e, u'0') + digits;
    } else if (digits.size() <= e) {
        // A whole number gets back the zeros that decimalOf() dropped: "12" with e 4 becomes
        // "1200".
        out += digits + QString(e - digits.size(), u'0');
    } else {
        out += digits.left(e) + point + digits.mid(e);
    }
    return out;
}

} // namespace

// Stricter than leadingNumber(): the whole text must be one number. "12,5" and "12.5" both give
// 12.5, but "1 234", "1e5" and "1.234,5" are refused, as inner blanks, exponents and a second
// separator are not accepted.
bool toNumber(const QString& text, double* out) {
    const QString t = text.trimmed();
    int i = 0;
    QString plain;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-') plain += u'-';
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            plain += c;
            seenDigit = true;
        } else if ((c == u',' || c == u'.') && !seenPoint) {
            plain += u'.';
            seenPoint = true;
        } else {
            return false;
        }
    }
    if (!seenDigit) return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

bool toSingle(const QString& text, float* out) {
    double v = 0;
    // The range is tested before the cast, because converting a double outside float's range is
    // undefined.
    if (!toNumber(text, &v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    if (out) *out = static_cast<float>(v);
    return true;
}

bool toWhole(const QString& text, qint64* out) {
    double v = 0;
    // Beyond 2^63 a double no longer names a whole number the program could hold.
    if (!toNumber(text, &v) || std::fabs(v) >= 9.2e18) return false;
    // Decimals are rounded rather than refused: "2,5" gives 2 and "3,5" gives 4.
    if (out) *out = roundHalfEven(v);
    return true;
}

qint64 roundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    const double below = std::floor(value);
    const double rest = value - below;
    double r = below;
    // A half goes to the even neighbour, also below zero: -2.5 has floor -3, which is odd, so the
    // result is -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) r = below + 1.0;
    // Clamped before the cast, which would be undefined for a value outside qint64.
    if (r >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

// 0.125 with two decimals scales to 12.5 and gives 0.12; 0.375 scales to 37.5 and gives 0.38.
// formatFixed() rounds halves away from zero instead, and shows 0.125 as "0,13".
double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // A value too large for its decimals has none to round.
    if (!std::isfinite(scaled)) return value;
    const double below = std::floor(scaled);
    const double rest = scaled - below;
    double r = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) r = below + 1.0;
    return r / scale;
}

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return QString::number(value);
    decimals = std::max(0, decimals);
    // Round the value's 15 significant decimal digits, not its binary form,
    // so that 2,675 gives "2,68" as typed.
    Decimal d = decimalOf(value, 15);
    std::string digits = d.mantissa;
    int e = d.exponent;
    // How many digits survive, counted from the first of the mantissa. For 2.675 with two
    // decimals: "2675", e 1, keep 3, so the 5 rounds "267" up to "268". Below 0 the value lies too
    // far under the last decimal to round up to it.
    const int keep = e + decimals;
    if (keep < 0 || digits.empty()) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // The carry ran through every kept digit: 9.99 with one decimal goes from "99" to
                // "00" to "100", and e grows to 2, giving "10,0". With no digit kept, 0.6 without
                // decimals becomes "1" the same way.
                digits.insert(digits.begin(), '1');
                ++e;
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }

    QString whole;
    QString frac;
    if (digits.empty()) {
        whole = QStringLiteral("0");
        frac = QString(decimals, u'0');
    } else if (e <= 0) {
        whole = QStringLiteral("0");
        frac = QString(-e, u'0') + QString::fromLatin1(digits.c_str());
    } else {
        const QString all = QString::fromLatin1(digits.c_str());
        whole = all.left(e);
        frac = all.mid(e);
    }
    // A negative value that rounds to zero loses its sign: -0.004 with two decimals is "0,00".
    const bool nonZero = digits.find_first_not_of('0') != std::string::npos;
    QString out = (value < 0 && nonZero) ? QStringLiteral("-") : QString();
    out += whole;
    if (decimals > 0) out += u',' + frac;
    return out;
}

QString wholeText(qint64 value) {
    return QString::number(value);
}

// Reads as far as the text makes a number and ignores blanks even between digits: "12 300 kr"
// gives 12300. Only a point is a decimal sign, so "12,5" gives 12. Text without a leading number
// gives 0, which cannot be told from a real zero.
double leadingNumber(const QString& text) {
    QString plain;
    bool seenPoint = false;
    bool seenSign = false;
    bool seenDigit = false;
    for (const QChar c : text) {
        if (isBlank(c)) continue;
        if ((c == u'-' || c == u'+') && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            if (c == u'-') plain += u'-';
        } else if (c >= u'0' && c <= u'9') {
            plain += c;
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            plain += u'.';
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0.0;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? v : 0.0;
}

// A blank takes the place of the minus sign, and the zero before the point is left out: 0.5 gives
// " .5" and -0.5 gives "-.5".
QString signBlank(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    const QString body = render(decimalOf(value, 15), value < 0, u'.', false, 15);
    return value < 0 && body.startsWith(u'-') ? body : u' ' + body;
}

QString signBlankSingle(float value) {
    if (!std::isfinite(value)) return QString::number(value);
    const QString body = render(shortestFloatDecimal(value), value < 0, u'.', false, 7);
    return value < 0 && body.startsWith(u'-') ? body : u' ' + body;
}

QString shortestSingle(float value) {
    if (!std::isfinite(value)) return QString::number(value);
    return render(shortestFloatDecimal(value), value < 0, u',', true, 7);
}

int dayNumber(const QDate& date) {
    // An invalid date gives 0, the same as day zero itself, since daysTo() returns 0 for it.
    return static_cast<int>(DayZero.daysTo(date));
}

QDate dateOfDayNumber(qint64 day) {
    return DayZero.addDays(day);
}

bool recogniseDate(const QString& text, QDate* out) {
    const QString t = text.trimmed();
    QChar sep;
    for (const QChar c : t) {
        if (c == u'-' || c == u'/') {
            sep = c;
            break;
        }
    }
    if (sep.isNull()) return false;
    // Split at the first separator found, so mixed ones such as "2024-01/02" give two parts and
    // are refused.
    const QStringList parts = t.split(sep);
    if (parts.size() != 3) return false;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > (i == 0 ? 4 : 2)) return false;
        for (const QChar c : p) {
            if (c < u'0' || c > u'9') return false;
        }
        numbers[i] = p.toInt();
    }
    int year = numbers[0];
    const int yearDigits = static_cast<int>(parts[0].size());
    // Two-digit years fall in 1930 to 2029: "29" is 2029 and "30" is 1930. Years of one or three
    // digits, and four-digit ones below 100, are refused.
    if (yearDigits == 2)
        year += year < 30 ? 2000 : 1900;
    else if (yearDigits != 4 || year < 100)
        return false;
    const QDate date(year, numbers[1], numbers[2]);
    if (!date.isValid()) return false;
    if (out) *out = date;
    return true;
}

QString monthName(int month) {
    static const char* const names[] = {"januari",   "februari", "mars",     "april",
                                        "maj",       "juni",     "juli",     "augusti",
                                        "september", "oktober",  "november", "december"};
    if (month < 1 || month > 12) return QString();
    return QString::fromLatin1(names[month - 1]);
}

// Counts from Monday as 1, like QDate::dayOfWeek(), whose 0 for an invalid date gives an empty
// name.
QString dayName(int dayOfWeek) {
    static const char16_t* const names[] = {u"måndag", u"tisdag", u"onsdag", u"torsdag",
                                            u"fredag", u"lördag", u"söndag"};
    if (dayOfWeek < 1 || dayOfWeek > 7) return QString();
    return QString::fromUtf16(names[dayOfWeek - 1]);
}

QString isoDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// recogniseDate() reads this back to the same date only for the years 1930 to 2029.
QString shortYearDate(const QDate& date) {
    return date.toString(QStringLiteral("yy-MM-dd"));
}

} // namespace Conv
