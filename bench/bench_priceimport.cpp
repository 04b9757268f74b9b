// "Importera kurser..." of twenty years of daily prices (7,300 lines) into one holding of a
// large fund file, every day replacing a stored point: reading, storing, and the whole command
// from the menu to the redrawn diagram; the store beside its floor on plain QtSql.
// Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "benchhome.h"
#include "import/csvtable.h"
#include "import/pricehistory.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSqlQuery>
#include <QTextStream>

namespace {

const int HoldingCount = 99;
const int Days = 7300;
const int Runs = 5;
const int Chosen = 50;

// Answers the import's question with Yes and its file dialog with the history file.
class YesDialogs : public QuietDialogs {
public:
    QString file;
    int msgBox(const QString&, int, const QString&) override { return Yes; }
    QString openFileName(const FileDialogOptions&) override { return file; }
};

bool writeHistory(const QString& path) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QTextStream text(&out);
    text << "Datum;Stängn.kurs\n";
    const QDate last = Clock::today().addDays(-1);
    for (int i = Days - 1; i >= 0; --i)
        text << last.addDays(-i).toString(Qt::ISODate) << ';' << Conv::formatFixed(10.0 + (i % 400) / 40.0, 2)
             << '\n';
    return true;
}

// The floor: the same deletes and inserts of the days on plain QtSql, in one transaction.
void floorStore(QSqlDatabase& db, const PriceHistory::Plan& plan) {
    db.transaction();
    QSqlQuery remove(db), insert(db);
    remove.prepare(QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?"));
    insert.prepare(
        QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', ?, ?, ?)"));
    for (const PriceHistory::DayPrice& d : plan.days) {
        remove.bindValue(0, Chosen);
        remove.bindValue(1, d.day);
        remove.exec();
        insert.bindValue(0, d.day);
        insert.bindValue(1, d.change);
        insert.bindValue(2, Chosen);
        insert.exec();
    }
    db.commit();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchHome home;
    if (!home.makeFile(out, HoldingCount, Days)) return 1;
    const QString csv = home.path + ".csv";
    if (!writeHistory(csv)) return 1;
    YesDialogs dialogs;
    dialogs.file = csv;
    Dialogs::setInstance(&dialogs);

    const auto window = home.startWindow();
    FrmVesk& w = *window;
    ui(w).lstFonder->setCurrentRow(Chosen - 1);
    Recordset& rs = w.document().basData().recordset();
    rs.setAbsolutePosition(Chosen - 1);
    PriceHistory::Holding holding;
    holding.kontoId = Chosen;
    holding.fondNr = QStringLiteral("123 456");
    holding.startPriceText = QStringLiteral("10");
    holding.sharesText = QStringLiteral("100");
    holding.plottSkala = QStringLiteral("150/-100");

    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(home.path);
    floorDb.open();

    QVector<double> reading, storing, floor, command;
    QElapsedTimer timer;
    for (int run = 0; run <= Runs; ++run) {
        timer.start();
        const PriceHistory::Plan plan = PriceHistory::plan(CsvTable::read(csv), holding, Clock::today());
        const double r = timer.nsecsElapsed() / 1e6;
        timer.start();
        const bool stored = PriceHistory::store(w.document().db().db(), holding, plan);
        const double s = timer.nsecsElapsed() / 1e6;
        if (!stored || plan.days.size() != Days) {
            out << "the import did not complete" << Qt::endl;
            return 1;
        }
        timer.start();
        floorStore(floorDb, plan);
        const double f = timer.nsecsElapsed() / 1e6;
        timer.start();
        ui(w).mnuImport->trigger();
        const double c = timer.nsecsElapsed() / 1e6;
        if (run > 0) { // the first run warms the caches
            reading.append(r);
            storing.append(s);
            floor.append(f);
            command.append(c);
        }
    }
    out << QString::asprintf("fund file: %d holdings x %d points; history of %d lines", HoldingCount, Days,
                             Days)
        << Qt::endl;
    out << QString::asprintf("read and check the file: %.1f ms (median of %d)", median(reading), Runs)
        << Qt::endl;
    out << QString::asprintf("store %d points and the row: %.1f ms (median of %d)", Days, median(storing),
                             Runs)
        << Qt::endl;
    out << QString::asprintf("floor, the same deletes and inserts on plain QtSql: %.1f ms (median of %d)",
                             median(floor), Runs)
        << Qt::endl;
    out << QString::asprintf("ratio: %.2f", median(storing) / median(floor)) << Qt::endl;
    out << QString::asprintf("whole command, menu to redrawn diagram: %.1f ms (median of %d)",
                             median(command), Runs)
        << Qt::endl;
    w.close();
    Dialogs::setInstance(nullptr);
    return 0;
}
