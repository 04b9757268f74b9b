// Text pasted into the boxes that take numbers meets the rule typed text meets: the price box,
// the calculator, the account boxes, the holdings grid and the new-shares boxes.
#include "../holdings/holdingsfixture.h"
#include "../prices/pricefixture.h"

#include "platform/dialogs.h"
#include "platform/ui/panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

using namespace HoldingsFixture;

class TestPastedNumbers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void priceBoxAndCalculator();
    void accountBoxes();
    void gridCells();
    void newSharesBoxes();
    void pasteIntoABoxThatHoldsText();

private:
    // Ctrl+V of a text into a box with the focus, whose text is all marked.
    void paste(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QVariant field(int kontoId, const QString& column) {
        return HoldingsFixture::field(*f, path, kontoId, column);
    }
    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestPastedNumbers::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &ReportFixture::start(*f, statementsOf(threeHoldings()), &path);
}

void TestPastedNumbers::cleanup() {
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestPastedNumbers::priceBoxAndCalculator() {
    QLineEdit* price = ui(*w).txtValue;
    // Without a chosen holding nothing comes in, as no key does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QCOMPARE(ui(*w).staBar->text(2), QString("Fond"));
    paste(price, "12");
    QCOMPARE(price->text(), QString());

    ui(*w).lstFonder->setCurrentRow(1); // holding 3, at 100
    const QString before = PriceFixture::tables(*f, path);
    // A text with a character the keys would not make is refused whole: the box keeps its text.
    for (const char* text : {"0 OR 1=1", "12,5'); DELETE FROM FONDDATA; --", "abc/12x"}) {
        paste(price, text);
        QCOMPARE(price->text(), QString());
        QTest::keyClick(price, Qt::Key_Return);
    }
    QTest::keyClicks(price, "1");
    paste(price, "kurs 12");
    QCOMPARE(price->text(), QString("1"));
    QCOMPARE(PriceFixture::tables(*f, path), before);
    // A pasted full stop becomes the comma a typed one becomes; the line end copied with it goes.
    paste(price, "112.5\n");
    QCOMPARE(price->text(), QString("112,5"));
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(field(3, "SenasteKurs").toString(), QString("Senaste : 112,50"));
    QCOMPARE(
        f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 3 AND XCord = ?", {TodayX}).toInt(),
        12);

    ui(*w).panPlottData->show();
    for (const char* name : {"txtprcStart", "txtprcNy"}) {
        auto* box = control<QLineEdit>(*w, name);
        paste(box, "abc/1.5x-");
        QCOMPARE(box->text(), QString());
        paste(box, "1.5");
        QCOMPARE(box->text(), QString("1,5"));
        // Typed after the paste, the cursor stands where the paste ended.
        QTest::keyClick(box, '7');
        QCOMPARE(box->text(), QString("1,57"));
    }
}

void TestPastedNumbers::accountBoxes() {
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    goTo(*w, 1, 0);
    auto* pnr = control<QLineEdit>(*w, "txtPnr");
    auto* konto = control<QLineEdit>(*w, "txtKontoNr");
    paste(pnr, "abc/12x");
    QCOMPARE(pnr->text(), QString());
    paste(pnr, "12");
    QCOMPARE(pnr->text(), QString("12"));
    QTest::keyClick(pnr, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), konto);
    paste(konto, " 5512-300.411 ");
    QCOMPARE(konto->text(), QString("5512-300.411"));
    // Enter in the account number leaves the row, which stores it.
    press(*w, Qt::Key_Return);
    QCOMPARE(field(3, "Kontoinnehavare").toString(), QString("12"));
    QCOMPARE(field(3, "Kontonummer").toString(), QString("5512-300.411"));
}

void TestPastedNumbers::gridCells() {
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    // Kurs Kr: a typed 1 opens the cell, the paste comes after it.
    goTo(*w, 0, 4);
    type(*w, "1");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText("abc/12.5x");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("1"));
    QGuiApplication::clipboard()->setText("12.5");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("112,5"));
    press(*w, Qt::Key_Down);
    QCOMPARE(field(1, "KursKr").toDouble(), 112.5);
    // The name takes every character.
    goTo(*w, 1, 0);
    type(*w, "N");
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText("/12x");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("N/12x"));
}

void TestPastedNumbers::newSharesBoxes() {
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    goTo(*w, 1, 0);
    f->dialogs.expectMsgBox("Vill du ändra Datum, Andelar, Kurs Kr, Andel% ?", Dialogs::Yes);
    QTest::mouseClick(control<QPushButton>(*w, "cmdNyAndel"), Qt::LeftButton);
    auto* shares = control<QLineEdit>(*w, "txtNyAndel_3");
    QVERIFY(shares->isVisible());
    paste(shares, "abc/1.5x");
    QCOMPARE(shares->text(), QString());
    paste(shares, "1.5");
    QCOMPARE(shares->text(), QString("1,5"));
    auto* date = control<QLineEdit>(*w, "txtNyAndel_2");
    paste(date, "den 2006-02-01");
    QCOMPARE(date->text(), QString());
    paste(date, "2006-02-01");
    QCOMPARE(date->text(), QString("2006-02-01"));
}

void TestPastedNumbers::pasteIntoABoxThatHoldsText() {
    // The pasted text is judged alone, by the box's rule, blanks and a line end around it left out.
    QLineEdit* price = ui(*w).txtValue;
    ui(*w).lstFonder->setCurrentRow(1); // holding 3, at 100
    const auto pasteAfter = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->end(false);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
    QTest::keyClicks(price, "7");
    pasteAfter(price, "  5");
    QCOMPARE(price->text(), QString("75"));
    pasteAfter(price, "5\n");
    QCOMPARE(price->text(), QString("755"));
    // Typed on, the cursor stands after what was pasted.
    QTest::keyClick(price, '1');
    QCOMPARE(price->text(), QString("7551"));
    // What the keys could not type is refused whole, the box's own text kept.
    pasteAfter(price, " 5 5 ");
    QCOMPARE(price->text(), QString("7551"));
    price->setText("7");
    pasteAfter(price, "\t1.5\r\n");
    QCOMPARE(price->text(), QString("71,5"));
    price->clear();

    // An emptied grid cell of Kurs Kr takes a price copied with blanks and a line end.
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    goTo(*w, 0, 4);
    type(*w, "1");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QString());
    QGuiApplication::clipboard()->setText("  113.25\n");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("113,25"));
    press(*w, Qt::Key_Down);
    QCOMPARE(field(1, "KursKr").toDouble(), 113.25);
    // A blank typed into a fund number stays, as the cell takes it.
    goTo(*w, 1, 1);
    type(*w, "111 222");
    QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QString("111 222"));
    press(*w, Qt::Key_Down);
    QCOMPARE(field(3, "FondNr").toString(), QString("111 222"));
}

QTEST_MAIN(TestPastedNumbers)
#include "tst_pastednumbers.moc"
