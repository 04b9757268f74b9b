// "Importera kurser...": a holding's price history read from a CSV file into the fund file.
#include "../prices/pricefixture.h"

#include "app/panels.h"
#include "diagram/ui/diagramview.h"
#include "platform/ui/panel.h"
#include "prices/fundlist.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <memory>

using namespace PriceFixture;

namespace {

// Holding 1 (Alfa) starts 2005-03-01 at 100 with 10 shares; its latest price is of day 38700.
// The history of every accepted form: a day before the start (left out), the start day 38412,
// the day of a stored point (38740), 12,5 % rounded to even, and a newest day that widens the range.
const char* const Points = "38412:0 38700:0 38726:12 38740:30 38757:46";

QByteArray utf16le(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class TestPriceImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void acceptedForms_data();
    void acceptedForms();
    void olderHistoryKeepsTheLatestFigures();
    void declinedImportChangesNothing();
    void noHoldingChosen();
    void wholeFileRefused_data();
    void wholeFileRefused();
    void unreadableLinesAreCountedAndSkipped();
    void failedStoreLeavesNothingHalfDone();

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

    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestPriceImport::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings(), &path);
    w->fundList().chooseLine(0);
}

void TestPriceImport::cleanup() {
    f.reset();
    w = nullptr;
}

void TestPriceImport::acceptedForms_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("semicolon, decimal comma, header")
        << QByteArray("Datum;Kurs\n2005-02-28;95,00\n2005-03-01;100\n"
                      "2006-01-09;112,5\n2006-01-23;130,00\n"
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
}

void TestPriceImport::acceptedForms() {
    QFETCH(QByteArray, bytes);
    f->dialogs.expectMsgBox(Dialogs::Yes, "läses 4 kurser för Alfa");
    runImport(writeFile(bytes));

    const QString question = f->dialogs.shown.value(0).text;
    QVERIFY2(question.contains("från 2005-03-01 till 2006-02-09"), qPrintable(question));
    QVERIFY2(question.contains("1 kurs före startdagen 2005-03-01 lämnas ute"), qPrintable(question));
    QVERIFY2(!question.contains("kan inte läsas"), qPrintable(question));
    // The day before the start stays out; the start day and the stored day 38740 are replaced.
    QCOMPARE(points(1), QString(Points));
    QCOMPARE(field(1, "SenasteDatum").toInt(), 38757);
    QCOMPARE(field(1, "SenasteKurs").toString(), QString("Senaste : 145,50"));
    QCOMPARE(field(1, "Procent").toString(), QString("46 %"));
    QCOMPARE(field(1, "KursVärde").toString(), QString("1455"));
    // The first row keeps its curve selection in front of the widened range.
    QCOMPARE(field(1, "PlottSkala").toString(), QString(" 1. 3./60/-40"));
    // The holding is shown again on its widened scale, with its new figures.
    QCOMPARE(w->state().FundScaleTop, 60);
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
    f->dialogs.expectMsgBox(Dialogs::Yes, "läses 2 kurser för Gamma");
    runImport(writeFile("Datum;Kurs\n2005-06-01;40\n2006-01-01;55,25\n"));

    QCOMPARE(points(7), QString("38504:-20 38700:0 38718:10 38740:10"));
    QCOMPARE(field(7, "PlottSkala").toString(), QString("45/-30"));
    QCOMPARE(field(7, "SenasteDatum").toInt(), 38740);
    QCOMPARE(field(7, "SenasteKurs").toString(), QString("Senaste : 55,00"));
    QCOMPARE(field(7, "KursVärde").toString(), QString("550"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::declinedImportChangesNothing() {
    const QString before = tables();
    f->dialogs.expectMsgBox(Dialogs::No, "Vill du läsa in kurserna ?");
    runImport(writeFile("2006-01-09;112,5\n2006-02-09;145,5\n"));
    QCOMPARE(tables(), before);
    f->expectNoOpenDialogs();
}

void TestPriceImport::noHoldingChosen() {
    // Opening the fund list clears the chosen holding's information.
    ui(*w).panListFonder->hide();
    w->fundList().cmdFondList_Click();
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
    QTest::newRow("binary") << binary << "Filen är ingen textfil.";
    QTest::newRow("no date column") << QByteArray("Kurs;Datum\n112,5;9 jan 2006\n130;23 jan 2006\n")
                                    << "Filen har ingen kolumn med datum";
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
    f->dialogs.expectMsgBox(Dialogs::Yes, "läses 2 kurser för Alfa");
    runImport(writeFile(bytes));
    const QString question = f->dialogs.shown.value(0).text;
    for (const char* part :
         {"8 rader kan inte läsas:", "rad 4: kursen är 0 eller lägre", "rad 6: kursen är 0 eller lägre",
          "rad 7: mer än 1000 % ökning", "rad 8: datum saknas eller är felaktigt",
          "rad 9: kurs saknas eller är felaktig", "... och 3 till"})
        QVERIFY2(question.contains(QString::fromUtf8(part)), qPrintable(question));
    // 1 100 (a blank between thousands) is a rise of exactly 1000 % and is stored.
    QCOMPARE(points(1), QString("38700:0 38726:12 38736:1000 38740:5"));
    QCOMPARE(field(1, "SenasteDatum").toInt(), 38736);
    QCOMPARE(field(1, "PlottSkala").toString(), QString(" 1. 3./1005/-670"));
    f->expectNoOpenDialogs();
}

void TestPriceImport::failedStoreLeavesNothingHalfDone() {
    // The fund file refuses the third point, after two have gone in.
    f->runSql(path, {"CREATE TRIGGER refuse BEFORE INSERT ON PLOTTDATA WHEN NEW.YCord = 30 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    const QString before = tables();
    f->dialogs.expectMsgBox(Dialogs::Yes, "läses 3 kurser");
    f->dialogs.expectMsgBox(Dialogs::Ok, "Kurserna kunde inte sparas.");
    runImport(writeFile("2006-01-09;112,5\n2006-01-20;115\n2006-01-23;130\n"));
    QCOMPARE(tables(), before);
    QVERIFY(QFile::exists(f->appFolder() + "FonderLogg.txt"));
    f->expectNoOpenDialogs();
}

QTEST_MAIN(TestPriceImport)
#include "tst_priceimport.moc"
