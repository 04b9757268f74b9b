// The percent calculator and the translator on the tools panel, typed into as the user does.
#include "app/frmvesk.h"
#include "platform/ui/focuscolours.h"
#include "platform/ui/panel.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

// Types into the two price boxes and the translator's box, presses their buttons and reads the
// results, with a new window for each test. Enter leads from the start price to the new price, on
// to the button and then presses it, so the keyboard test depends on the focus as well as on the
// numbers. Where setText fills a box instead, no keys are sent and the checks on typed keys are
// passed by. The accessors look the controls up by name at each call.
class TestCalculator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void percentWithTheKeyboard_data();
    void percentWithTheKeyboard();
    void keysOfThePriceBoxes();
    void unreadableAnswerKeepsThePrevious();
    void translator_data();
    void translator();
    void focusColours();

private:
    QLineEdit* start() const { return control<QLineEdit>(*w, "txtprcStart"); }
    QLineEdit* now() const { return control<QLineEdit>(*w, "txtprcNy"); }
    QLineEdit* translate() const { return control<QLineEdit>(*w, "txtTranslate"); }
    QString answer() const { return control<QLabel>(*w, "lblprcSvar")->text(); }
    QWidget* focus() const { return QApplication::focusWidget(); }

    std::unique_ptr<WindowFixture> f;
    FrmVesk* w = nullptr;
};

void TestCalculator::init() {
    f = std::make_unique<WindowFixture>();
    w = &f->startActive();
    QTest::keyClick(w, Qt::Key_Escape);
    // A box takes the focus only while it is visible, and the tests both set the focus and compare
    // it.
    ui(*w).panPlottData->show();
}

void TestCalculator::cleanup() {
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestCalculator::percentWithTheKeyboard_data() {
    QTest::addColumn<QString>("startTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("expected");
    // Typed with a full stop here and with a comma in the next row, so both marks are tried.
    // Rounding halves upwards would give 13 here instead of 12.
    QTest::newRow("12,5 goes to the even 12") << "100"
                                              << "112.5"
                                              << "12  %";
    QTest::newRow("13,5 goes to the even 14") << "100"
                                              << "113,5"
                                              << "14  %";
    // The change is measured against the start price: (60 - 80) / 80 = -25 %.
    QTest::newRow("a fall") << "80"
                            << "60"
                            << "-25  %";
}

void TestCalculator::percentWithTheKeyboard() {
    QFETCH(QString, startTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, expected);
    start()->setFocus();
    QTest::keyClicks(start(), startTyped);
    QTest::keyClick(start(), Qt::Key_Return); // on to the new price
    QCOMPARE(focus(), static_cast<QWidget*>(now()));
    QTest::keyClicks(now(), newTyped);
    QTest::keyClick(now(), Qt::Key_Return); // on to the button
    QCOMPARE(focus(), control<QWidget>(*w, "cmdPrc"));
    QTest::keyClick(focus(), Qt::Key_Return); // and Enter presses it
    QCOMPARE(answer(), expected);
}

void TestCalculator::keysOfThePriceBoxes() {
    // Something has to stand in the box for Enter to be seen emptying it.
    now()->setText("77");
    start()->setFocus();
    // Digits, comma and full stop (as a comma) are taken; letters, a minus sign and blanks are not.
    QTest::keyClicks(start(), "1a2- .5");
    QCOMPARE(start()->text(), QString("12,5"));
    QTest::keyClick(start(), Qt::Key_Backspace);
    QCOMPARE(start()->text(), QString("12,"));
    QTest::keyClicks(start(), "5");
    // Enter empties the new price's box and moves there; leaving shows two decimals.
    QTest::keyClick(start(), Qt::Key_Return);
    QCOMPARE(now()->text(), QString());
    QCOMPARE(start()->text(), QString("12,50"));
    QTest::keyClicks(now(), "3");
    // Leaving by a plain change of focus, without Enter, gives the two decimals as well.
    translate()->setFocus();
    QCOMPARE(now()->text(), QString("3,00"));
}

void TestCalculator::unreadableAnswerKeepsThePrevious() {
    auto* cmdPrc = control<QPushButton>(*w, "cmdPrc");
    start()->setText("100");
    now()->setText("150");
    cmdPrc->click();
    QCOMPARE(answer(), QString("50  %"));
    // A start price of 0, a box left empty and a pasted text that is no number change nothing.
    start()->setText("0");
    cmdPrc->click();
    now()->clear();
    start()->setText("100");
    cmdPrc->click();
    now()->setText("1,2,3");
    cmdPrc->click();
    // One check is enough for all three presses, since none of them is followed by a readable pair
    // of prices that could bring 50 back.
    QCOMPARE(answer(), QString("50  %"));
}

void TestCalculator::translator_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("presses"); // the box after each press of the button
    QTest::newRow("date and back") << "2006-01-01" << QStringList{"38718", "2006-01-01", "38718"};
    QTest::newRow("day number") << "38718" << QStringList{"2006-01-01"};
    QTest::newRow("empty box") << "" << QStringList{""};
    QTest::newRow("neither date nor number") << "nyår" << QStringList{"nyår"};
    // Dates run from 0100-01-01 to 9999-12-31; a day number beyond them stays as it is.
    QTest::newRow("the first day") << "-657434" << QStringList{"0100-01-01"};
    QTest::newRow("the last day") << "2958465" << QStringList{"9999-12-31"};
    QTest::newRow("after the last day") << "2958466" << QStringList{"2958466"};
    QTest::newRow("far after it") << "99999999" << QStringList{"99999999"};
    QTest::newRow("before the first day") << "-657435" << QStringList{"-657435"};
    QTest::newRow("far before it") << "-700000" << QStringList{"-700000"};
}

void TestCalculator::translator() {
    QFETCH(QString, typed);
    QFETCH(QStringList, presses);
    auto* button = control<QPushButton>(*w, "cmdTranslate");
    translate()->setFocus();
    QTest::keyClicks(translate(), typed);
    QTest::keyClick(translate(), Qt::Key_Return); // Enter is not typed and does nothing
    QCOMPARE(translate()->text(), typed);
    for (const QString& expected : presses) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(translate()->text(), expected);
    }
}

void TestCalculator::focusColours() {
    for (QLineEdit* box : {start(), now(), translate()}) {
        box->setFocus();
        QCOMPARE(box->palette().color(QPalette::Base), FocusColours::With);
        // The focus goes to a widget that is not among the three boxes, so each box is seen both
        // with and without it.
        control<QPushButton>(*w, "cmdPrc")->setFocus();
        QCOMPARE(box->palette().color(QPalette::Base), FocusColours::Without);
    }
}

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
