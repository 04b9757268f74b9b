// A price of the chosen holding for an earlier day, typed with its date.
#include "pricefixture.h"

#include "platform/conversions.h"
#include "platform/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <memory>

using namespace PriceFixture;

// The tests open the dialog on holding 7, type a day and a price and read the result from the
// file. enter() opens the dialog only when it is not already open, so a second call types into the
// same one.
class TestOtherDayPrice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theNewestDayBringsTheLatestFigures();
    void anEarlierDayLeavesThem();
    void aStoredDayIsReplacedOnlyWhenAsked();
    void boundsOfTheDay_data();
    void boundsOfTheDay();
    void daysAndPricesRefused_data();
    void daysAndPricesRefused();
    void noHoldingChosen();

private:
    // Ctrl+D in the window, and the dialog it opens takes the keys.
    void open() {
        QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(dialog() && dialog()->isVisible());
        // A window becomes active a while after it is shown, so the check waits instead of reading
        // once; keys typed earlier could go astray.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog()));
    }
    // Null until the dialog has first been made. Later it is found even when hidden, so visibility
    // has to be asked for separately.
    QDialog* dialog() { return w->findChild<QDialog*>("dlgOtherDay"); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(*dialog(), name); }
    // Ctrl+D, then the day and the price typed as the user types them, and Enter.
    void enter(const QString& day, const QString& price) {
        if (!dialog() || !dialog()->isVisible()) open();
        // A check that fails inside open() leaves only open(), so the dialog is checked again
        // before box() dereferences it.
        QVERIFY(dialog() && dialog()->isVisible());
        QLineEdit* date = box("txtDay");
        // The box already holds a date, so it is selected for the typed day to take its place.
        date->selectAll();
        QTest::keyClicks(date, day);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box("txtPrice")));
        QTest::keyClicks(box("txtPrice"), price);
        QTest::keyClick(box("txtPrice"), Qt::Key_Return);
    }
    // day is the day number the file uses, 38758 for 2006-02-10. A null answer would become 0 in
    // toInt(), so the changes expected by the tests are all other than 0.
    QVariant pointOf(int kontoId, int day) {
        return f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?",
                           {kontoId, day});
    }
    // Joins the four figures into one string for a single comparison. In SQL || gives null as soon
    // as one part is null, and the string is then empty.
    QString latest(int kontoId) {
        return f
            ->sqlValue(path,
                       "SELECT SenasteDatum || '|' || SenasteKurs || '|' || Procent || '|' || \"KursVärde\" "
                       "FROM FONDDATA WHERE KontoId = ?",
                       {kontoId})
            .toString();
    }
    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestOtherDayPrice::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings(), &path);
    // Holding 7 starts at 50 with 10 shares; its points lie on 38700 and 38740.
    chooseForEntry(*w, 7);
}

void TestOtherDayPrice::cleanup() {
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestOtherDayPrice::theNewestDayBringsTheLatestFigures() {
    open();
    // Yesterday stands in the date, and the date has the keys.
    QCOMPARE(box("txtDay")->text(), QString("2006-02-09"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box("txtDay")));
    enter("2006-02-09", "60.5");
    // (60,5 - 50) / 50 = 21 %, and 10 shares make 605. The day, 38757, lies after the newest
    // stored point on 38740, so the latest figures follow.
    QCOMPARE(pointOf(7, TodayX - 1).toInt(), 21);
    QCOMPARE(latest(7), QString("38757|Senaste : 60,50|21 %|605"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 60,50"));
    // The dialog waits for the next day with what was stored said in it.
    QVERIFY(dialog()->isVisible());
    QCOMPARE(control<QLabel>(*dialog(), "lblStored")->text(), QString("Sparad: 2006-02-09  60,50  (21 %)"));
    QCOMPARE(box("txtPrice")->text(), QString());
    QTest::keyClick(box("txtDay"), Qt::Key_Escape);
    QVERIFY(!dialog()->isVisible());
}

void TestOtherDayPrice::anEarlierDayLeavesThem() {
    const QString before = latest(7);
    enter("2006-01-20", "52");
    // (52 - 50) / 50 = 4 %. Day 38737 lies before the point on 38740, so the latest figures stay.
    QCOMPARE(pointOf(7, 38737).toInt(), 4);
    QCOMPARE(latest(7), before);
    // A fall below the holding's scale widens it, as for the day's own price.
    enter("2006-01-21", "31.5");
    // 31,5 is 37 % below 50. The scales here are multiples of 15/-10, and four of them, 60/-40,
    // are the fewest that take in -37.
    QCOMPARE(pointOf(7, 38738).toInt(), -37);
    QCOMPARE(field(*f, path, 7, "PlottSkala").toString(), QString("60/-40"));
}

void TestOtherDayPrice::aStoredDayIsReplacedOnlyWhenAsked() {
    f->dialogs.expectMsgBox("Innehavet har redan en kurs för 2006-01-23 (10 %).", Dialogs::No);
    enter("2006-01-23", "60");
    // After No the old 10 % stands and the price stays in its box, so Return alone asks again.
    QCOMPARE(pointOf(7, 38740).toInt(), 10);
    f->dialogs.expectMsgBox("Vill du ersätta den ?", Dialogs::Yes);
    QTest::keyClick(box("txtPrice"), Qt::Key_Return);
    QCOMPARE(pointOf(7, 38740).toInt(), 20);
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = 7").toInt(), 2);
    // The newest day: the latest figures follow the replaced price.
    QCOMPARE(latest(7), QString("38740|Senaste : 60,00|20 %|600"));
}

void TestOtherDayPrice::boundsOfTheDay_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("refusal"); // empty: the price is stored
    QTest::newRow("today") << "2006-02-10" << QString();
    QTest::newRow("tomorrow") << "2006-02-11"
                              << "Dagen 2006-02-11 har inte varit än.";
    QTest::newRow("the start day") << "2005-04-01" << QString();
    QTest::newRow("the day before the start")
        << "2005-03-31"
        << "Dagen 2005-03-31 ligger före innehavets startdag 2005-04-01.";
}

void TestOtherDayPrice::boundsOfTheDay() {
    QFETCH(QString, day);
    QFETCH(QString, refusal);
    // Holding 7 starts on 2005-04-01; today is 2006-02-10.
    const QString before = tables(*f, path);
    if (!refusal.isEmpty()) f->dialogs.expectMsgBox(refusal, Dialogs::Ok);
    enter(day, "55");
    QDate date;
    QVERIFY(Conv::recogniseDate(day, &date));
    if (refusal.isEmpty()) {
        QCOMPARE(pointOf(7, Conv::dayNumber(date)).toInt(), 10);
    } else {
        QCOMPARE(tables(*f, path), before);
        // After a refused day the focus returns to the date for a new try.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box("txtDay")));
    }
    QVERIFY(dialog()->isVisible());
}

void TestOtherDayPrice::daysAndPricesRefused_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("answer");
    QTest::newRow("no date") << "2006-02-30"
                             << "60"
                             << "Felaktigt Datum" << int(Dialogs::Ok);
    QTest::newRow("no positive price") << "2006-02-01"
                                       << "0,00"
                                       << "Felaktig inmatning" << int(Dialogs::Ok);
    // (151 - 50) / 50 = 202 %, just above the limit; Cancel then leaves the file as it was.
    QTest::newRow("a rise above 200 %, cancelled") << "2006-02-01"
                                                   << "151"
                                                   << "mer än 200 % ökning ?" << int(Dialogs::Cancel);
}

void TestOtherDayPrice::daysAndPricesRefused() {
    QFETCH(QString, day);
    QFETCH(QString, price);
    QFETCH(QString, message);
    QFETCH(int, answer);
    const QString before = tables(*f, path);
    // The answer is laid ready before enter(), because the box opens while the Return key is still
    // being handled.
    f->dialogs.expectMsgBox(message, answer);
    enter(day, price);
    QCOMPARE(tables(*f, path), before);
    QVERIFY(dialog()->isVisible());
}

void TestOtherDayPrice::noHoldingChosen() {
    QTest::keyClick(ui(*w).txtValue, Qt::Key_Escape);
    w->findChild<QAction*>("mnuOtherDay")->trigger();
    QVERIFY(dialog()->isVisible());
    dialog()->reject();
    // Without a chosen holding there is nothing to book a price for.
    QTest::keyClick(ui(*w).picDiagram, Qt::Key_F11);
    // F11 opens or closes the list and opening it clears the chosen holding, so two presses leave
    // none chosen whichever state came first.
    QTest::keyClick(ui(*w).picDiagram, Qt::Key_F11);
    f->dialogs.expectMsgBox("Välj först ett innehav i fondlistan", Dialogs::Ok);
    w->findChild<QAction*>("mnuOtherDay")->trigger();
    QVERIFY(!dialog()->isVisible());
}

QTEST_MAIN(TestOtherDayPrice)
#include "tst_otherdayprice.moc"
