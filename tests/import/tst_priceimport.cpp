// "Importera kurser...": a holding's price history read from a CSV file, shown in the preview,
// stored into the fund file, and undone.
#include "../prices/pricefixture.h"
#include "accessiblecontrols.h"
#include "nextdialog.h"

#include "app/panels.h"
#include "diagram/ui/diagramview.h"
#include "platform/ui/panel.h"
#include "prices/fundlist.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <memory>
#include <sys/stat.h>

using namespace PriceFixture;

namespace {

// Holding 1 (Alfa) starts 2005-03-01 at 100 with 10 shares; its latest price is of day 38700.
// The history of every accepted layout: a day before the start (left out), the start day 38412,
// the day of a stored point (38740), 12,5 % rounded to even, and a newest day that widens the range.
const char* const Points = "38412:0 38700:0 38726:12 38740:30 38757:46";

QByteArray utf16le(const QString& text, bool mark = true) {
    QByteArray bytes = mark ? QByteArray("\xFF\xFE") : QByteArray();
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray cp1252(const QString& text) {
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(c == QChar(0x20AC) ? '\x80' : char(c.unicode()));
    return bytes;
}

// Clicks "Importera" (or "Avbryt") of the preview, after noting what it shows.
struct PreviewSeen {
    QString summary, details;
    bool orderShown = false;
    QStringList stored;       // the rows of the stored-rows table
    bool storedWhole = false; // every row of that table in sight, without scrolling
    QStringList unnamed;      // controls a screen reader finds no name or description for
};

std::shared_ptr<PreviewSeen> answerPreview(bool import, const std::function<void(QDialog*)>& first = {}) {
    auto seen = std::make_shared<PreviewSeen>();
    onNextDialog([seen, import, first](QDialog* d) {
        if (first) first(d);
        seen->unnamed = AccessibleControls::unnamed(*d);
        seen->summary = d->findChild<QLabel*>("lblSammanfattning")->text();
        seen->details = d->findChild<QLabel*>("lblUtelamnas")->text();
        seen->orderShown = !d->findChild<QComboBox*>("cboOrdning")->isHidden();
        auto* table = d->findChild<QTableWidget*>("tblSparas");
        for (int r = 0; r < table->rowCount(); ++r)
            seen->stored << table->item(r, 0)->text() + " " + table->item(r, 1)->text() + " " +
                                table->item(r, 2)->text();
        const int last = table->rowCount() - 1;
        seen->storedWhole = last < 0 || table->rowViewportPosition(last) + table->rowHeight(last) <=
                                            table->viewport()->height();
        d->findChild<QPushButton*>(import ? "cmdImportera" : "cmdAvbryt")->click();
    });
    return seen;
}

} // namespace

class TestPriceImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layouts_data();
    void layouts();
    void olderHistoryKeepsTheLatestFigures();
    void latestFiguresFollowOnlyTheNewestDay_data();
    void latestFiguresFollowOnlyTheNewestDay();
    void previewChoosesColumnsAndOrder();
    void previewShowsTheFirstAndLastThreeWhole();
    void declinedImportChangesNothing();
    void noHoldingChosen();
    void wholeFileRefused_data();
    void wholeFileRefused();
    void namedPipeIsRefused();
    void unreadableLinesAreCountedAndSkipped();
    void openQuoteNamesTheSwallowedLines();
    void openQuoteLeavesTheNumberStyleAlone();
    void jumpStoredOnlyWhenTicked_data();
    void jumpStoredOnlyWhenTicked();
    void aDayAfterALeftOutJumpIsSaid();
    void failedStoreLeavesNothingHalfDone();
    void undoPutsBackWhatTheImportReplaced();
    void undoRefusedAfterTheHoldingChanged();
    void undoNamesAFundWithAnAmpersandAsItIs();

private:
    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("kurser.csv")) {
        const QString file = f->appFolder() + name;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) qWarning("cannot write %s", qPrintable(file));
        out.write(bytes);
        return file;
    }
    void runImport(const QString& file) {
        f->dialogs.setNextFileName(file);
        w->findChild<QAction*>("mnuImport")->trigger();
        settleDiagram();
    }
    QString points(int kontoId) const {
        QSqlQuery q(f->sql(path));
        q.prepare("SELECT XCord, YCord, FondNr FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord");
        q.addBindValue(kontoId);
        q.exec();
        QStringList out;
        while (q.next()) {
            if (q.value(2).toString() != field(kontoId, "FondNr").toString()) out << "wrong FondNr";
            out << q.value(0).toString() + ":" + q.value(1).toString();
        }
        return out.join(' ');
    }
    QVariant field(int kontoId, const QString& column) const {
        return PriceFixture::field(*f, path, kontoId, column);
    }
    QString tables() const { return PriceFixture::tables(*f, path); }
    QAction* undoAction() const { return w->findChild<QAction*>("mnuUndoImport"); }

    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestPriceImport::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings(), &path);
    clickLine(ui(*w).lstFonder, 0);
}

void TestPriceImport::cleanup() {
    f.reset();
    w = nullptr;
}

void TestPriceImport::layouts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("semicolon, decimal comma, header")
        << QByteArray("Datum;Kurs\n2005-02-28;95,00\n2005-03-01;100\n2006-01-09;112,5\n2006-01-23;130,00\n"
                      "2006-02-09;145,5\n");
    QTest::newRow("comma, decimal point, CR LF, no header")
        << QByteArray("2005-02-28,95.00\r\n2005-03-01,100\r\n2006-01-09,112.5\r\n2006-01-23,130\r\n"
                      "2006-02-09,145.50\r\n");
    QTest::newRow("comma, quoted decimal comma, UTF-8 mark") << QByteArray(
        "\xEF\xBB\xBF\"Datum\",\"Stängningskurs\"\n\"2005-02-28\",\"95,00\"\n2005-03-01,\"100\"\n"
        "2006-01-09,\"112,5\"\n2006-01-23,\"130\"\n2006-02-09,\"145,50\"\n");
    // Western text; the price column is the one its header names, not the first number.
    QTest::newRow("tab, Western header, several columns")
        << QString("Datum\tKöp\tStängn.kurs\tOms\n2005-02-28\t1\t95,00\t1 000\n2005-03-01\t1\t100\t9\n"
                   "2006-01-09\t1\t112,5\t9\n2006-01-23\t1\t130,00\t9\n2006-02-09\t1\t145,50\t9\n")
               .toLatin1();
    QTest::newRow("UTF-16 with its mark, times of day, unsorted")
        << utf16le("Date\tClose\n2006-02-09 00:00\t145,5\n2005-03-01 00:00\t100\n2006-01-23 00:00\t130\n"
                   "2006-01-09 00:00\t112,50\n2005-02-28 00:00\t95\n");
    QTest::newRow("UTF-16 without a mark")
        << utf16le("Datum;Kurs\r\n2005-02-28;95\r\n2005-03-01;100\r\n2006-01-09;112,5\r\n2006-01-23;130\r\n"
                   "2006-02-09;145,5\r\n",
                   false);
    // The exchange's download: the spreadsheet line names the separator and is no header.
    QTest::newRow("sep= line") << QByteArray(
        "sep=;\nDatum;Stängn.kurs;Oms\n2005-02-28;95,00;1\n2005-03-01;100;1\n"
        "2006-01-09;112,5;1\n2006-01-23;130;1\n2006-02-09;145,5;1\n");
    // A US finance site: month first (settled by the 23rd and 28th), dollars, newest first.
    QTest::newRow("MM/DD/YYYY, dollars, newest first")
        << QByteArray("Date,Close/Last,Volume,Open\n02/09/2006,$145.50,1200,$140.00\n01/23/2006,$130.00,900,"
                      "$129.00\n01/09/2006,$112.50,800,$111.00\n03/01/2005,$100.00,700,$99.00\n"
                      "02/28/2005,$95.00,600,$94.00\n");
    // Quoted, with a mark; the adjusted close is not the price.
    QTest::newRow("quoted MM/DD/YYYY, UTF-8 mark, adjusted close first")
        << QByteArray("\xEF\xBB\xBF\"Date\",\"Adj Close\",\"Close\"\n\"02/28/2005\",\"90.10\",\"95.00\"\n"
                      "\"03/01/2005\",\"91.00\",\"100.00\"\n\"01/09/2006\",\"99.00\",\"112.50\"\n"
                      "\"01/23/2006\",\"120.00\",\"130.00\"\n\"02/09/2006\",\"140.00\",\"145.50\"\n");
    QTest::newRow("dd.mm.yyyy, dot thousands and decimal comma")
        << QByteArray("Datum;Stängn.kurs\n28.02.2005;\"1.095,00\"\n01.03.2005;100,00\n09.01.2006;112,50\n"
                      "23.01.2006;130,00\n09.02.2006;145,50\n");
    QTest::newRow("comma thousands and decimal point")
        << QByteArray("Date,Price\n2005-02-28,\"1,095.00\"\n2005-03-01,100.00\n2006-01-09,112.50\n"
                      "2006-01-23,130.00\n2006-02-09,145.50\n");
    QTest::newRow("dd/mm/yyyy with times, trailing separator")
        << QByteArray("Datum;Kurs;\n28/02/2005 17:30;95;\n01/03/2005 17:30;100;\n09/01/2006 17:30;112,5;\n"
                      "23/01/2006 17:30;130;\n09/02/2006 17:30;145,5;\n");
    QTest::newRow("Western CP1252, currency signs and codes")
        << cp1252(QString("Datum;Stängn.kurs\n2005-02-28;95,00 €\n2005-03-01;€ 100\n2006-01-09;112,50 kr\n"
                          "2006-01-23;130 SEK\n2006-02-09;145,50€\n"));
}

void TestPriceImport::layouts() {
    QFETCH(QByteArray, bytes);
    const auto seen = answerPreview(true);
    runImport(writeFile(bytes));

    QVERIFY2(seen->summary.contains("läses 4 kurser för Alfa"), qPrintable(seen->summary));
    QVERIFY2(seen->summary.contains("från 2005-03-01 till 2006-02-09"), qPrintable(seen->summary));
    QVERIFY2(seen->details.contains("1 kurs före startdagen 2005-03-01 lämnas ute"),
             qPrintable(seen->details));
    QVERIFY2(seen->details.contains("1 sparad kurs ersätts"), qPrintable(seen->details));
    QVERIFY2(!seen->details.contains("kan inte läsas"), qPrintable(seen->details));
    QVERIFY(!seen->orderShown);
    QCOMPARE(seen->stored, QStringList({"2005-03-01 100,00 0 %", "2006-01-09 112,50 12 %",
                                        "2006-01-23 130,00 30 %", "2006-02-09 145,50 46 %"}));
    // The day before the start stays out; the start day and the stored day 38740 are replaced.
    QCOMPARE(points(1), QString(Points));
    QCOMPARE(field(1, "SenasteDatum").toInt(), 38757);
    QCOMPARE(field(1, "SenasteKurs").toString(), QString("Senaste : 145,50"));
    QCOMPARE(field(1, "Procent").toString(), QString("46 %"));
    QCOMPARE(field(1, "KursVärde").toString(), QString("1455"));
    // The first row keeps its curve selection in front of the widened range.
    QCOMPARE(field(1, "PlottSkala").toString(), QString(" 1. 3./60/-40"));
    // The holding is shown again on its widened scale, with its new figures.
    QCOMPARE(w->document().chosen().scale.top, 60);
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 145,50"));
    bool drawn = false;
    for (const DiagramView::Segment& segment : ui(*w).picDiagram->segments())
        drawn = drawn || segment.line.p2().y() == 46;
    QVERIFY2(drawn, "the curve does not reach the newest point");
    QCOMPARE(points(3), QString("38700:0 38740:20"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::olderHistoryKeepsTheLatestFigures() {
    // Holding 7 (Gamma, start 50, range 15/-10, latest price of day 38740) is not the first row.
    chooseForEntry(*w, 7);
    const auto seen = answerPreview(true);
    runImport(writeFile("Datum;Kurs\n2005-06-01;40\n2006-01-01;55,25\n"));

    QVERIFY2(seen->summary.contains("läses 2 kurser för Gamma"), qPrintable(seen->summary));
    QVERIFY2(seen->details.contains("Inga sparade kurser ersätts."), qPrintable(seen->details));
    QCOMPARE(points(7), QString("38504:-20 38700:0 38718:10 38740:10"));
    QCOMPARE(field(7, "PlottSkala").toString(), QString("45/-30"));
    QCOMPARE(field(7, "SenasteDatum").toInt(), 38740);
    QCOMPARE(field(7, "SenasteKurs").toString(), QString("Senaste : 55,00"));
    QCOMPARE(field(7, "KursVärde").toString(), QString("550"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::latestFiguresFollowOnlyTheNewestDay_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("latest"); // SenasteDatum|SenasteKurs|Procent|KursVärde
    // Alfa's SenasteDatum is 38700, yet a point of 38740 (2006-01-23) lies after it, as when the
    // price point editor moved a point's day.
    QTest::newRow("before the newest point") << "2006-01-22"
                                             << "38700|0|0 %|1000";
    QTest::newRow("on the newest point") << "2006-01-23"
                                         << "38740|Senaste : 112,00|12 %|1120";
    QTest::newRow("after the newest point") << "2006-01-24"
                                            << "38741|Senaste : 112,00|12 %|1120";
}

void TestPriceImport::latestFiguresFollowOnlyTheNewestDay() {
    QFETCH(QString, day);
    QFETCH(QString, latest);
    answerPreview(true);
    runImport(writeFile(("Datum;Kurs\n2006-01-02;111\n" + day + ";112\n").toUtf8()));
    QVERIFY(undoAction()->isEnabled());
    QCOMPARE(f->sqlValue(
                  path, "SELECT SenasteDatum || '|' || SenasteKurs || '|' || Procent || '|' || \"KursVärde\" "
                        "FROM FONDDATA WHERE KontoId = 1")
                 .toString(),
             latest);
    f->expectNoOpenDialogs();
}

void TestPriceImport::previewChoosesColumnsAndOrder() {
    // No day or month above 12: the order is asked. Read day first, 03/01/2005 lies before the start.
    const QByteArray bytes =
        "Datum;Öppning;Senaste\n03/01/2005;99;100\n01/02/2006;110;112,5\n02/01/2006;120;145,5\n";
    QString before;
    QStringList cut;
    const auto seen = answerPreview(true, [&before, &cut](QDialog* d) {
        before = d->findChild<QLabel*>("lblSammanfattning")->text();
        // The file's column names are whole in its header.
        auto* file = d->findChild<QTableWidget*>("tblFil");
        for (int c = 0; c < file->columnCount(); ++c)
            if (file->horizontalHeader()->sectionSizeHint(c) > file->columnWidth(c))
                cut << file->horizontalHeaderItem(c)->text();
        QVERIFY(!d->findChild<QComboBox*>("cboOrdning")->isHidden());
        d->findChild<QComboBox*>("cboOrdning")->setCurrentIndex(1); // månad/dag/år
        d->findChild<QComboBox*>("cboKurs")->setCurrentIndex(1);    // Öppning
    });
    runImport(writeFile(bytes));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    QVERIFY2(before.contains("läses 2 kurser för Alfa,\r\nfrån 2006-01-02 till 2006-02-01"),
             qPrintable(before));
    QVERIFY2(seen->summary.contains("läses 3 kurser för Alfa,\r\nfrån 2005-03-01 till 2006-02-01"),
             qPrintable(seen->summary));
    QVERIFY(seen->orderShown);
    // The opening prices, on the days read month first.
    QCOMPARE(points(1), QString("38412:-1 38700:0 38719:10 38740:5 38749:20"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::previewShowsTheFirstAndLastThreeWhole() {
    QByteArray bytes = "Datum;Kurs\n";
    for (int day = 10; day <= 19; ++day)
        bytes += "2006-01-" + QByteArray::number(day) + ";" + QByteArray::number(100 + day) + "\n";
    const auto seen = answerPreview(false);
    runImport(writeFile(bytes));
    QCOMPARE(seen->stored.size(), 7);
    QCOMPARE(seen->stored.last(), QString("2006-01-19 119,00 19 %"));
    QVERIFY(seen->storedWhole); // the newest day too
    QCOMPARE(seen->unnamed, QStringList());
    f->expectNoOpenDialogs();
}

void TestPriceImport::declinedImportChangesNothing() {
    const QString before = tables();
    answerPreview(false);
    runImport(writeFile("2006-01-09;112,5\n2006-02-09;145,5\n"));
    QCOMPARE(tables(), before);
    QVERIFY(!undoAction()->isEnabled());
    f->expectNoOpenDialogs();
}

void TestPriceImport::noHoldingChosen() {
    // Opening the fund list clears the chosen holding's information.
    reopenFundList(*w);
    f->dialogs.expectMsgBox(Dialogs::Ok, "Välj först ett innehav i fondlistan");
    w->findChild<QAction*>("mnuImport")->trigger();
    QVERIFY(f->dialogs.fileDialogs.isEmpty());
    f->expectNoOpenDialogs();
}

void TestPriceImport::wholeFileRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray binary("SQLite format 3\0\x01\x02\x03", 19);
    binary += QByteArray(200, '\0');
    QByteArray huge = "Datum;Kurs\n";
    for (int i = 0; i < 100000; ++i)
        huge += "2006-01-09;112,5\n";
    QTest::newRow("empty") << QByteArray() << "Filen är tom.";
    QTest::newRow("blank lines only") << QByteArray("\r\n \n\n") << "Filen är tom.";
    QTest::newRow("sep= line only") << QByteArray("sep=,\n") << "Filen är tom.";
    QTest::newRow("binary") << binary << "Filen är ingen textfil.";
    QTest::newRow("no date column") << QByteArray("Kurs;Datum\n112,5;9 jan 2006\n130;23 jan 2006\n")
                                    << "Filen har ingen kolumn med datum";
    QTest::newRow("only a header line")
        << QByteArray("Datum;Kurs\n") << "Filen har bara en rubrikrad och inga rader med kurser.";
    QTest::newRow("no price column") << QByteArray("Datum;Fond\n2006-01-09;Alfa\n")
                                     << "ingen kolumn med kurser";
    QTest::newRow("100,000 lines") << huge << "Filen har för många rader";
    QTest::newRow("only unreadable prices")
        << QByteArray("2006-01-09;0\n2006-01-10;-3\n") << "Filen har inga kurser som kan läsas in för Alfa";
}

void TestPriceImport::wholeFileRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString before = tables();
    f->dialogs.expectMsgBox(Dialogs::Ok, message);
    runImport(writeFile(bytes));
    QCOMPARE(tables(), before);
    f->expectNoOpenDialogs();
}

void TestPriceImport::namedPipeIsRefused() {
    // Reading a named pipe would wait for a writer that never comes.
    const QString pipe = f->appFolder() + "kurser.csv";
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString before = tables();
    f->dialogs.expectMsgBox(Dialogs::Ok, "ingen vanlig fil");
    runImport(pipe);
    QCOMPARE(tables(), before);
    f->expectNoOpenDialogs();
}

void TestPriceImport::unreadableLinesAreCountedAndSkipped() {
    // Line numbers count the header, blank lines and the line break inside quotes.
    const QByteArray bytes = "Datum;Kurs;Not\n"
                             "2006-01-09;112,5\n"
                             "\n"
                             "2006-01-10;0,00;\"noll,\nrad två\"\n"
                             "2006-01-11;-4\n"
                             "2006-01-12;1101\n"
                             "2006-13-01;120\n"
                             "2006-01-16;tolv\n"
                             "2006-02-11;120\n"
                             "2006-01-17;120;a;b\n"
                             "2006-01-18;0,004\n"
                             "2006-01-19;1 100\n";
    // The rise of 1000 % is asked about; it is stored once the user ticks that it is to be.
    const auto seen = answerPreview(true, [](QDialog* d) {
        QVERIFY(d->findChild<QLabel*>("lblKontroll")
                    ->text()
                    .contains("2006-01-19 1100,00: mer än 200 % ökning sedan startkursen"));
        d->findChild<QCheckBox*>("chkKontroll")->setChecked(true);
    });
    runImport(writeFile(bytes));
    QVERIFY2(seen->summary.contains("läses 2 kurser för Alfa"), qPrintable(seen->summary));
    for (const char* part :
         {"8 rader kan inte läsas:", "rad 4: kursen är 0 eller lägre", "rad 6: kursen är 0 eller lägre",
          "rad 7: mer än 1000 % ökning", "rad 8: datum saknas eller är felaktigt",
          "rad 9: kurs saknas eller är felaktig", "... och 3 till"})
        QVERIFY2(seen->details.contains(QString::fromUtf8(part)), qPrintable(seen->details));
    // 1 100 (a blank between thousands) is a rise of exactly 1000 % and is stored.
    QCOMPARE(points(1), QString("38700:0 38726:12 38736:1000 38740:5"));
    // The stored point of 38740 lies after the newest imported day: the latest figures stay.
    QCOMPARE(field(1, "SenasteDatum").toInt(), 38700);
    QCOMPARE(field(1, "PlottSkala").toString(), QString(" 1. 3./1005/-670"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::openQuoteNamesTheSwallowedLines() {
    // A quote opened on line 3 closes only on line 5: lines 3 to 5 are named, line 6 is read.
    const auto seen = answerPreview(true);
    runImport(writeFile("Datum;Kurs\n2006-01-09;112,5\n2006-01-10;\"113\n2006-01-11;114\n2006-01-12;\"115\"\n"
                        "2006-01-13;116\n"));
    QVERIFY2(seen->details.contains("3 rader kan inte läsas:\r\n   rad 3–5: ett citattecken stängs inte"),
             qPrintable(seen->details));
    QCOMPARE(points(1), QString("38700:0 38726:12 38730:16 38740:5"));

    // Left open to the end, it swallows every line after it; with nothing else, nothing is read.
    f->dialogs.expectMsgBox(Dialogs::Ok, "rad 2–4: ett citattecken stängs inte");
    runImport(writeFile("Datum;Kurs\n2006-01-20;\"112,5\n2006-01-21;113\n2006-01-22;114\n"));
    QCOMPARE(points(1), QString("38700:0 38726:12 38730:16 38740:5"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::openQuoteLeavesTheNumberStyleAlone() {
    // The swallowed lines hold several commas; the prices read have one, a decimal comma.
    const auto seen = answerPreview(true);
    runImport(writeFile("Datum;Kurs\n2006-01-09;112,50\n2006-01-10;\"113,00\n2006-01-11;114,00\n"
                        "2006-01-12;\"115,00\"\n2006-01-13;116,00\n"));
    QVERIFY2(seen->summary.contains("läses 2 kurser för Alfa"), qPrintable(seen->summary));
    QCOMPARE(points(1), QString("38700:0 38726:12 38730:16 38740:5"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::jumpStoredOnlyWhenTicked_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not ticked") << false << "38700:0 38740:5 38747:-60 38749:-59";
    QTest::newRow("ticked") << true << "38700:0 38740:5 38747:-60 38748:30 38749:-59";
}

void TestPriceImport::jumpStoredOnlyWhenTicked() {
    QFETCH(bool, ticked);
    QFETCH(QString, expected);
    // 130 after 40 is a rise of 225 % since the day before, though only 30 % since the start.
    QString named;
    const auto seen = answerPreview(true, [&named, ticked](QDialog* d) {
        named = d->findChild<QLabel*>("lblKontroll")->text();
        QVERIFY(!d->findChild<QCheckBox*>("chkKontroll")->isHidden());
        QVERIFY(!d->findChild<QCheckBox*>("chkKontroll")->isChecked());
        d->findChild<QCheckBox*>("chkKontroll")->setChecked(ticked);
    });
    runImport(writeFile("Datum;Kurs\n2006-01-30;40\n2006-01-31;130\n2006-02-01;41\n"));
    QVERIFY2(named.contains("1 kurs ska kontrolleras:\r\n   2006-01-31 130,00: mer än 200 % ökning sedan "
                            "föregående kurs"),
             qPrintable(named));
    QCOMPARE(seen->stored.size(), ticked ? 3 : 2);
    QCOMPARE(points(1), expected);
    QCOMPARE(field(1, "SenasteKurs").toString(), QString("Senaste : 41,00"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::aDayAfterALeftOutJumpIsSaid() {
    // 2006-01-23 holds a stored 30. The file's 350 on that day is asked about; left out, the
    // stored 30 stays, and the file's 100 of the day after is then 233 % above it.
    f->runSql(path, {"UPDATE PLOTTDATA SET YCord = -70 WHERE KontoId = 1 AND XCord = 38740"});
    QString named;
    const auto seen =
        answerPreview(true, [&named](QDialog* d) { named = d->findChild<QLabel*>("lblKontroll")->text(); });
    runImport(writeFile("Datum;Kurs\n2006-01-22;100\n2006-01-23;350\n2006-01-24;100\n"));
    QVERIFY2(named.contains("1 kurs ska kontrolleras:") &&
                 named.endsWith("Utan dem blir 1 kurs till ett för stort hopp och sparas inte heller."),
             qPrintable(named));
    QCOMPARE(seen->stored.size(), 1);
    QCOMPARE(points(1), QString("38700:0 38739:0 38740:-70"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::failedStoreLeavesNothingHalfDone() {
    // The fund file refuses the third point, after two have gone in.
    // (its day holds a point already: that point's row is the one written)
    f->runSql(path, {"CREATE TRIGGER refuse BEFORE INSERT ON PLOTTDATA WHEN NEW.YCord = 30 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                     "CREATE TRIGGER refuseChange BEFORE UPDATE ON PLOTTDATA WHEN NEW.YCord = 30 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    const QString before = tables();
    answerPreview(true);
    f->dialogs.expectMsgBox(Dialogs::Ok, "Kurserna kunde inte sparas.");
    runImport(writeFile("2006-01-09;112,5\n2006-01-20;115\n2006-01-23;130\n"));
    QCOMPARE(tables(), before);
    QVERIFY(QFile::exists(f->appFolder() + "FonderLogg.txt"));
    QVERIFY(!undoAction()->isEnabled());
    f->expectNoOpenDialogs();
}

void TestPriceImport::undoPutsBackWhatTheImportReplaced() {
    const QString before = tables();
    QVERIFY(!undoAction()->isEnabled());
    answerPreview(true);
    runImport(writeFile("Datum;Kurs\n2005-03-01;101\n2006-01-09;112,5\n2006-02-09;145,5\n"));
    QCOMPARE(points(1), QString("38412:1 38700:0 38726:12 38740:5 38757:46"));
    QVERIFY(undoAction()->isEnabled());
    QCOMPARE(undoAction()->text(), QString("&Ångra senaste import (Alfa, 3 dagar)"));
    const QList<QAction*> menu = ui(*w).mnuArkiv->actions();
    QCOMPARE(menu.indexOf(undoAction()), menu.indexOf(w->findChild<QAction*>("mnuImport")) + 1);

    undoAction()->trigger();
    QCOMPARE(tables(), before);
    QVERIFY(!undoAction()->isEnabled());
    QCOMPARE(undoAction()->text(), QString("&Ångra senaste import"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste :"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::undoRefusedAfterTheHoldingChanged() {
    answerPreview(true);
    runImport(writeFile("Datum;Kurs\n2006-01-09;112,5\n2006-02-09;145,5\n"));
    // A price typed after the import changes the holding's figures: the undo would undo it too.
    enterPrice(*w, "150");
    const QString after = tables();
    f->dialogs.expectMsgBox(Dialogs::Ok, "har ändrats efter importen");
    undoAction()->trigger();
    QCOMPARE(tables(), after);
    QVERIFY(!undoAction()->isEnabled());

    // Another fund file in use forgets the undo.
    answerPreview(true);
    runImport(writeFile("Datum;Kurs\n2006-01-10;112,5\n"));
    QVERIFY(undoAction()->isEnabled());
    const QString other = f->makeFundFile("Annan.mdb", holdings());
    QVERIFY(w->document().open(other));
    emit ui(*w).mnuArkiv->aboutToShow();
    QVERIFY(!undoAction()->isEnabled());
    f->expectNoOpenDialogs();
}

void TestPriceImport::undoNamesAFundWithAnAmpersandAsItIs() {
    f.reset(); // the window of init() goes first: this one starts on a fund named with an '&'
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings() + QStringList{"UPDATE FONDDATA SET Fond = 'Alfa & Co' WHERE KontoId = 1"},
               &path);
    clickLine(ui(*w).lstFonder, 0);
    answerPreview(true);
    runImport(writeFile("Datum;Kurs\n2006-01-09;112,5\n"));
    // "&&" shows one '&' in the menu; a single one would mark the next letter and hide itself.
    QCOMPARE(undoAction()->text(), QString("&Ångra senaste import (Alfa && Co, 1 dag)"));
    f->expectNoOpenDialogs();
}

QTEST_MAIN(TestPriceImport)
#include "tst_priceimport.moc"
