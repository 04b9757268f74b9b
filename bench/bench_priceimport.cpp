// The price import of 5,000, 20,000 and 40,000 daily prices into one holding of a fund file in
// which every one of those days already holds a point: reading, checking and storing with its
// undo record, beside a floor of a minimal parse and one prepared INSERT in one transaction.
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

namespace {

const int HoldingCount = 12;
const int Days = 40000;
const int Runs = 5;
const int ChosenId = 5;

bool writeHistory(const QString& path, int lines) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QTextStream text(&out);
    text << "Datum;Stängn.kurs\n";
    const QDate last = Clock::today().addDays(-1);
    for (int i = lines - 1; i >= 0; --i)
        text << last.addDays(-i).toString(Qt::ISODate) << ';' << Conv::formatFixed(10.0 + (i % 400) / 40.0, 2)
             << '\n';
    return true;
}

// The floor: split the lines, read date and price, and insert each point with one prepared statement.
int floorImport(QSqlDatabase& db, const QString& csv) {
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?)"));
    int stored = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(';');
        if (fields.size() < 2) continue;
        const QDate date = QDate::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
        const float price = QByteArray(fields[1]).replace(',', '.').toFloat();
        insert.bindValue(0, QStringLiteral("123 456"));
        insert.bindValue(1, Conv::dayNumber(date));
        insert.bindValue(2, int(*PriceRules::changeSince(10.0f, price)));
        insert.bindValue(3, ChosenId);
        if (insert.exec()) ++stored;
    }
    db.commit();
    return stored;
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
    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(floorPath);
    if (!doc.open(home.path) || !floorDb.open()) return 1;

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
            QSqlQuery top(floorDb);
            top.exec(QStringLiteral("SELECT max(rowid) FROM PLOTTDATA"));
            top.next();
            const qint64 before = top.value(0).toLongLong();
            top.finish();
            timer.start();
            const int floorStored = floorImport(floorDb, csv);
            const double f = timer.nsecsElapsed() / 1e6;
            if (floorStored != prices) {
                out << "the floor did not complete" << Qt::endl;
                return 1;
            }
            QSqlQuery(floorDb).exec(QStringLiteral("DELETE FROM PLOTTDATA WHERE rowid > %1").arg(before));
            if (run > 0) { // the first run warms the caches
                program.append(p);
                floor.append(f);
            }
        }
        out << "== " << lines << " lines (with the header)" << Qt::endl;
        printRatio(out, "read, check and store with its undo", "minimal parse + one prepared INSERT", program,
                   floor);
    }
    return 0;
}
