/*
 * Checks the files the program makes for a first start: the example fund file, the empty template
 * and the folder they are installed in. The example is built for a given day and then read back by
 * SQL, so its holdings, points and latest texts are held against one another and not against a
 * stored copy. The install tests lead the data folder into the fixture's folder by XDG_DATA_HOME,
 * which has to be set before AppFolder::path() is asked. The tests share one fixture, so they
 * write under names that do not meet.
 */
#include "fundfixture.h"
#include "model/funddb.h"
#include "model/fundfile.h"
#include "platform/appfolder.h"
#include "platform/clock.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Days since 1899-12-30, the count that XCord uses: 2006-02-10 gives 38758.
int dayNumber(const QDate& d) {
    return int(QDate(1899, 12, 30).daysTo(d));
}

} // namespace

class TestExample : public QObject {
    Q_OBJECT

private slots:
    void holdingsOfTheExample();
    void pointsEndTheDayBeforeToday_data();
    void pointsEndTheDayBeforeToday();
    void sameDateSameFile();
    void failedWriteLeavesNothing();
    void installWritesOnlyWhatIsMissing();
    void oldCopyOfTheHelpGoes_data();
    void oldCopyOfTheHelpGoes();

private:
    FundFixture fx;
};

void TestExample::holdingsOfTheExample() {
    const QString file = fx.path("holdings.mdb");
    QString error;
    QVERIFY2(FundFile::createExample(file, QDate(2025, 3, 10), &error), qPrintable(error));
    QVERIFY(FundDb::isFundFile(file));
    QCOMPARE(fx.value(file, "SELECT count(*) FROM FR_FONDDATA").toInt(), 6);
    QCOMPARE(
        fx.value(file,
                 "SELECT group_concat(Namn, '|') FROM (SELECT DISTINCT Namn FROM FONDDATA ORDER BY Namn)")
            .toString(),
        QString("Anna Tarka|Bo Tarka|Cilla Tarka"));
    // A line for a whole account is its holder's first, so that the totals count it at the start
    // and at the latest price alike.
    QCOMPARE(fx.value(file, "SELECT count(*) FROM FONDDATA a WHERE a.FondNr = '999 999' AND EXISTS "
                            "(SELECT 1 FROM FONDDATA b WHERE b.Namn = a.Namn AND b.KontoId < a.KontoId)")
                 .toInt(),
             0);
    // group_concat joins the matching rows, so a lone "-" shows that a whole-account line is there
    // and has no value of its own at the latest price; a second such line would give "-,-".
    QCOMPARE(fx.value(file, "SELECT group_concat(\"KursVärde\") FROM FONDDATA WHERE FondNr = '999 999'")
                 .toString(),
             QString("-"));

    const QList<QVariantList> rows = fx.rows(file, "SELECT * FROM FR_FONDDATA");
    // The first row holds the curve selection alone, so the ranges are fitted at the first start.
    const QString selection = rows.at(0).at(Col::PlottSkala).toString();
    QVERIFY(!selection.contains('/'));
    // The selection is a run of ids two characters wide, each closed by a dot, as in " 1. 3.12.".
    // Splitting at the dots leaves an empty piece at the end, which is dropped, and the padding
    // blank is trimmed before the id is looked up.
    QVERIFY(QRegularExpression("^([ \\d]\\d\\.)+$").match(selection).hasMatch());
    QStringList ids = selection.split('.');
    ids.removeLast();
    for (const QString& id : ids)
        QVERIFY(fx.value(file, "SELECT count(*) FROM FONDDATA WHERE KontoId = ?", {id.trimmed().toInt()})
                    .toInt() == 1);

    int booked = 0;
    for (const QVariantList& row : rows) {
        if (row.at(0).toInt() != rows.at(0).at(0).toInt())
            QCOMPARE(row.at(Col::PlottSkala).toString(), QString());
        QCOMPARE(row.at(Col::VardeKr).toDouble(),
                 row.at(Col::Fondandelar).toDouble() * row.at(Col::KursKr).toDouble());
        QVERIFY(row.at(Col::PlottFarg).toInt() > 0 && row.at(Col::PlottFarg).toInt() <= 0xFFFFFF);
        const QString startData = row.at(Col::StartData).toString();
        // An "x" marks a holding without a booking, whose row still holds its start.
        if (startData == "x") continue;
        ++booked;
        // The first start stays in StartData; the row itself holds the booked statement.
        QVERIFY(startData.endsWith(FundFile::StartDataSeparator));
        // The text ends with the separator, so four fields split into five parts, the last empty:
        // day, units, price and value, for instance 2024-01-02, 12,5000, 100,00 and 1250.
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        QCOMPARE(parts.size(), 5);
        QVERIFY(QRegularExpression("^\\d+,\\d{4}$").match(parts.at(1)).hasMatch());
        const double price = QString(parts.at(2)).replace(',', '.').toDouble();
        const double units = QString(parts.at(1)).replace(',', '.').toDouble();
        QCOMPARE(parts.at(3).toLongLong(), qRound64(units * price));
        // A booking leaves the stored start value as it was, as the totals read it.
        QCOMPARE(fx.value(file, "SELECT \"VärdeKr\" FROM FONDDATA WHERE KontoId = ?", {row.at(0)}).toDouble(),
                 units * price);
        // The points begin on the day of the first start and not on that of the booking, so the
        // earliest point must give back the day in StartData.
        const int firstDay =
            fx.value(file, "SELECT min(XCord) FROM PLOTTDATA WHERE KontoId = ?", {row.at(0)}).toInt();
        QCOMPARE(parts.at(0), QDate(1899, 12, 30).addDays(firstDay).toString(Qt::ISODate));
        QVERIFY(row.at(Col::BokfortDatum).toString() > parts.at(0));
        QVERIFY(row.at(Col::Fondandelar).toDouble() != units);
    }
    // Without this count, an example with no booking at all would pass over the checks in the
    // second half of the loop in silence.
    QCOMPARE(booked, 1);
}

// Days where taking off one day or fifteen months crosses a border: 1 January 2027 has its last
// point in 2026, and fifteen months before 31 December 2024 is 30 September 2023, as addMonths()
// falls back to the last day of a shorter month.
void TestExample::pointsEndTheDayBeforeToday_data() {
    QTest::addColumn<QDate>("today");
    QTest::newRow("10 March") << QDate(2025, 3, 10);
    QTest::newRow("16 February") << QDate(2006, 2, 16);
    QTest::newRow("31 December") << QDate(2024, 12, 31);
    QTest::newRow("leap day") << QDate(2024, 2, 29);
    QTest::newRow("1 January") << QDate(2027, 1, 1);
}

void TestExample::pointsEndTheDayBeforeToday() {
    QFETCH(QDate, today);
    const QString file = fx.path(QStringLiteral("days_%1.mdb").arg(today.toString(Qt::ISODate)));
    QString error;
    QVERIFY2(FundFile::createExample(file, today, &error), qPrintable(error));
    const int yesterday = dayNumber(today) - 1;

    const QList<QVariantList> holdings =
        fx.rows(file, "SELECT KontoId, \"BokförtDatum\", StartData, SenasteDatum, SenasteKurs, Procent, "
                      "\"KursVärde\", FondNr, Fondandelar "
                      "FROM FONDDATA ORDER BY KontoId");
    QCOMPARE(holdings.size(), 6);
    for (const QVariantList& h : holdings) {
        const QVariant id = h.at(0);
        const QVariantList span = fx.rows(file,
                                          "SELECT count(*), count(DISTINCT XCord), min(XCord), max(XCord) "
                                          "FROM PLOTTDATA WHERE KontoId = ?",
                                          {id})
                                      .value(0);
        const int count = span.at(0).toInt(), first = span.at(2).toInt(), last = span.at(3).toInt();
        // One point a day, no day missing, up to yesterday.
        QCOMPARE(span.at(1).toInt(), count);
        // With the days all different, a span as long as the count leaves no room for a gap: 38700
        // to 38702 is 38702 - 38700 + 1 = 3 days, and three points fill them.
        QCOMPARE(last - first + 1, count);
        QCOMPARE(last, yesterday);
        QVERIFY(first >= dayNumber(today.addMonths(-15)));
        QVERIFY(count > 300);

        // A booking moves BokförtDatum on, so for a booked holding the first start is taken from
        // the first field of StartData instead.
        const QString startDate = h.at(2).toString() == "x"
                                      ? h.at(1).toString()
                                      : h.at(2).toString().section(FundFile::StartDataSeparator, 0, 0);
        QCOMPARE(dayNumber(QDate::fromString(startDate, Qt::ISODate)), first);
        // YCord is the change in per cent since the start, so the curve begins at 0.
        QCOMPARE(fx.value(file, "SELECT YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?", {id, first})
                     .toInt(),
                 0);
        QCOMPARE(
            fx.value(file, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = ? AND FondNr = ?", {id, h.at(7)})
                .toInt(),
            count);

        // The latest texts agree with the last point.
        const int lastY =
            fx.value(file, "SELECT YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?", {id, last}).toInt();
        QCOMPARE(h.at(3).toInt(), yesterday);
        QCOMPARE(h.at(5).toString(), QStringLiteral("%1 %").arg(lastY));
        const QRegularExpressionMatch m =
            QRegularExpression("^Senaste : (\\d+),(\\d\\d)$").match(h.at(4).toString());
        QVERIFY2(m.hasMatch(), qPrintable(h.at(4).toString()));
        const double latest = (m.captured(1) + "." + m.captured(2)).toDouble();
        // A line for a whole account shows no value; the others show units times latest price,
        // rounded to a whole number.
        if (h.at(7).toString() == "999 999")
            QCOMPARE(h.at(6).toString(), QString("-"));
        else
            QCOMPARE(h.at(6).toString(), QString::number(qRound64(h.at(8).toDouble() * latest)));
    }
}

// The example may depend on the day handed in but not on chance or on the time of the run: two
// files made for one day must agree in points and holdings.
void TestExample::sameDateSameFile() {
    const QString a = fx.path("same_a.mdb"), b = fx.path("same_b.mdb");
    QVERIFY(FundFile::createExample(a, QDate(2025, 6, 1)));
    QVERIFY(FundFile::createExample(b, QDate(2025, 6, 1)));
    const QString dump = "SELECT group_concat(KontoId || ':' || XCord || ':' || YCord, ',') FROM PLOTTDATA";
    QCOMPARE(fx.value(a, dump), fx.value(b, dump));
    QCOMPARE(fx.rows(a, "SELECT * FROM FONDDATA"), fx.rows(b, "SELECT * FROM FONDDATA"));
}

void TestExample::failedWriteLeavesNothing() {
    // The folders on the way are missing and must not be made; with an invalid date no file may be
    // left either.
    QVERIFY(!FundFile::createExample(fx.path("saknas/mapp/exempel.mdb"), QDate(2025, 6, 1)));
    QVERIFY(!QFileInfo::exists(fx.path("saknas")));
    QVERIFY(!FundFile::createExample(fx.path("ogiltig.mdb"), QDate()));
    QVERIFY(!QFileInfo::exists(fx.path("ogiltig.mdb")));

    // A template written over an existing file replaces it whole, and leaves no part file behind.
    QDir().mkpath(fx.path("ersatt"));
    const QString target = fx.path("ersatt/Ny.mdb");
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Plain text is no SQLite file, so isFundFile() below can succeed only if the old content was
    // replaced.
    f.write("gammalt");
    f.close();
    QVERIFY(FundFile::createTemplate(target));
    QVERIFY(FundDb::isFundFile(target));
    // Hidden files are listed too, so a leftover part file with a leading dot would show.
    QCOMPARE(QDir(fx.path("ersatt")).entryList(QDir::Files | QDir::Hidden), QStringList{"Ny.mdb"});
    QCOMPARE(fx.value(target, "SELECT count(*) FROM FONDDATA").toInt(), 0);
}

void TestExample::installWritesOnlyWhatIsMissing() {
    qputenv("XDG_DATA_HOME", fx.path("data").toUtf8());
    MockClock clock(QDateTime(QDate(2006, 2, 10), QTime(9, 0)));
    Clock::setInstance(&clock);
    const QString folder = AppFolder::path();
    QCOMPARE(folder, fx.path("data") + "/VeskFonder/");

    AppFolder::install();
    FundFile::installMissing(folder, Clock::today());
    for (const char* name : {"Db0.dat", "Tarka_exempel.mdb", "Grid.dib"})
        QVERIFY2(QFileInfo::exists(folder + name), name);
    // The help is the program's own: no copy of it in the folder.
    QVERIFY(!QFileInfo::exists(folder + "Kurvix.html"));
    QVERIFY(FundDb::isFundFile(folder + "Db0.dat"));
    QCOMPARE(fx.value(folder + "Db0.dat", "SELECT count(*) FROM FONDDATA").toInt(), 0);
    QCOMPARE(fx.value(folder + "Tarka_exempel.mdb", "SELECT max(XCord) FROM PLOTTDATA").toInt(), 38757);
    // A .dib is a BMP; readers name the format, as Qt does not guess it from that suffix.
    QCOMPARE(QImage(folder + "Grid.dib", "BMP").size(), QSize(600, 280));

    // The user's own files stay as they are; a deleted one comes back.
    QVERIFY(fx.exec(folder + "Tarka_exempel.mdb", "DELETE FROM FONDDATA WHERE KontoId = 6"));
    QSqlDatabase::database("fixture_" + folder + "Tarka_exempel.mdb").close();
    const QByteArray example = FundFixture::bytes(folder + "Tarka_exempel.mdb");
    clock.set(QDateTime(QDate(2007, 5, 1), QTime(9, 0)));
    AppFolder::install();
    FundFile::installMissing(folder, Clock::today());
    QCOMPARE(FundFixture::bytes(folder + "Tarka_exempel.mdb"), example);
    Clock::setInstance(nullptr);
}

// The name alone is no reason to delete: of these four, just the regular file with the content of
// the help may go.
void TestExample::oldCopyOfTheHelpGoes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("the copy an earlier version wrote") << "copy" << true;
    QTest::newRow("a page of the user's by that name") << "own" << false;
    QTest::newRow("a link to the help") << "link" << false;
    QTest::newRow("a folder by that name") << "folder" << false;
}

void TestExample::oldCopyOfTheHelpGoes() {
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    const QString data = fx.path("help-" + kind);
    qputenv("XDG_DATA_HOME", data.toUtf8());
    const QString folder = AppFolder::path();
    QVERIFY(QDir().mkpath(folder));
    const QString help = folder + "Kurvix.html";
    // The help as earlier versions copied it, elsewhere, for the link to point at.
    const QString elsewhere = data + "/kurvix-copy.html";
    QVERIFY(QFile::copy(":/help/kurvix.html", elsewhere));
    if (kind == "copy") QVERIFY(QFile::copy(":/help/kurvix.html", help));
    if (kind == "link") QVERIFY(QFile::link(elsewhere, help));
    if (kind == "folder") QVERIFY(QDir().mkpath(help));
    if (kind == "own") {
        QFile page(help);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><title>Mina fonder</title></html>");
    }
    AppFolder::install();
    // exists() follows a link and is false when the target is gone, so isSymLink() is asked as
    // well: a link left dangling must not pass for a removed one.
    QCOMPARE(!QFileInfo(help).exists() && !QFileInfo(help).isSymLink(), removed);
    // What a link points at is never touched.
    QVERIFY(QFileInfo::exists(elsewhere));
}

QTEST_GUILESS_MAIN(TestExample)
#include "tst_example.moc"
