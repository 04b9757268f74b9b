// What a screen reader finds in the window: a name and a role for every control a user can
// reach, picture buttons that are buttons, and a diagram that says what it shows.
#include "../prices/pricefixture.h"
#include "accessiblecontrols.h"
#include "app/frmvesk.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// Each test builds its own WindowFixture and window, so none depends on what another opened or
// typed. The checks read QAccessibleInterface, which is what a screen reader is given, and not
// just the widgets' own properties.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyReachableControlHasANameARoleAndADescription();
    void panelsStatusBarAndRowHeadersAreNamed();
    void menusAndTheirCommandsAreNamedAndDescribed();
    void totalsAreHeardWithEachHolder();
    void storedPriceIsSaidOnTheBox();
    void startDataLabelsSayOnlyTheirOwnText();
    void pictureButtonsAreInTheTabOrder();
    void pictureButtonsArePressable();
    void diagramSaysWhatItShows();
};

void TestAccessibility::everyReachableControlHasANameARoleAndADescription() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QCOMPARE(AccessibleControls::unnamed(w), QStringList());
    // The help and About windows too; Esc closes the help.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // The help is made with the main window as its parent, which is why findChild reaches it by
    // the object name set in its constructor.
    auto* help = w.findChild<QDialog*>("frmHelp");
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    QAccessibleInterface* helpFace = QAccessible::queryAccessibleInterface(help);
    QCOMPARE(helpFace->role(), QAccessible::Dialog);
    QCOMPARE(helpFace->text(QAccessible::Name), QString("Hjälp"));
    QCOMPARE(AccessibleControls::unnamed(*help), QStringList());
    // Esc goes to the text browser and not to the dialog: the browser must leave the key unhandled
    // so that it travels up to QDialog, which closes on it.
    QTest::keyClick(help->findChild<QWidget*>("txtHelp"), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    ui(w).mnuAbout->trigger();
    QDialog* about = nullptr;
    // Searched among all top-level widgets, so the test does not rest on which parent the About
    // window has.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmOm") about = qobject_cast<QDialog*>(top);
    QVERIFY(about);
    QCOMPARE(AccessibleControls::unnamed(*about), QStringList());
    about->close();
}

void TestAccessibility::panelsStatusBarAndRowHeadersAreNamed() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QStringList nameless;
    // Faulty panels are collected by object name instead of stopping at the first, so one run
    // reports them all.
    for (Panel* panel : w.findChildren<Panel*>())
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
            face->text(QAccessible::Name).isEmpty() || face->text(QAccessible::Description).isEmpty())
            nameless << panel->objectName();
    // Pins the number of panels: a loop over no panels would find no fault and prove nothing.
    // Adding or removing a panel means changing this number.
    QCOMPARE(w.findChildren<Panel*>().size(), 8);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(ui(w).staBar);
    if (bar->text(QAccessible::Name).isEmpty() || bar->text(QAccessible::Description).isEmpty())
        nameless << "staBar";
    // The holdings grid's rows: each header says which row it is and what marking it does.
    ui(w).cmdVeskData->click();
    auto* grid = w.findChild<QTableView*>("DBGrid");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QStringList rows;
    // The table's children mix headers and cells in one sequence, so the role picks out the row
    // headers.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* cell = table->child(i);
        if (!cell || cell->role() != QAccessible::RowHeader) continue;
        rows << cell->text(QAccessible::Name);
        if (cell->text(QAccessible::Description).isEmpty())
            nameless << "row " + cell->text(QAccessible::Name);
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
    // With no row header found, value(0) gives an empty string and the comparison ends the test
    // here, before last() is called on an empty list.
    QCOMPARE(rows.value(0), QString("Rad 1: Alfa"));
    QCOMPARE(rows.last(), QString("Ny rad"));
}

void TestAccessibility::menusAndTheirCommandsAreNamedAndDescribed() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.menuBar());
    QStringList faults, names;
    int commands = 0;
    // The walk goes from the menu bar to its titles, from each title to its menu as the first
    // child, and from there to the commands.
    for (int m = 0; m < bar->childCount(); ++m) {
        QAccessibleInterface* title = bar->child(m);
        names << title->text(QAccessible::Name);
        if (title->text(QAccessible::Description).isEmpty()) faults << title->text(QAccessible::Name);
        QAccessibleInterface* menu = title->child(0);
        QVERIFY(menu);
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            // Separators carry no command, so they are neither counted nor required to have a
            // name.
            if (item->role() == QAccessible::Separator) continue;
            ++commands;
            QCOMPARE(item->role(), QAccessible::MenuItem);
            // An '&' left in the name would be the shortcut marker of the menu text, which is not
            // part of what should be heard.
            if (item->text(QAccessible::Name).isEmpty() || item->text(QAccessible::Description).isEmpty() ||
                item->text(QAccessible::Name).contains('&'))
                faults << item->text(QAccessible::Name);
        }
    }
    QCOMPARE(names, QStringList({"Arkiv", "Visa", "Hjälp"}));
    // A lower bound: new commands may be added freely, while menus that expose too few items to
    // the walk fail.
    QVERIFY(commands >= 27);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
    // A command is pressed as a click presses it: "Visa total för..." opens the totals.
    QAccessibleInterface* total = QAccessible::queryAccessibleInterface(ui(w).mnuTotal);
    QCOMPARE(total->text(QAccessible::Name), QString("Visa total för..."));
    QCOMPARE(total->text(QAccessible::Accelerator), QString("Ctrl+T"));
    total->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(ui(w).panTotal->isVisible());
}

void TestAccessibility::totalsAreHeardWithEachHolder() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    auto* list = w.findChild<QListWidget*>("lstTotal");
    auto* shown = w.findChild<QLabel*>("lblTotal");
    // The interface is fetched once and read again after each change of row, so it must report the
    // current description and not one fixed when it was created.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(shown);
    QStringList heard;
    for (int row : {0, 1}) {
        list->setCurrentRow(row);
        const QString description = face->text(QAccessible::Description);
        // The description must begin with the very text the label shows, so that what is heard and
        // what is seen agree; the holder's name and the start value are looked for in the same
        // string.
        QVERIFY2(description.startsWith(shown->text()), qPrintable(description));
        QVERIFY(description.contains("Startvärde"));
        QVERIFY(description.contains(list->item(row)->text()));
        heard << description;
    }
    QVERIFY(heard[0] != heard[1]);
}

void TestAccessibility::storedPriceIsSaidOnTheBox() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    PriceFixture::chooseForEntry(w, 1);
    QLineEdit* box = ui(w).txtValue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    // The box's ordinary description, read before any price is stored, to compare with at the end.
    const QString own = face->text(QAccessible::Description);
    // Alfa starts at 100: 99 is 1 % down.
    PriceFixture::enterPrice(w, "99");
    // A stored price empties the box and leaves the focus in it, ready for the next one.
    QCOMPARE(box->text(), QString());
    QVERIFY(box->hasFocus());
    QCOMPARE(face->text(QAccessible::Description), QString("Sparad: 99,00, -1 %"));
    // The next price typed: the box is for typing again.
    QTest::keyClicks(box, "1");
    // One typed character is enough to replace the stored-price message with the ordinary
    // description.
    QCOMPARE(face->text(QAccessible::Description), own);
}

void TestAccessibility::startDataLabelsSayOnlyTheirOwnText() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QStringList wrong;
    int empty = 0;
    for (QLabel* label : ui(w).fraStartData->findChildren<QLabel*>()) {
        const QString name = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        // A label without text must have an empty name too, not one borrowed from elsewhere.
        if (name != label->text()) wrong << label->objectName() + ": " + name;
        if (label->text().isEmpty()) ++empty;
    }
    // Without at least one empty label the loop would never try that case, and the test would pass
    // without showing it.
    QVERIFY(empty > 0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

void TestAccessibility::pictureButtonsAreInTheTabOrder() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    // Tab passes over hidden widgets, so both buttons are shown before the round starts.
    ui(w).imgColor->show();
    ui(w).imgGrafNr->show();
    // From the price box, Tab goes round the window's controls once.
    ui(w).txtValue->setFocus();
    QStringList reached;
    // The round ends when a name comes up a second time, with 40 steps as the limit should that
    // never happen. Widgets are told apart by object name alone, so two sharing a name would end
    // it early.
    for (int i = 0; i < 40 && !reached.contains(QApplication::focusWidget()->objectName()); ++i) {
        reached << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* name : {"imgScreen", "imgColor", "imgGrafNr", "Image4", "Image5"})
        QVERIFY2(reached.contains(name), qPrintable(reached.join(", ")));
    // Space presses the focused button as a click does.
    QSignalSpy clicks(ui(w).imgGrafNr, &ImageButton::clicked);
    ui(w).imgGrafNr->setFocus();
    QTest::keyClick(ui(w).imgGrafNr, Qt::Key_Space);
    // Exactly one: the key's press and release together make a single click.
    QCOMPARE(clicks.count(), 1);
}

void TestAccessibility::pictureButtonsArePressable() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(ui(w).imgGrafNr);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QString("Diagramknapp"));
    QCOMPARE(face->text(QAccessible::Description), QString("Diagramknapp  Välj Fonder att visa"));
    // Pressed by a screen reader, it does what a click does: the open fund list closes.
    QVERIFY(ui(w).panListFonder->isVisible());
    QSignalSpy clicks(ui(w).imgGrafNr, &ImageButton::clicked);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Handles waiting events first, so that a press carried out through the event loop has taken
    // effect before the clicks are counted.
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!ui(w).panListFonder->isVisible());
}

void TestAccessibility::diagramSaysWhatItShows() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    DiagramView* pic = ui(w).picDiagram;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pic);
    QCOMPARE(face->role(), QAccessible::Chart);
    // The sentence is compared whole, so a change to the fixture's holdings, scale or dates
    // changes what is expected here.
    QCOMPARE(
        face->text(QAccessible::Description),
        QString("Förändring sedan startkursen för innehav 1, 3, skala -30 till 45 %, från 2005-03-01 till "
                "2006-02-28."));
    // While a button is held, the readout is the diagram's value; it goes with the release.
    const QPoint at(pic->width() / 2, pic->height() / 2);
    QTest::mousePress(pic, Qt::LeftButton, {}, at);
    // Checked on its own because the next comparison would also hold if the value and both labels
    // were empty.
    QVERIFY(!face->text(QAccessible::Value).isEmpty());
    // The two readout labels are joined by two spaces. If the second is empty, trimming removes
    // the gap left behind: "X" and "" give "X".
    QCOMPARE(face->text(QAccessible::Value),
             (ui(w).lblXCord->text() + "  " + ui(w).lblYCord->text()).trimmed());
    QTest::mouseRelease(pic, Qt::LeftButton, {}, at);
    // The release must clear the value, or a reader would go on hearing a point that is no longer
    // pointed at.
    QCOMPARE(face->text(QAccessible::Value), QString());
}

// Supplies the QApplication the widgets need and runs the private slots as tests. The moc include
// after it is needed because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
