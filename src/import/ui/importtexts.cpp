/*
 * Turns the results of reading, planning and checking prices into Swedish text for the import
 * dialog and the price fetch. The functions keep no state and build on each other: count() picks
 * singular or plural, and dayText() writes the dates. Texts that list lines or days end each line
 * with a break and are empty when there is nothing to tell, so callers can join them without
 * checks.
 */
#include "importtexts.h"

#include "platform/conversions.h"

namespace ImportTexts {

namespace {

// How many unreadable lines are named.
constexpr int LinesShown = 5;

} // namespace

// None has no text of its own and shares the general one with Unreadable, so ask only after an
// error has been found.
QString tableError(CsvTable::Error error) {
    switch (error) {
    case CsvTable::Error::Empty:
        return QStringLiteral("Filen är tom.");
    case CsvTable::Error::Binary:
        return QStringLiteral("Filen är ingen textfil.");
    case CsvTable::Error::TooLarge:
        // Whole MB of 1024 * 1024 bytes; the division drops any remainder.
        return QStringLiteral("Filen är för stor: högst %1 MB kan läsas.")
            .arg(CsvTable::MaxBytes / (1024 * 1024));
    case CsvTable::Error::TooManyLines:
        return QStringLiteral("Filen har för många rader: högst %1 rader kan läsas.").arg(CsvTable::MaxLines);
    case CsvTable::Error::NotAFile:
        return QStringLiteral(
            "Det valda är ingen vanlig fil (en mapp, en namngiven rörledning eller en enhet).");
    case CsvTable::Error::Unreadable:
    case CsvTable::Error::None:
        break;
    }
    return QStringLiteral("Filen kan inte läsas.");
}

// None gives an empty text. A new Error value needs a case here, or the user sees nothing.
QString planError(PriceHistory::Error error) {
    switch (error) {
    case PriceHistory::Error::NoRows:
        return QStringLiteral("Filen har bara en rubrikrad och inga rader med kurser.");
    case PriceHistory::Error::NoDateColumn:
        return QStringLiteral("Filen har ingen kolumn med datum (åååå-mm-dd, dd.mm.åååå eller dd/mm/åååå).");
    case PriceHistory::Error::NoPriceColumn:
        return QStringLiteral("Filen har ingen kolumn med kurser.");
    case PriceHistory::Error::NoStartPrice:
        return QStringLiteral("Innehavet har ingen startkurs.");
    case PriceHistory::Error::None:
        break;
    }
    return QString();
}

QString reason(PriceHistory::Reason reason) {
    switch (reason) {
    case PriceHistory::Reason::BadDate:
        return QStringLiteral("datum saknas eller är felaktigt");
    case PriceHistory::Reason::BadPrice:
        return QStringLiteral("kurs saknas eller är felaktig");
    case PriceHistory::Reason::NotPositive:
        return QStringLiteral("kursen är 0 eller lägre");
    case PriceHistory::Reason::TooHigh:
        return QStringLiteral("mer än 1000 % ökning");
    case PriceHistory::Reason::AfterToday:
        return QStringLiteral("datum efter idag");
    case PriceHistory::Reason::WrongFieldCount:
        return QStringLiteral("fler fält än rubrikraden");
    case PriceHistory::Reason::OpenQuote:
        return QStringLiteral("ett citattecken stängs inte, raderna slukas");
    }
    return QString();
}

// Only exactly 1 takes the singular, so 0 reads "0 kurser". The words are read as UTF-8, which
// keeps å, ä and ö right.
QString count(int n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

QString unreadable(const QVector<PriceHistory::Unreadable>& lines) {
    if (lines.isEmpty()) return QString();
    int total = 0;
    for (const PriceHistory::Unreadable& u : lines)
        total += u.lastLine > u.line ? u.lastLine - u.line + 1 : 1;
    QString text = count(total, "rad", "rader") + QStringLiteral(" kan inte läsas:\r\n");
    for (int i = 0; i < std::min<int>(LinesShown, lines.size()); ++i) {
        const PriceHistory::Unreadable& u = lines[i];
        const QString where = u.lastLine > u.line ? QStringLiteral("rad %1–%2").arg(u.line).arg(u.lastLine)
                                                  : QStringLiteral("rad %1").arg(u.line);
        text += QStringLiteral("   %1: %2\r\n").arg(where, reason(u.reason));
    }
    // With 8 entries, five are named above and 3 are left for this line.
    if (lines.size() > LinesShown)
        text += QStringLiteral("   ... och %1 till\r\n").arg(lines.size() - LinesShown);
    return text;
}

QString beforeStart(const PriceHistory::Plan& plan, const QDate& startDate) {
    if (plan.beforeStart <= 0) return QString();
    return count(plan.beforeStart, "kurs", "kurser") +
           QStringLiteral(" före startdagen %1 lämnas ute.\r\n").arg(Conv::isoDate(startDate));
}

QString dayText(int day) {
    return Conv::isoDate(Conv::dateOfDayNumber(day));
}

// Rise is measured from the start price and Jump from the price before, each with its own limit.
// Any other value gets the Jump text, so pass only days asked about.
QString askedDay(const PriceHistory::DayPrice& day) {
    const QString since = day.asked == PriceHistory::Asked::Rise ? QStringLiteral("startkursen")
                                                                 : QStringLiteral("föregående kurs");
    return QStringLiteral("%1 %2: mer än %3 % ökning sedan %4")
        .arg(dayText(day.day), day.priceText())
        .arg(day.asked == PriceHistory::Asked::Rise ? PriceRules::AskedRise : PriceRules::AskedJump)
        .arg(since);
}

// The sixth day asked about ends the loop. With askedCount 7, five days are named and the last
// line says 2 more; the number comes from the plan's count, not from the loop.
QString askedDays(const PriceHistory::Plan& plan, const QString& indent) {
    QString text;
    int named = 0;
    for (const PriceHistory::DayPrice& d : plan.days) {
        if (d.asked == PriceHistory::Asked::No) continue;
        if (named++ == LinesShown) break;
        text += indent + askedDay(d) + QStringLiteral("\r\n");
    }
    if (plan.askedCount > LinesShown)
        text += indent + QStringLiteral("... och %1 till\r\n").arg(plan.askedCount - LinesShown);
    return text;
}

} // namespace ImportTexts
