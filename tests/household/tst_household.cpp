// The household in the window: the money put in with an annual statement kept apart from gain,
// each typed price kept to the öre and exported as it was typed, the household's curves in the
// diagram (Ctrl+U, Esc), the year table on the screen and in its export, and the file's own
// rules for what goes with a deleted point or holding.
#include "../holdings/holdingsfixture.h"
#include "../import/nextdialog.h"
#include "../prices/pricefixture.h"

#include "diagram/ui/diagramview.h"
#include "model/fundfileops.h"
#include "model/householdtables.h"
#include "platform/ui/panel.h"
#include "report/dataexport.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <memory>

using namespace HoldingsFixture;
using ReportFixture::L;

namespace {

QStringList texts(FrmVesk& w) {
    QStringList out;
    for (const DiagramView::Text& t : control<DiagramView>(w, "picDiagram")->texts())
        out << t.text;
    return out;
}

QVariant one(WindowFixture& f, const QString& path, const QString& query, const QVariantList& params = {}) {
    return f.sqlValue(path, query, params);
}

} // namespace

class TestHousehold : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void theStatementsNewMoneyIsNoGain();
    void aTypedPriceIsKeptToTheOre();
    void theHouseholdsCurvesAndBack();
    void theYearTableOnTheScreenAndInItsExport();
    void theYearsAddUpAsShown();
    void anOlderFilesLatestPriceIsTheRows();
    void anImportKeepsItsPricesToTheOre();
    void undoingAnImportGivesBackTheTypedPrice();
    void aCopyKeepsTheTables();

private:
    std::unique_ptr<WindowFixture> f;
};

void TestHousehold::cleanup() {
    if (f) f->expectNoOpenDialogs();
    f.reset();
}

void TestHousehold::theStatementsNewMoneyIsNoGain() {
    f = std::make_unique<WindowFixture>(Today);
    // Bertil's holding 3: 10 shares bought at 100 on 1 March 2005, 120 kr a share now.
    QVector<Holding> holdings = threeHoldings();
    holdings[1].shares = 10;
    holdings[1].senasteKurs = "Senaste : 120";
    holdings[1].kursVarde = "1200";
    QString path;
    FrmVesk& w = open(*f, holdings, &path);
    goTo(w, 1, 0);
    f->dialogs.expectMsgBox("Vill du ändra Datum, Andelar, Kurs Kr, Andel% ?", Dialogs::Yes);
    QTest::mouseClick(control<QPushButton>(w, "cmdNyAndel"), Qt::LeftButton);
    auto* amount = control<QLineEdit>(w, "txtInsatt");
    QVERIFY(amount->isVisible());
    for (const QString& text :
         {QString("2006-01-31"), QString("12"), QString("118"), QString(), QString("7")}) {
        type(w, text);
        press(w, Qt::Key_Return);
    }
    // The two new shares at the latest price, 120.
    QCOMPARE(focused(w), amount);
    QCOMPARE(amount->text(), QString("240,00"));
    press(w, Qt::Key_Return);
    QCOMPARE(focused(w)->objectName(), QString("cmdNyOk"));
    press(w, Qt::Key_Return);
    QVERIFY(!amount->isVisible());
    QCOMPARE(
        one(*f, path, "SELECT KontoId || ';' || Datum || ';' || Belopp || ';' || Andelar FROM INSATTNINGAR")
            .toString(),
        QString("3;38748;240.0;12.0"));

    // Förändring: 12 x 120 - 1000 - 240, in per cent of the 1240 kr put in.
    press(w, Qt::Key_Escape);
    ui(w).mnuTotal->trigger();
    auto* holders = w.findChild<QListWidget*>("lstTotal");
    const QListWidgetItem* bertil = holders->findItems("Bertil", Qt::MatchExactly).value(0);
    QVERIFY(bertil);
    QTest::mouseClick(holders->viewport(), Qt::LeftButton, {}, holders->visualItemRect(bertil).center());
    const QString shown = w.findChild<QLabel*>("lblTotal")->text();
    QVERIFY2(shown.contains("Senaste Totalvärde\n\n1440,00   kr\n\nFörändring : 200,00 kr  16,1 %"),
             qPrintable(shown));

    // The printed report by the same rule.
    press(w, Qt::Key_Escape);
    const QString pdf = f->appFolder() + "rapport.pdf";
    f->dialogs.setNextPrintSetup(true, pdf);
    ui(w).mnuPrint->trigger();
    const QStringList printed = ReportFixture::pdfLines(pdf);
    // Bertil's 200 kr, and for everyone 1440 - 1200 - 240.
    QCOMPARE(printed.filter(QRegularExpression("^Förändring (200 kr 16,1|0 kr 0,0) %")).size(), 2);

    // Reinvested gains: 0 is no money put in; a negative amount is refused.
    press(w, Qt::Key_Escape);
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    goTo(w, 1, 0);
    f->dialogs.expectMsgBox("Vill du ändra Datum, Andelar, Kurs Kr, Andel% ?", Dialogs::Yes);
    QTest::mouseClick(control<QPushButton>(w, "cmdNyAndel"), Qt::LeftButton);
    for (const QString& text :
         {QString("2006-02-01"), QString("13"), QString("118"), QString(), QString("7")}) {
        type(w, text);
        press(w, Qt::Key_Return);
    }
    QCOMPARE(amount->text(), QString("120,00"));
    amount->selectAll();
    type(w, "-5");
    f->dialogs.expectMsgBox("Rutan <Insatt belopp> är felaktigt ifylld", Dialogs::Ok);
    QTest::mouseClick(control<QPushButton>(w, "cmdNyOk"), Qt::LeftButton);
    QCOMPARE(one(*f, path, "SELECT Fondandelar FROM FONDDATA WHERE KontoId = 3").toDouble(), 12.0);
    amount->selectAll();
    type(w, "0");
    QTest::mouseClick(control<QPushButton>(w, "cmdNyOk"), Qt::LeftButton);
    QCOMPARE(one(*f, path, "SELECT Fondandelar FROM FONDDATA WHERE KontoId = 3").toDouble(), 13.0);
    QCOMPARE(one(*f, path, "SELECT group_concat(Belopp || '/' || Andelar, ' ') FROM INSATTNINGAR").toString(),
             QString("240.0/12.0 0.0/13.0"));

    // A deleted holding takes its amounts along, whichever connection deletes it.
    f->runSql(path, {"DELETE FROM FR_FONDDATA WHERE KontoId = 3"});
    QCOMPARE(one(*f, path, "SELECT count(*) FROM INSATTNINGAR").toInt(), 0);
}

void TestHousehold::aTypedPriceIsKeptToTheOre() {
    f = std::make_unique<WindowFixture>(Today);
    QString path;
    FrmVesk& w = PriceFixture::start(*f, PriceFixture::holdings(), &path);
    // A file without the tables works as before, and the first price makes the one it needs.
    QCOMPARE(
        one(*f, path, "SELECT count(*) FROM sqlite_master WHERE name IN ('KURSER', 'INSATTNINGAR')").toInt(),
        0);
    PriceFixture::chooseForEntry(w, 7);
    PriceFixture::enterPrice(w, "52,37");
    QCOMPARE(one(*f, path, "SELECT Kurs FROM KURSER WHERE KontoId = 7 AND XCord = ?", {TodayX}).toDouble(),
             52.37);
    QCOMPARE(one(*f, path, "SELECT count(*) FROM sqlite_master WHERE name = 'INSATTNINGAR'").toInt(), 0);

    // The export writes the price as typed, not the 52,5 that its 5 % stand for.
    const QString out = f->appFolder() + "Gamma kurser.csv";
    f->dialogs.setNextFileName(out);
    f->dialogs.expectMsgBox("kurser har sparats", Dialogs::Ok);
    ui(w).lstFonder->setCurrentRow(PriceFixture::rowOf(w, 7));
    w.findChild<QAction*>("mnuExportPrices")->trigger();
    QFile csv(out);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY2(csv.readAll().contains("\r\n2006-02-10;52,37;5\r\n"), "the typed price");

    // A point changed by hand, or deleted, no longer has the price it was stored with.
    f->runSql(path,
              {"UPDATE PLOTTDATA SET YCord = 6 WHERE KontoId = 7 AND XCord = " + QString::number(TodayX)});
    QCOMPARE(one(*f, path, "SELECT count(*) FROM KURSER").toInt(), 0);
    PriceFixture::chooseForEntry(w, 7);
    PriceFixture::enterPrice(w, "53,11");
    QCOMPARE(one(*f, path, "SELECT count(*) FROM KURSER").toInt(), 1);
    f->runSql(path, {"DELETE FROM FR_FONDDATA WHERE KontoId = 7"});
    QCOMPARE(one(*f, path, "SELECT count(*) FROM KURSER").toInt(), 0);

    // The file opens again with the program's own rules in it.
    QCOMPARE(f->restart().document().path(), path);
}

void TestHousehold::theHouseholdsCurvesAndBack() {
    f = std::make_unique<WindowFixture>(Today);
    // One holding of Anna Berg's, 5 % up after 40 days: the household's curve is its curve.
    Holding a;
    a.namn = "Anna Berg";
    a.plottSkala = " 1./30/-20";
    QString path;
    FrmVesk& w =
        ReportFixture::start(*f, {a.sql(), ReportFixture::points(1, {{0, 0}, {40, 5}, {200, 12}})}, &path);
    auto* pic = control<DiagramView>(w, "picDiagram");
    QVERIFY(texts(w).contains(" 1 "));
    auto* household = w.findChild<QAction*>("mnuHousehold");
    QVERIFY(household);
    QCOMPARE(household->shortcut(), QKeySequence("Ctrl+U"));
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
    QTRY_VERIFY(household->isChecked());
    QCOMPARE(texts(w), (QStringList{" AB ", " Alla "}));
    // Both curves end where the holding's does, at 12 %: the first label 2 above it, the other
    // about a line of text below it, so that neither covers the other.
    const QVector<DiagramView::Text> labels = pic->texts();
    QCOMPARE(labels[0].at.y(), 14.0);
    QCOMPARE(labels[1].at.x(), labels[0].at.x());
    const double apart = pic->toPixel(labels[1].at).y() - pic->toPixel(labels[0].at).y();
    QVERIFY2(apart >= 0.9 * pic->fontMetrics().height(), qPrintable(QString::number(apart)));
    QVERIFY(!pic->segments().isEmpty());

    // On paper as on the screen: each curve ends in its initials, the household's in "Alla".
    const QString pdf = f->appFolder() + "hushåll.pdf";
    f->dialogs.setNextPrintSetup(true, pdf);
    ui(w).mnuPrint->trigger();
    const QStringList printed = ReportFixture::pdfLines(pdf);
    // The two labels stand one above the other, above the 10 % line.
    QCOMPARE(printed.mid(printed.indexOf("15") + 1, 3), (QStringList{"AB", "Alla", "10"}));

    // A new price reaches the household's curve at once.
    PriceFixture::chooseForEntry(w, 1);
    PriceFixture::enterPrice(w, "130");
    QVERIFY(household->isChecked());
    QTRY_COMPARE(pic->texts().value(0).at.y(), 32.0);
    // Measuring with the right button reads the household's per cent, no holding's price.
    const QPointF at = pic->toPixel(QPointF(100, 20));
    QMouseEvent down(QEvent::MouseButtonPress, at, pic->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pic, &down);
    QCOMPARE(ui(w).lblYCord->text(), QString("20 %"));
    QMouseEvent up(QEvent::MouseButtonRelease, at, pic->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(pic, &up);

    // Esc, or Ctrl+U again, goes back to the holdings' curves; an Esc that closes a panel stays.
    ui(w).mnuTotal->trigger();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!ui(w).panTotal->isVisible());
    QVERIFY(household->isChecked());
    pic->setFocus();
    QTest::keyClick(pic, Qt::Key_Escape);
    QTRY_VERIFY(!household->isChecked());
    QTRY_VERIFY(texts(w).contains(" 1 "));
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
    QTRY_VERIFY(household->isChecked());
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
    QTRY_VERIFY(!household->isChecked());
}

void TestHousehold::theYearTableOnTheScreenAndInItsExport() {
    f = std::make_unique<WindowFixture>(Today);
    // 10 shares at 100 from 1 March 2005; 110 from 15 December, no price on 31 December; 120 on
    // 1 February 2006.
    Holding a;
    a.shares = 10;
    a.plottSkala = " 1./30/-20";
    QString path;
    FrmVesk& w = ReportFixture::start(
        *f, {a.sql(), ReportFixture::points(1, {{0, 0}, {38701 - L, 10}, {38749 - L, 20}})}, &path);
    w.findChild<QAction*>("mnuYears")->trigger();
    auto* table = w.findChild<QTableWidget*>("tblYears");
    QVERIFY(table && table->isVisible());
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells.join('|');
    }
    QCOMPARE(rows, (QStringList{"Anna|2005|1100,00|1000,00|100,00|10,0", "Anna|2006|1200,00|0,00|100,00|9,1",
                                "Anna|Avkastning per år||||–", "Alla|2005|1100,00|1000,00|100,00|10,0",
                                "Alla|2006|1200,00|0,00|100,00|9,1", "Alla|Avkastning per år||||–"}));
    // The open table follows a new price: 10 shares at 130 today.
    PriceFixture::chooseForEntry(w, 1);
    PriceFixture::enterPrice(w, "130");
    QTRY_COMPARE(table->item(1, 2)->text(), QString("1300,00"));
    QCOMPARE(table->item(1, 4)->text(), QString("200,00"));
    PriceFixture::chooseForEntry(w, 1);
    PriceFixture::enterPrice(w, "120");
    QTRY_COMPARE(table->item(1, 2)->text(), QString("1200,00"));

    // On paper, on a page of its own.
    const QString pdf = f->appFolder() + "år.pdf";
    f->dialogs.setNextPrintSetup(true, pdf);
    QTest::mouseClick(w.findChild<QPushButton*>("cmdYearsPrint"), Qt::LeftButton);
    const QStringList printed = ReportFixture::pdfLines(pdf);
    QVERIFY2(printed.contains("Anna 2006 1200,00 0,00 100,00 9,1"), qPrintable(printed.join('\n')));
    QVERIFY2(printed.contains("Alla Avkastning per år –"), qPrintable(printed.join(QLatin1Char(10))));
    w.findChild<QDialog*>("frmYears")->close();

    const QString out = f->appFolder() + "år.csv";
    f->dialogs.setNextFileName(out);
    f->dialogs.expectMsgBox("År för år med 4 rader har sparats", Dialogs::Ok);
    w.findChild<QAction*>("mnuExportYears")->trigger();
    QFile csv(out);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), QByteArray("\xEF\xBB\xBF"
                                       "Namn;År;Värde 31 dec;Insatt;Förändring kr;Förändring %\r\n"
                                       "Anna;2005;1100;1000;100;10,0\r\n"
                                       "Anna;2006;1200;0;100;9,1\r\n"
                                       "Alla;2005;1100;1000;100;10,0\r\n"
                                       "Alla;2006;1200;0;100;9,1\r\n"));
    // The menus hold the commands.
    QStringList captions;
    for (const char* menu : {"mnuArkiv", "mnuShow"})
        for (const QAction* action : w.findChild<QMenu*>(menu)->actions())
            captions << action->text().remove('&');
    for (const char* caption : {"Hushållets utveckling", "År för år...", "Exportera år för år..."})
        QVERIFY2(captions.contains(QString::fromUtf8(caption)), caption);
}

void TestHousehold::theYearsAddUpAsShown() {
    f = std::make_unique<WindowFixture>(Today);
    // 10,0046 shares at 100 from 1 March 2005, 110 on 15 December, 120 on 1 February 2006: values
    // of 1100,506 and 1200,552 kr, which the table shows to the öre.
    Holding a;
    a.shares = 10.0046;
    a.plottSkala = " 1./30/-20";
    FrmVesk& w = ReportFixture::start(
        *f, {a.sql(), ReportFixture::points(1, {{0, 0}, {38701 - L, 10}, {38749 - L, 20}})});
    w.findChild<QAction*>("mnuYears")->trigger();
    auto* table = w.findChild<QTableWidget*>("tblYears");
    QVERIFY(table && table->isVisible());
    // Each year's change is the shown value less last year's and the money put in, as a saver
    // checks it by hand.
    QStringList rows;
    for (int r = 0; r < 2; ++r) {
        QStringList cells;
        for (int c = 1; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        rows << cells.join('|');
    }
    QCOMPARE(rows, (QStringList{"2005|1100,51|1000,46|100,05|10,0", "2006|1200,55|0,00|100,04|9,1"}));
    w.findChild<QDialog*>("frmYears")->close();
}

void TestHousehold::anOlderFilesLatestPriceIsTheRows() {
    // A file from before the prices as given were kept: 10 shares at 100, the latest price 113,25 on
    // 23 January 2006, stored as 13 %. Today's value is the row's, as the totals count it (1132,50),
    // not 10 x 113 from the per cent.
    f = std::make_unique<WindowFixture>(Today);
    Holding a;
    a.shares = 10;
    a.plottSkala = " 1./30/-20";
    a.senasteKurs = "Senaste : 113,25";
    a.senasteDatum = 38740;
    a.procent = "13 %";
    a.kursVarde = "1132,5";
    QString path;
    FrmVesk& w =
        ReportFixture::start(*f, {a.sql(), ReportFixture::points(1, {{0, 0}, {38740 - L, 13}})}, &path);
    w.findChild<QAction*>("mnuYears")->trigger();
    auto* table = w.findChild<QTableWidget*>("tblYears");
    QVERIFY(table && table->rowCount() > 1);
    QCOMPARE(table->item(1, 1)->text(), QString("2006"));
    QCOMPARE(table->item(1, 2)->text(), QString("1132,50"));
    w.findChild<QDialog*>("frmYears")->close();
}

void TestHousehold::anImportKeepsItsPricesToTheOre() {
    f = std::make_unique<WindowFixture>(Today);
    QString path;
    FrmVesk& w = PriceFixture::start(*f, PriceFixture::holdings(), &path);
    // Prices of Gamma (start price 50) whose per cents stand for other prices.
    const QString in = f->appFolder() + "in.csv";
    {
        QFile csv(in);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Datum;Kurs\n2006-02-01;52,37\n2006-02-02;53,11\n2006-02-03;52,89\n");
    }
    ui(w).lstFonder->setCurrentRow(PriceFixture::rowOf(w, 7));
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>("cmdImportera")->click(); });
    f->dialogs.setNextFileName(in);
    w.findChild<QAction*>("mnuImport")->trigger();
    QTRY_COMPARE(one(*f, path,
                     "SELECT group_concat(Kurs, ' ') FROM (SELECT Kurs FROM KURSER WHERE KontoId = 7 "
                     "ORDER BY XCord)")
                     .toString(),
                 QString("52.37 53.11 52.89"));
    // Out and in again: the same prices to the öre.
    const QString out = f->appFolder() + "ut.csv";
    f->dialogs.setNextFileName(out);
    f->dialogs.expectMsgBox("kurser har sparats", Dialogs::Ok);
    w.findChild<QAction*>("mnuExportPrices")->trigger();
    QFile csv(out);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    for (const char* line : {"2006-02-01;52,37;5", "2006-02-02;53,11;6", "2006-02-03;52,89;6"})
        QVERIFY2(bytes.contains(line), line);
}

void TestHousehold::undoingAnImportGivesBackTheTypedPrice() {
    f = std::make_unique<WindowFixture>(Today);
    QString path;
    FrmVesk& w = PriceFixture::start(*f, PriceFixture::holdings(), &path);
    // Today's price of Gamma typed, kept as typed.
    PriceFixture::chooseForEntry(w, 7);
    PriceFixture::enterPrice(w, "52,37");
    QCOMPARE(one(*f, path, "SELECT Kurs FROM KURSER WHERE KontoId = 7 AND XCord = ?", {TodayX}).toDouble(),
             52.37);
    // An import replaces that day, and is undone.
    const QString in = f->appFolder() + "in.csv";
    {
        QFile csv(in);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Datum;Kurs\n2006-02-09;51,83\n2006-02-10;53,11\n");
    }
    ui(w).lstFonder->setCurrentRow(PriceFixture::rowOf(w, 7));
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>("cmdImportera")->click(); });
    f->dialogs.setNextFileName(in);
    w.findChild<QAction*>("mnuImport")->trigger();
    QTRY_COMPARE(
        one(*f, path, "SELECT Kurs FROM KURSER WHERE KontoId = 7 AND XCord = ?", {TodayX}).toDouble(), 53.11);
    auto* undo = w.findChild<QAction*>("mnuUndoImport");
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    // The typed price is kept again, and only it.
    QCOMPARE(one(*f, path, "SELECT group_concat(XCord || ':' || Kurs, ' ') FROM KURSER WHERE KontoId = 7")
                 .toString(),
             QString::number(TodayX) + ":52.37");
    const QString out = f->appFolder() + "ut.csv";
    f->dialogs.setNextFileName(out);
    f->dialogs.expectMsgBox("kurser har sparats", Dialogs::Ok);
    w.findChild<QAction*>("mnuExportPrices")->trigger();
    QFile csv(out);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QVERIFY2(bytes.contains("\r\n2006-02-10;52,37;5\r\n"), bytes.constData());
    QVERIFY2(!bytes.contains("2006-02-09"), bytes.constData());
}

void TestHousehold::aCopyKeepsTheTables() {
    f = std::make_unique<WindowFixture>(Today);
    Holding a;
    const QString path = f->makeFundFile("Källa.mdb", {a.sql(), ReportFixture::points(1, {{0, 0}, {5, 3}})});
    QSqlDatabase db = f->sql(path);
    QVERIFY(HouseholdTables::addAmount(db, 1, L + 5, 250.5, 3.5));
    QVERIFY(HouseholdTables::storePrices(db, 1, {L + 5}, {103.27}));
    for (const QString& extra : {QString(), QString("CREATE TABLE EXTRA (x)")}) {
        // The template's layout copies whole; another is copied row by row.
        if (!extra.isEmpty()) f->runSql(path, {extra});
        const QString copy = f->appFolder() + (extra.isEmpty() ? "Kopia.mdb" : "Kopia2.mdb");
        QString error;
        QVERIFY2(FundFileOps::saveAs(db, copy, &error), qPrintable(error));
        QCOMPARE(one(*f, copy, "SELECT Belopp FROM INSATTNINGAR WHERE KontoId = 1").toDouble(), 250.5);
        QCOMPARE(one(*f, copy, "SELECT Kurs FROM KURSER WHERE KontoId = 1").toDouble(), 103.27);
        // With the rules that go with them.
        f->runSql(copy,
                  {"DELETE FROM PLOTTDATA WHERE KontoId = 1", "DELETE FROM FONDDATA WHERE KontoId = 1"});
        QCOMPARE(one(*f, copy, "SELECT count(*) FROM KURSER").toInt(), 0);
        QCOMPARE(one(*f, copy, "SELECT count(*) FROM INSATTNINGAR").toInt(), 0);
    }
}

QTEST_MAIN(TestHousehold)
#include "tst_household.moc"
