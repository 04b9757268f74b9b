// The price import of 5,000, 20,000 and 40,000 daily prices into one holding of a fund file in
// which every one of those days already holds a point: reading, checking and storing with its
// undo record, beside a floor of a minimal parse and one prepared INSERT of each point and one of
// its price as given, in one transaction on plain sqlite3.
// Run with QT_QPA_PLATFORM=offscreen.

#include "benchhome.h"
#include "document/funddocument.h"
#include "import/csvtable.h"
#include "import/pricehistory.h"
#include "model/pricerules.h"
#include "platform/clock.h"
#include "platform/conversions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <sqlite3.h>

namespace {

const int HoldingCount = 12;
// The longest CSV below has 40000 lines, 39999 of them prices, so its days fit within the points
// stored for each holding. A longer CSV would bring days without a stored point, and the count of
// replaced points would then stop the benchmark.
const int Days = 40000;
const int Runs = 5;
const int ChosenId = 5;

// Writes the given number of prices plus a header, oldest day first. The day i days before the
// last one gets 10 + (i % 400) / 40, so i = 100 gives 12.50 and the pattern starts over every 400
// days. The stream is declared after the file and so is destroyed first, flushing its text while
// the file is still open.
bool writeHistory(const QString& path, int lines) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QTextStream text(&out);
    text << "Datum;Stängn.kurs\n";
    // The newest price is yesterday's, so today is not among the imported days.
    const QDate last = Clock::today().addDays(-1);
    for (int i = lines - 1; i >= 0; --i)
        text << last.addDays(-i).toString(Qt::ISODate) << ';' << Conv::formatFixed(10.0 + (i % 400) / 40.0, 2)
             << '\n';
    return true;
}

// The floor: split the lines, read date and price, and insert each point and its price as given
// with one prepared statement each in one transaction, on plain sqlite3 (QtSql's own cost per
// line is not the limit).
int floorImport(sqlite3* db, const QString& csv) {
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', ?, ?, ?)",
                       -1, &insert, nullptr);
    sqlite3_stmt* exact = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO KURSER (KontoId, XCord, Kurs) VALUES (?, ?, ?)", -1,
                       &exact, nullptr);
    int stored = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(';');
        if (fields.size() < 2) continue;
        const QDate date = QDate::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
        const float price = QByteArray(fields[1]).replace(',', '.').toFloat();
        sqlite3_bind_int(insert, 1, Conv::dayNumber(date));
        sqlite3_bind_int(insert, 2, int(*PriceRules::changeSince(10.0f, price)));
        sqlite3_bind_int(insert, 3, ChosenId);
        sqlite3_bind_int(exact, 1, ChosenId);
        sqlite3_bind_int(exact, 2, Conv::dayNumber(date));
        sqlite3_bind_double(exact, 3, price);
        if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_step(exact) == SQLITE_DONE) ++stored;
        sqlite3_reset(insert);
        sqlite3_reset(exact);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(exact);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return stored;
}

// Removes what the floor added, so that each run starts from the same file.
qint64 lastRowid(sqlite3* db) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(rowid) FROM PLOTTDATA", -1, &q, nullptr);
    const qint64 top = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : 0;
    sqlite3_finalize(q);
    return top;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchHome home;
    if (!home.makeFile(out, HoldingCount, Days)) return 1;
    const QString floorPath = home.path + ".floor.mdb";
    if (!QFile::copy(home.path, floorPath)) return 1;

    // The program stores through the fund file's document, as the import does.
    FundDocument doc;
    sqlite3* floorDb = nullptr;
    if (!doc.open(home.path) || sqlite3_open(QFile::encodeName(floorPath).constData(), &floorDb) != SQLITE_OK)
        return 1;
    // The prices as given are kept beside the points, in the program's table of them.
    sqlite3_exec(floorDb,
                 "CREATE TABLE KURSER (KontoId INTEGER NOT NULL, XCord INTEGER NOT NULL, Kurs REAL NOT NULL, "
                 "PRIMARY KEY (KontoId, XCord)) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);

    PriceHistory::Holding holding;
    holding.kontoId = ChosenId;
    holding.startPriceText = QStringLiteral("10");

    out << QString::asprintf("fund file: %d holdings x %d points; every imported day replaces a stored point",
                             HoldingCount, Days)
        << Qt::endl;
    for (int lines : {5000, 20000, 40000}) {
        const QString csv = home.path + QString::number(lines) + ".csv";
        // The header is one of the file's lines.
        const int prices = lines - 1;
        if (!writeHistory(csv, prices)) return 1;
        QVector<double> program, floor;
        QElapsedTimer timer;
        for (int run = 0; run <= Runs; ++run) {
            timer.start();
            const PriceHistory::Plan plan = PriceHistory::plan(CsvTable::read(csv), holding, Clock::today());
            PriceUndo undo;
            const bool stored = doc.storePrices(ChosenId, PriceHistory::run(plan), &undo) ==
                                FundDocument::PriceStored::Stored;
            const double p = timer.nsecsElapsed() / 1e6;
            if (!stored || plan.days.size() != prices || undo.replaced.size() != prices) {
                out << "the import did not complete" << Qt::endl;
                return 1;
            }
            const qint64 before = lastRowid(floorDb);
            timer.start();
            const int floorStored = floorImport(floorDb, csv);
            const double f = timer.nsecsElapsed() / 1e6;
            if (floorStored != prices) {
                out << "the floor did not complete" << Qt::endl;
                return 1;
            }
            const QByteArray drop = "DELETE FROM PLOTTDATA WHERE rowid > " + QByteArray::number(before);
            sqlite3_exec(floorDb, drop.constData(), nullptr, nullptr, nullptr);
            if (run > 0) { // the first run warms the caches
                program.append(p);
                floor.append(f);
            }
        }
        out << "== " << lines << " lines (with the header)" << Qt::endl;
        printRatio(out, "read, check and store with its undo",
                   "minimal parse + one prepared INSERT of a point and one of its price on plain sqlite3",
                   program, floor);
    }
    sqlite3_close(floorDb);
    return 0;
}
