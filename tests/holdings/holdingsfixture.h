#pragma once

// The window started on a fund file of a few holdings and switched to holdings mode, with
// helpers that type into the grid as the user does.

#include "../report/reportfixture.h"
#include "app/frmvesk.h"
#include "holdings/holdingsmodel.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

namespace HoldingsFixture {

using ReportFixture::Holding;

/// Holdings 1, 3 and 7 in that order; the first row carries the curve selection 1, 3, 7.
inline QVector<Holding> threeHoldings() {
    Holding a;
    a.id = 1;
    a.plottSkala = QStringLiteral(" 1. 3. 7./45/-30");
    Holding b;
    b.id = 3;
    b.namn = QStringLiteral("Bertil");
    b.plottSkala = QStringLiteral("30/-20");
    Holding c;
    c.id = 7;
    c.plottSkala = QStringLiteral("60/-40");
    return {a, b, c};
}

/// The statements of a fund file of these holdings, each with two price points.
inline QStringList statementsOf(const QVector<Holding>& holdings) {
    QStringList statements;
    for (const Holding& h : holdings)
        statements << h.sql() << ReportFixture::points(h.id, {{0, 0}, {40, 5}});
    return statements;
}

/// The window on these holdings, in holdings mode.
inline FrmVesk& open(WindowFixture& f, const QVector<Holding>& holdings, QString* path) {
    FrmVesk& w = ReportFixture::start(f, statementsOf(holdings), path);
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    QCoreApplication::processEvents();
    return w;
}

inline QTableView* grid(FrmVesk& w) {
    return w.findChild<QTableView*>(QStringLiteral("DBGrid"));
}
inline HoldingsModel* model(FrmVesk& w) {
    return static_cast<HoldingsModel*>(grid(w)->model());
}

/// The widget with the focus, where the next key goes.
inline QWidget* focused(FrmVesk& w) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &w;
}

/// Types a text key by key where the focus is.
inline void type(FrmVesk& w, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(focused(w), c.toLatin1());
}
inline void press(FrmVesk& w, Qt::Key key) {
    QTest::keyClick(focused(w), key);
    QCoreApplication::processEvents();
}

/// Puts the cursor on a cell: grid column 0 to 6 of a row.
inline void goTo(FrmVesk& w, int row, int colIndex) {
    QTableView* g = grid(w);
    g->setFocus();
    g->setCurrentIndex(g->model()->index(row, colIndex + 1));
    QCoreApplication::processEvents();
}

/// Types the cells of the empty last row from column 0 on, each followed by Enter but the last.
inline void typeRow(FrmVesk& w, const QStringList& cells) {
    goTo(w, model(w)->blankRow(), 0);
    for (int i = 0; i < cells.size(); ++i) {
        type(w, cells[i]);
        // Enter leaves the name column only by its own commit; the other columns move right.
        if (i == 0) {
            press(w, Qt::Key_Return);
            press(w, Qt::Key_Right);
        } else if (i + 1 < cells.size()) {
            press(w, Qt::Key_Return);
        }
    }
}

/// Marks a row at its record selector.
inline void markRow(FrmVesk& w, int row) {
    QHeaderView* selectors = grid(w)->verticalHeader();
    const QPoint at(selectors->width() / 2,
                    selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

/// One column of a holding in the fund file.
inline QVariant field(WindowFixture& f, const QString& path, int kontoId, const QString& column) {
    return f.sqlValue(path, "SELECT \"" + column + "\" FROM FONDDATA WHERE KontoId = ?", {kontoId});
}

/// Every row of a table as text, to tell that nothing changed.
inline QString tableText(WindowFixture& f, const QString& path, const QString& table) {
    QString all;
    QSqlQuery q(f.sql(path));
    if (!q.exec(QStringLiteral("SELECT * FROM ") + table)) return QStringLiteral("<no table>");
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            all += q.value(i).toString() + (q.isNull(i) ? QStringLiteral("<null>|") : QStringLiteral("|"));
        all += u'\n';
    }
    return all;
}
inline QString everything(WindowFixture& f, const QString& path) {
    return tableText(f, path, QStringLiteral("FONDDATA ORDER BY KontoId")) +
           tableText(f, path, QStringLiteral("PLOTTDATA ORDER BY KontoId, XCord"));
}

} // namespace HoldingsFixture
