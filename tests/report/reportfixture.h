#pragma once

// Fund files of a few holdings for the totals and printing tests, and the window started on them.

#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

namespace ReportFixture {

// The diagram's window on the tests' today starts on 1 March 2005.
inline const int L = 38412; // day number of 1 March 2005

inline QString sqlText(const QString& text) {
    return text.isNull() ? QStringLiteral("NULL") : u'\'' + QString(text).replace(u'\'', "''") + u'\'';
}

/// One holding of `shares` at `price`, its stored start value their product, with its latest figures.
struct Holding {
    int id = 1;
    QString namn = QStringLiteral("Anna");
    double shares = 1;
    double price = 100;
    QString kursVarde = QStringLiteral("0");
    QString fondNr = QStringLiteral("123 456");
    QString senasteKurs = QStringLiteral("0");
    QString plottSkala = QStringLiteral("30/-20");
    QString startData = QStringLiteral("x");
    QString procent = QStringLiteral("0 %");
    int senasteDatum = 38700;

    QString sql() const {
        return QStringLiteral(
                   "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, "
                   "\"VärdeKr\", Namn, \"PlottFärg\", SenasteDatum, SenasteKurs, Procent, \"KursVärde\", "
                   "PlottSkala, StartData) VALUES (%1, 'Fond %1', %2, '2005-03-01', %3, %4, %5, %6, 255, "
                   "%7, %8, %9, %10, %11, %12)")
            .arg(id)
            .arg(sqlText(fondNr))
            .arg(shares, 0, 'g', 17)
            .arg(price, 0, 'g', 17)
            .arg(shares * price, 0, 'g', 17)
            .arg(sqlText(namn))
            .arg(senasteDatum)
            .arg(sqlText(senasteKurs), sqlText(procent), sqlText(kursVarde), sqlText(plottSkala),
                 sqlText(startData));
    }
};

/// Price points of a holding: (days after 1 March 2005, per cent).
inline QString points(int id, const QVector<QPoint>& dayAndChange) {
    QStringList rows;
    for (const QPoint& p : dayAndChange)
        rows << QStringLiteral("('123 456', %1, %2, %3)").arg(L + p.x()).arg(p.y()).arg(id);
    return QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ") + rows.join(", ");
}

/// Starts the window on the fund file "Prov.mdb" made of the statements, its window active.
using PriceFixture::start;

/// The text of a PDF file as pdftotext lays it out, each line's blanks run together.
inline QStringList pdfLines(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {QStringLiteral("<pdftotext failed>")};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    return lines;
}

} // namespace ReportFixture
