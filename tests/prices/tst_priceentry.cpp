/*
 * Checks what becomes of a price typed in the price box: which keys the box takes, which questions
 * and refusals follow, and what ends up in the file and the window. An accepted price is turned
 * into a whole percentage of change from the start price and stored as the day's point in
 * PLOTTDATA, while the latest figures go to the holding's row in FONDDATA. Most refusals are
 * checked by comparing a dump of the tables from before with one taken after. Failed writes are
 * brought about by triggers or by renaming the file.
 */
#include "pricefixture.h"

#include "app/panels.h"
#include "diagram/ui/diagramscale.h"
#include "platform/dialogs.h"
#include "platform/ui/panel.h"
#include "prices/fundlist.h"
#include "tools/formatlongdate.h"

#include <QFile>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <memory>

using namespace PriceFixture;

class TestPriceEntry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void change_data();
    void change();
    void secondPriceSameDayReplaces();
    void priceRightAfterStartReachesTheChosenHolding();
    void scaleWidening_data();
    void scaleWidening();
    void latestFiguresInRow_data();
    void latestFiguresInRow();
    void noHoldingChosenTakesNoKeys();
    void noStartPriceIsNamed();
    void failedSaveKeepsTheDaysPoint();
    void failedRowKeepsNoPoint();
    void aFileGoneWhileOpenIsNamed();
    void focusColours();
    void editingKeysKeepTheirJobs();

private:
    // The change in percent stored for today, or null when the day has no point; the tests for
    // nothing stored rely on that null.
    QVariant today(int kontoId) const {
        return f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?",
                           {kontoId, TodayX});
    }
    QVariant field(int kontoId, const QString& column) const {
        // The member has the same name as the fixture's function and hides it, so the call names
        // the namespace.
        return PriceFixture::field(*f, path, kontoId, column);
    }
    QString tables() const { return PriceFixture::tables(*f, path); }

    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestPriceEntry::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings(), &path);
}

void TestPriceEntry::editingKeysKeepTheirJobs() {
    chooseForEntry(*w, 1);
    QLineEdit* box = ui(*w).txtValue;
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(box, "123");
    // Home and Delete take the first digit away, End and Backspace the last.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QString("23"));
    QTest::keyClick(box, Qt::Key_Left);
    // After Home and Delete the caret stands in front, where Backspace has nothing to remove; End
    // brings it behind the 3.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString("2"));
    // Cut and undo as in any box.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QString("2"));
    // Tab and Shift+Tab leave the box for the next control and the last one.
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != box);
    box->setFocus();
    // Letters are still refused.
    QTest::keyClicks(box, "a");
    QCOMPARE(box->text(), QString("2"));
}

void TestPriceEntry::cleanup() {
    f.reset();
    w = nullptr;
}

// Each expected change is (price - 100) / 100 in percent, rounded to a whole number, and it is
// this rounded number that the limits look at. boxes and answers run in step, one answer for each
// message.
void TestPriceEntry::change_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");     // the box before Enter
    QTest::addColumn<QStringList>("boxes"); // the messages expected, in order
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QVariant>("ycord"); // null: nothing stored
    QTest::addColumn<QString>("latest"); // panel 4 afterwards

    const QVariant none;
    const QString q200 = "mer än 200 % ökning ?";
    const QString q1000 = "Ej tillåtet";
    const QString bad = "Felaktig inmatning";
    // Holding 1 starts at 100.
    QTest::newRow("the start price") << "100"
                                     << "100" << QStringList() << QList<int>() << QVariant(0)
                                     << "Senaste : 100,00";
    // 12,5 is 87,5 % below 100, and the half is rounded away from zero to -88.
    QTest::newRow("full stop becomes a comma")
        << "12.5"
        << "12,5" << QStringList() << QList<int>() << QVariant(-88) << "Senaste : 12,50";
    QTest::newRow("letters, minus and blanks never reach the box")
        << "-1a 2"
        << "12" << QStringList() << QList<int>() << QVariant(-88) << "Senaste : 12,00";
    QTest::newRow("exactly 200 % asks nothing")
        << "300"
        << "300" << QStringList() << QList<int>() << QVariant(200) << "Senaste : 300,00";
    // (300,01 - 100) / 100 = 200,01 %, which rounds to 200 and so stays within the limit.
    QTest::newRow("200 % after rounding asks nothing")
        << "300,01"
        << "300,01" << QStringList() << QList<int>() << QVariant(200) << "Senaste : 300,01";
    QTest::newRow("201 % asked and confirmed")
        << "301"
        << "301" << QStringList{q200} << QList<int>{Dialogs::Ok} << QVariant(201) << "Senaste : 301,00";
    QTest::newRow("201 % asked and cancelled")
        << "301"
        << "301" << QStringList{q200} << QList<int>{Dialogs::Cancel} << none << "Senaste :";
    QTest::newRow("exactly 1000 % is stored after the question")
        << "1100"
        << "1100" << QStringList{q200} << QList<int>{Dialogs::Ok} << QVariant(1000) << "Senaste : 1100,00";
    // 1101 gives 1001 %. The 200 % question comes first, and only after Ok is the 1000 % limit
    // tried, so two messages are expected.
    QTest::newRow("1001 % is refused after the question")
        << "1101"
        << "1101" << QStringList{q200, q1000} << QList<int>{Dialogs::Ok, Dialogs::Ok} << none << "Senaste :";
    QTest::newRow("twelve times the start is refused after the question")
        << "1200"
        << "1200" << QStringList{q200, q1000} << QList<int>{Dialogs::Ok, Dialogs::Ok} << none << "Senaste :";
    QTest::newRow("zero") << "0"
                          << "0" << QStringList{bad} << QList<int>{Dialogs::Ok} << none << "Senaste :";
    QTest::newRow("zero with decimals")
        << "0,00"
        << "0,00" << QStringList{bad} << QList<int>{Dialogs::Ok} << none << "Senaste :";
    QTest::newRow("two commas") << "1,2,5"
                                << "1,2,5" << QStringList{bad} << QList<int>{Dialogs::Ok} << none
                                << "Senaste :";
    // A third decimal is typed, but with two decimals 0,004 is 0,00, so it is refused as zero is.
    QTest::newRow("rounds to zero in the box")
        << "0,004"
        << "0,004" << QStringList{bad} << QList<int>{Dialogs::Ok} << none << "Senaste :";
    // 37 nines reach the box whole. The refusal is the one for bad input, and neither of the
    // percentage messages comes before it.
    const QString huge = QString(37, u'9');
    QTest::newRow("a rise beyond any number")
        << huge << huge << QStringList{bad} << QList<int>{Dialogs::Ok} << none << "Senaste :";
}

void TestPriceEntry::change() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, answers);
    QFETCH(QVariant, ycord);
    QFETCH(QString, latest);

    chooseForEntry(*w, 1);
    QCOMPARE(ui(*w).staBar->tag(3), QString("100"));
    const QString before = tables();
    // Two empty strings would also be equal, so the dump is first shown to hold rows of both
    // tables.
    QVERIFY(before.contains("|Alfa|") && before.contains("|38740|5|1|"));
    for (int i = 0; i < boxes.size(); ++i)
        f->dialogs.expectMsgBox(boxes[i], answers[i]);

    ui(*w).txtValue->setFocus();
    QTest::keyClicks(ui(*w).txtValue, typed);
    QCOMPARE(ui(*w).txtValue->text(), shown);
    QTest::keyClick(ui(*w).txtValue, Qt::Key_Return);

    f->expectNoOpenDialogs();
    // Each box whole, with its buttons and icon.
    const QMap<QString, QPair<QString, int>> whole{
        {"Felaktig inmatning", {"Felaktig inmatning", Dialogs::OkOnly}},
        {"mer än 200 % ökning ?",
         {"Kontrollera din inmatning !\r\nmer än 200 % ökning ?", Dialogs::OkCancelQuestion}},
        {"Ej tillåtet", {"Mer än 1000 % ökning\r\nEj tillåtet", Dialogs::OkExclamation}},
    };
    // Fewer recorded than expected would make the index below negative.
    QVERIFY(f->dialogs.shown.size() >= boxes.size());
    for (int i = 0; i < boxes.size(); ++i) {
        // The recorded boxes may include earlier ones, so the last boxes.size() are compared. With
        // two expected out of five recorded, i = 0 gives index 3 and i = 1 gives index 4.
        const PresetDialogs::Shown& box = f->dialogs.shown[f->dialogs.shown.size() - boxes.size() + i];
        QCOMPARE(box.text, whole[boxes[i]].first);
        QCOMPARE(box.code, whole[boxes[i]].second);
    }
    // The box is emptied whether the price was stored, cancelled or refused.
    QCOMPARE(ui(*w).txtValue->text(), QString());
    QCOMPARE(today(1), ycord);
    QCOMPARE(ui(*w).staBar->text(4), latest);
    if (ycord.isNull()) {
        // Nothing reached the fund file at all.
        QCOMPARE(tables(), before);
    } else {
        QCOMPARE(ui(*w).staBar->text(5), QString::number(ycord.toInt()) + " %");
        QCOMPARE(field(1, "SenasteKurs").toString(), latest);
        QCOMPARE(field(1, "SenasteDatum").toInt(), TodayX);
    }
}

// 55 gives 10 % and 60 gives 20 % on the start price 50. holdings() brings two points for holding
// 7, so three in all means that the second price took the place of the first.
void TestPriceEntry::secondPriceSameDayReplaces() {
    chooseForEntry(*w, 7);
    enterPrice(*w, "55");
    enterPrice(*w, "60");
    f->expectNoOpenDialogs();
    QCOMPARE(
        f->sqlValue(path, "SELECT COUNT(*) FROM PLOTTDATA WHERE KontoId = 7 AND XCord = ?", {TodayX}).toInt(),
        1);
    QCOMPARE(today(7).toInt(), 20);
    QCOMPARE(f->sqlValue(path, "SELECT COUNT(*) FROM PLOTTDATA WHERE KontoId = 7").toInt(), 3);
    // The price point recordset follows what was stored.
    QCOMPARE(w->document().plott()->recordCount(),
             f->sqlValue(path, "SELECT COUNT(*) FROM PLOTTDATA").toInt());
}

void TestPriceEntry::priceRightAfterStartReachesTheChosenHolding() {
    // The start chose the first line and then drew the remembered curves " 1. 3.".
    QCOMPARE(ui(*w).lstFonder->currentRow(), 0);
    // No line is chosen by the test itself, so the price has to go to the line chosen at the
    // start, not to the curve drawn last.
    enterPrice(*w, "110");
    f->expectNoOpenDialogs();
    QCOMPARE(field(1, "SenasteKurs").toString(), QString("Senaste : 110,00"));
    QCOMPARE(today(1).toInt(), 10);
    QVERIFY(field(3, "SenasteKurs").isNull());
    QVERIFY(today(3).isNull());
}

// The scales here grow in steps of 15/-10, both ends at once, and the fewest steps that take in
// the new point are stored. In the first row the curve selection " 1. 3./" stands before the scale
// in the same field and has to survive the change.
void TestPriceEntry::scaleWidening_data() {
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<int>("zoomOuts"); // zoom steps out before the price
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("scale"); // field 16 afterwards
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    // Holding 1 (first row, 30/-20, start 100); holding 3 (45/-30, start 12,5).
    QTest::newRow("a fall inside the scale") << 1 << 0 << "85"
                                             << " 1. 3./30/-20" << 30 << -20;
    // (63 - 100) / 100 = -37 %, which -30 does not reach, so the scale goes to 60/-40 and skips
    // 45/-30.
    QTest::newRow("a fall of 37 % below -20, selection kept") << 1 << 0 << "63"
                                                              << " 1. 3./60/-40" << 60 << -40;
    // 18,125 / 12,5 = 1,45, a rise of exactly 45 %; a point on the edge counts as inside.
    QTest::newRow("a rise to the top itself") << 3 << 0 << "18,125"
                                              << "45/-30" << 45 << -30;
    QTest::newRow("a rise above the top") << 3 << 0 << "18,25"
                                          << "60/-40" << 60 << -40;
    // 250 needs 17 steps of 15, which is 255, and 17 steps of -10 give -170.
    QTest::newRow("a rise of 250 %") << 3 << 0 << "43,75"
                                     << "255/-170" << 255 << -170;
    // Zoomed out to 45/-30 the point at 40 % would still fall outside the holding's own 30/-20.
    QTest::newRow("a rise outside the own scale while zoomed out") << 1 << 1 << "140"
                                                                   << " 1. 3./45/-30" << 45 << -30;
}

void TestPriceEntry::scaleWidening() {
    QFETCH(int, kontoId);
    QFETCH(int, zoomOuts);
    QFETCH(QString, typed);
    QFETCH(QString, scale);
    QFETCH(int, top);
    QFETCH(int, bottom);

    chooseForEntry(*w, kontoId);
    for (int i = 0; i < zoomOuts; ++i)
        ui(*w).mnuMinus->trigger();
    // This is the one row above 200 %, so only here is the question expected.
    if (typed == "43,75") f->dialogs.expectMsgBox("mer än 200 % ökning ?", Dialogs::Ok);
    enterPrice(*w, typed);

    f->expectNoOpenDialogs();
    QCOMPARE(field(kontoId, "PlottSkala").toString(), scale);
    QCOMPARE(w->document().chosen().scale.top, top);
    QCOMPARE(w->document().chosen().scale.bottom, bottom);
    // The diagram is redrawn on the holding's own scale.
    QCOMPARE(shownScaleTop(*w), top);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblVertical_%1").arg(1))->text(), QString::number(bottom));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString::number(top));
}

void TestPriceEntry::latestFiguresInRow_data() {
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("value");

    QTest::newRow("ten shares") << 7 << "55"
                                << "10 %"
                                << "550";
    // 15 is 20 % above 12,5; without a value to show the panel and the field get a dash.
    QTest::newRow("no fund number") << 3 << "15"
                                    << "20 %"
                                    << "-";
    // Booked statement: start price 80 from the saved start data, 120 shares now.
    QTest::newRow("booked annual statement") << 12 << "88"
                                             << "10 %"
                                             << "10560";
}

void TestPriceEntry::latestFiguresInRow() {
    QFETCH(int, kontoId);
    QFETCH(QString, typed);
    QFETCH(QString, change);
    QFETCH(QString, value);

    chooseForEntry(*w, kontoId);
    enterPrice(*w, typed);
    f->expectNoOpenDialogs();

    // The prices are typed as whole numbers in these rows, so the two decimals can simply be
    // added; a typed comma would break this.
    const QString latest = "Senaste : " + typed + ",00";
    QCOMPARE(ui(*w).staBar->text(4), latest);
    QCOMPARE(ui(*w).staBar->text(5), change);
    QCOMPARE(ui(*w).staBar->text(6), value);
    QCOMPARE(field(kontoId, "SenasteDatum").toInt(), TodayX);
    QCOMPARE(field(kontoId, "SenasteKurs").toString(), latest);
    QCOMPARE(field(kontoId, "Procent").toString(), change);
    QCOMPARE(field(kontoId, "KursVärde").toString(), value);
    // The point in PLOTTDATA and the text in FONDDATA must tell the same change: the part of "10
    // %" before the blank is 10.
    QCOMPARE(today(kontoId).toInt(), change.section(' ', 0, 0).toInt());
    QCOMPARE(
        f->sqlValue(path, "SELECT FondNr FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?", {kontoId, TodayX}),
        field(kontoId, "FondNr"));
    QCOMPARE(w->windowTitle(), "  Kurvix  " + field(kontoId, "Fond").toString() + " Senaste uppdatering    " +
                                   FormatLongDate(Today));
    QCOMPARE(control<QTableView>(*w, "GridPlott")->property("tag").toString(), QString());
}

// Opening the list again leaves no holding chosen. Return then neither stores anything nor brings
// the message for bad input.
void TestPriceEntry::noHoldingChosenTakesNoKeys() {
    reopenFundList(*w);
    ui(*w).txtValue->setFocus();
    QTest::keyClicks(ui(*w).txtValue, "55");
    QTest::keyClick(ui(*w).txtValue, Qt::Key_Return);
    QCOMPARE(ui(*w).txtValue->text(), QString());
    f->expectNoOpenDialogs();
    QVERIFY(today(1).isNull());
}

void TestPriceEntry::noStartPriceIsNamed() {
    // A file written before the register refused it: holding 7 starts at 0 kr.
    f->runSql(path, {"UPDATE FONDDATA SET KursKr = 0 WHERE KontoId = 7"});
    // Taken after the start price was set to 0, so that this change itself does not count as a
    // difference.
    const QString before = tables();
    chooseForEntry(*w, 7);
    // With a start price of 0 no percentage can be counted, so the price is refused with the cause
    // named.
    f->dialogs.expectMsgBox("startkurs (Kurs Kr) är 0 eller lägre", Dialogs::Ok);
    enterPrice(*w, "60");
    f->expectNoOpenDialogs();
    QVERIFY(f->dialogs.shown.last().text.startsWith("Felaktig inmatning"));
    QCOMPARE(tables(), before);
}

void TestPriceEntry::failedSaveKeepsTheDaysPoint() {
    // Today's point of holding 20 exists; storing a new one fails half-way.
    f->runSql(path, {"INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('666 777', " +
                         QString::number(TodayX) + ", 5, 20)",
                     "CREATE TRIGGER refuse BEFORE INSERT ON PLOTTDATA WHEN NEW.KontoId = 20 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                     "CREATE TRIGGER refuseChange BEFORE UPDATE ON PLOTTDATA WHEN NEW.KontoId = 20 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    // The triggers refuse both INSERT and UPDATE for holding 20, so the save fails in whichever
    // way the point is written, while choosing the holding still works.
    chooseForEntry(*w, 20);
    f->dialogs.expectMsgBox("Fel i SQLPlott", Dialogs::Ok);
    enterPrice(*w, "12");
    f->expectNoOpenDialogs();

    QCOMPARE(today(20).toInt(), 5);
    // The two points from holdings() and the one inserted above are all still there; a delete
    // before the failed insert would have left two.
    QCOMPARE(f->sqlValue(path, "SELECT COUNT(*) FROM PLOTTDATA WHERE KontoId = 20").toInt(), 3);
    QFile log(f->appFolder() + "FonderLogg.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QRegularExpression("Fel i SQLPlott   \\d+\r\n")));
    // Nothing of the price was kept: the row's figures are those from before.
    QCOMPARE(ui(*w).txtValue->text(), QString());
    // The file holds a bare 0 for this holding without a price, which the panel shows as a heading
    // with nothing behind it.
    QCOMPARE(field(20, "SenasteKurs").toString(), QString("0"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste :"));
}

void TestPriceEntry::failedRowKeepsNoPoint() {
    const QString before = tables();
    f->runSql(path, {"CREATE TRIGGER refuse BEFORE UPDATE ON FONDDATA WHEN OLD.KontoId = 7 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    chooseForEntry(*w, 7);
    f->dialogs.expectMsgBox("senaste kurs kunde inte sparas", Dialogs::Ok);
    enterPrice(*w, "60");
    f->expectNoOpenDialogs();
    // Only the row's update is refused, but the day's point has to go with it: the dump covers
    // both tables, so a point kept on its own would show.
    QCOMPARE(tables(), before);
    QFile log(f->appFolder() + "FonderLogg.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QRegularExpression("Fel i SenasteKurs   \\d+\r\n")));
    // The holding still shows what the fund file holds, and the next price is taken.
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 55,00"));
    QCOMPARE(ui(*w).lstFonder->currentRow(), rowOf(*w, 7));
}

void TestPriceEntry::aFileGoneWhileOpenIsNamed() {
    chooseForEntry(*w, 7);
    const QString moved = path + ".flyttad";
    // The file is renamed while the window has it open, so the path it knows leads nowhere when
    // the price is typed.
    QVERIFY(QFile::rename(path, moved));
    f->dialogs.expectMsgBox("Fondfilen finns inte längre på " + path, Dialogs::Ok);
    enterPrice(*w, "60");
    f->expectNoOpenDialogs();
    QVERIFY(f->dialogs.shown.last().text.startsWith(
        "Fondens senaste kurs kunde inte sparas i fondfilen\r\n\r\n"));
    // Nothing went into the file under its new name either.
    QVERIFY(
        f->sqlValue(moved, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 7 AND XCord = ?", {TodayX}).isNull());
    QCOMPARE(f->sqlValue(moved, "SELECT SenasteKurs FROM FONDDATA WHERE KontoId = 7").toString(),
             QString("Senaste : 55,00"));
    // The first name is given back before cleanup() runs, so the fixture finds its file where it
    // made it.
    QVERIFY(QFile::rename(moved, path));
}

void TestPriceEntry::focusColours() {
    chooseForEntry(*w, 7);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).txtValue));
    QCOMPARE(ui(*w).txtValue->palette().color(QPalette::Base), QColor(211, 240, 254));
    ui(*w).lstFonder->setFocus();
    QCOMPARE(ui(*w).txtValue->palette().color(QPalette::Base), QColor(239, 239, 222));
}

QTEST_MAIN(TestPriceEntry)
#include "tst_priceentry.moc"
