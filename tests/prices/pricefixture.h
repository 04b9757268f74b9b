#pragma once

// A small fund file of five holdings and the window started on it, shared by the
// fund list, price entry and curve selection tests.

#include "app/frmvesk.h"
#include "platform/ui/statusbar.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

namespace PriceFixture {

// Rows in list order: 1 (row 0, carries the selection " 1. 3."), 3, 7, 12, 20.
inline QStringList holdings(const QString& firstScale = QStringLiteral(" 1. 3./30/-20")) {
    const QString insert = QStringLiteral(
        "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, \"Andel%\", "
        "Namn, \"PlottFärg\", SenasteDatum, SenasteKurs, Procent, \"KursVärde\", PlottSkala, StartData) "
        "VALUES ");
    return {
        insert +
            "(1, 'Alfa', '123 456', '2005-03-01', 10, 100, 50, 'Anna', 255, 38700, '0', '0 %', '1000', '" +
            firstScale + "', 'x')",
        insert +
            "(3, 'Beta', '999 999', '2005-06-01', 1, 12.5, 10, 'Anna', 16711680, 38700, NULL, NULL, NULL, "
            "'45/-30', 'x')",
        insert + "(7, 'Gamma', '222 333', '2005-04-01', 10, 50, 20, 'Bertil', 65280, 38740, "
                 "'Senaste : 55,00', '10 %', '550', '15/-10', 'x')",
        insert + "(12, 'Delta', '444 555', '2006-01-15', 120, 90, 40, 'Bertil', 8388736, 38740, "
                 "'Senaste : 88,00', '10 %', '10560', '30/-20', '2004-01-10¶100,0000¶80¶8000¶')",
        insert + "(20, 'Epsilon', '666 777', '2005-05-01', 5, 10, 5, 'Cecilia', 8421504, 38700, '0', '0 %', "
                 "'50', '15/-10', 'x')",
        "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES "
        "('123 456', 38700, 0, 1), ('123 456', 38740, 5, 1), "
        "('999 999', 38700, 0, 3), ('999 999', 38740, 20, 3), "
        "('222 333', 38700, 0, 7), ('222 333', 38740, 10, 7), "
        "('444 555', 38700, 0, 12), ('444 555', 38740, 10, 12), "
        "('666 777', 38700, 0, 20), ('666 777', 38740, -5, 20)",
    };
}

/// Starts the window on a fund file made of the statements, its window active.
inline FrmVesk& start(WindowFixture& f, const QStringList& statements, QString* path = nullptr) {
    const QString file = f.makeFundFile(QStringLiteral("Prov.mdb"), statements);
    if (path) *path = file;
    return f.startOn(file);
}

/// One column of a holding's row, read with plain SQL.
inline QVariant field(WindowFixture& f, const QString& path, int kontoId, const QString& column) {
    return f.sqlValue(path, "SELECT \"" + column + "\" FROM FONDDATA WHERE KontoId = ?", {kontoId});
}

/// Every row of both tables of a fund file, to tell that a command changed nothing at all.
inline QString tables(WindowFixture& f, const QString& path) {
    QString all;
    for (const char* table : {"FONDDATA ORDER BY KontoId", "PLOTTDATA ORDER BY KontoId, XCord, rowid"}) {
        QSqlQuery q(f.sql(path));
        if (!q.exec(QStringLiteral("SELECT * FROM ") + table)) return q.lastError().text();
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                all += q.value(i).toString() + (q.isNull(i) ? "<null>|" : "|");
        all += '\n';
    }
    return all;
}

/// The list row of a holding.
inline int rowOf(FrmVesk& w, int kontoId) {
    for (int i = 0; i < ui(w).lstFonder->count(); ++i)
        if (ui(w).lstFonder->item(i)->text().left(2).trimmed().toInt() == kontoId) return i;
    return -1;
}

/// The widget a key goes to: the focused one, else the window.
inline QWidget* keyTarget(FrmVesk& w) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &w;
}

/// Chooses a holding in the list and presses Enter there, as the user does before typing a price.
inline void chooseForEntry(FrmVesk& w, int kontoId) {
    ui(w).lstFonder->setCurrentRow(rowOf(w, kontoId));
    ui(w).lstFonder->setFocus();
    QTest::keyClick(ui(w).lstFonder, Qt::Key_Return);
    settleDiagram();
}

/// Types a price into the price box and presses Enter.
inline void enterPrice(FrmVesk& w, const QString& typed) {
    ui(w).txtValue->setFocus();
    QTest::keyClicks(ui(w).txtValue, typed);
    QTest::keyClick(ui(w).txtValue, Qt::Key_Return);
    settleDiagram();
}

} // namespace PriceFixture
