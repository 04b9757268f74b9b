// The whole window: its controls by their names, menus, panels and modes, and the window-wide keys.
#include "app/frmom.h"
#include "app/frmvesk.h"
#include "app/panels.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTest>
#include <memory>

// Drives a started FrmVesk window with synthetic keys, clicks and menu triggers, then reads the
// outcome back from its widgets and state. Table tests that only look at the window share one
// WindowFixture through sharedWindow(); init() drops that fixture when another test function
// begins. Tests that change the window build a fixture of their own on the stack, so nothing
// carries over between them. Fund files, start settings and screen size go into a fixture before
// start(), because the window is built from them. The metatype declared here lets ListMode serve
// as a column type in a data table.
Q_DECLARE_METATYPE(ListMode)

class TestWindow : public QObject {
    Q_OBJECT
    // One started window shared by the rows of a table that only looks at it.
    std::unique_ptr<WindowFixture> m_shared;
    // Name of the test function the shared window was made for. As a QByteArray it holds a copy
    // and compares by content, so init() does not depend on the pointer Qt Test returns.
    QByteArray m_sharedFor;
    // Rows that use this window must leave it as they found it, since the next row of the same
    // table gets the same one.
    FrmVesk& sharedWindow();

private slots:
    void init();
    // Qt Test calls this once after the last test. No further init() follows to drop a window
    // still shared at that point.
    void cleanupTestCase() { m_shared.reset(); }
    void controlsCarryTheirNames_data();
    void controlsCarryTheirNames();
    void toolTips_data();
    void toolTips();
    void menuItems_data();
    void menuItems();
    void menuShortcutComesBeforeTheBox();
    void escInHoldingsModeReturnsToDiagram();
    void escInDiagramModeClosesFloatingPanels();
    void f11OpensAndClosesTheList();
    void diagramKeysDoNothingInHoldingsMode();
    void arrowsLeaveTheFocusOnTheButton();
    void plusZoomsFromAToolBoxAndMinusReachesIt();
    void holdingsPanelOnEmptyFile();
    void clearFundInfoResetsTheHolding_data();
    void clearFundInfoResetsTheHolding();
    void infoSymbolTogglesTheInfoBox();
    void aboutWindow();
    void startDataTextsFitTheirColumns_data();
    void startDataTextsFitTheirColumns();
    void startDataShownWhole_data();
    void startDataShownWhole();
};

// Creates the fixture on the first call within a table and hands out the same window on later
// ones. The reference is valid only until init() or cleanupTestCase() resets m_shared.
FrmVesk& TestWindow::sharedWindow() {
    if (!m_shared) {
        m_shared = std::make_unique<WindowFixture>();
        m_sharedFor = QTest::currentTestFunction();
        m_shared->start();
    }
    return m_shared->window();
}

// Qt Test runs this before each data row as well as before each plain test, so it must not reset
// blindly. While the rows of toolTips run, the stored name equals the current one and the window
// stays; at the first row of menuItems the names differ and it goes.
void TestWindow::init() {
    // A window of one table never outlives it: the next test starts on a fixture of its own.
    if (m_shared && m_sharedFor != QTest::currentTestFunction()) m_shared.reset();
}

void TestWindow::controlsCarryTheirNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QStringList names{
        "panFirstShow", "panRubrik",     "panControl",    "panDiagram",    "panListFonder", "panBasData",
        "panTotal",     "panPlottData",  "lblRubrik",     "lblPanDatum",   "txtValue",      "fraStartData",
        "picDiagram",   "lstFonder",     "DBGrid",        "txtNamn",       "txtPnr",        "txtKontoNr",
        "txtGrid",      "lstTotal",      "lblTotal",      "txtprcStart",   "txtprcNy",      "lblprcSvar",
        "txtTranslate", "GridPlott",     "lblRecCount",   "imgColor",      "imgGrafNr",     "imgScreen",
        "Image3",       "Image4",        "Image5",        "shaPlottColor", "lblColorNr",    "lblGrafNr",
        "lblPlottInfo", "lblXCord",      "lblYCord",      "lbLeftYear",    "lblRightYear",  "lblMonth_1",
        "lblMonth_12",  "lblVertical_1", "lblVertical_6", "lblFra_4",      "lblFraData_9",  "txtNyAndel_6",
        "staBar",       "staBar_6",      "picPrinter",    "lblVeskinfo",   "Timer1"};
    // These rows carry an empty text, which tells the test to check only that the control exists.
    // The rows added below also fix its exact text.
    for (const QString& n : names)
        QTest::newRow(qPrintable(n)) << n << QString();
    QTest::newRow("lblFond") << "lblFond"
                             << "Kurs Idag :";
    QTest::newRow("cmdVeskData") << "cmdVeskData"
                                 << "&Vesk Data";
    QTest::newRow("cmdFondList") << "cmdFondList"
                                 << "Visa Fonder Välj..";
    QTest::newRow("cmdNyAndel") << "cmdNyAndel"
                                << "&Nytt Vesk Meddelande  om Andelar i Fond som finns här ovan";
    QTest::newRow("cmdNyOk") << "cmdNyOk"
                             << "UppDatera Nya Andelar ";
    QTest::newRow("cmdPrc") << "cmdPrc"
                            << "&Räkna";
    QTest::newRow("cmdTranslate") << "cmdTranslate"
                                  << "&Översätt XCord";
    QTest::newRow("lblFra_0") << "lblFra_0"
                              << "FondNr";
    QTest::newRow("lblFraData_5") << "lblFraData_5"
                                  << "Nytt Vesk";
    // The first string is only the row's label in the test output; the control looked up is
    // lblKeysButtons. The welcome and version rows are labelled in the same way.
    QTest::newRow("keys") << "lblKeysButtons"
                          << "F8          F9        F12";
    QTest::newRow("welcome") << "lblFirstWelcome"
                             << "Välkommen till dina Fonder";
    QTest::newRow("version") << "lblFirstVersion"
                             << "Ver. 2.0  2001-05-25";
}

void TestWindow::controlsCarryTheirNames() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    FrmVesk& w = sharedWindow();
    // Searches the whole object tree by objectName. Asking for QObject rather than QWidget lets
    // the table name objects that are not widgets too.
    QObject* control = w.findChild<QObject*>(name);
    QVERIFY2(control, qPrintable(name));
    if (!text.isEmpty()) {
        // The text is read through the property system, so one test serves different widget
        // classes. A control without a "text" property gives an invalid QVariant, whose empty
        // string fails the comparison, as the expected text is not empty here.
        const QVariant t = control->property("text");
        QCOMPARE(t.toString(), text);
    }
}

void TestWindow::toolTips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::newRow("txtValue") << "txtValue"
                              << "Skriv in ny dagskurs och Tryck <Enter> för beräkning    ";
    QTest::newRow("imgScreen") << "imgScreen"
                               << "Återställ och Nydatera diagrammet      ";
    QTest::newRow("imgColor") << "imgColor"
                              << "Färgknapp  Välj färg till Fondkurva  ";
    QTest::newRow("imgGrafNr") << "imgGrafNr"
                               << "Diagramknapp  Välj Fonder att visa      ";
    QTest::newRow("panDiagram") << "panDiagram"
                                << "Mätning :  Klick med vänster eller höger musknapp i diagrammet    ";
    QTest::newRow("Image4") << "Image4"
                            << "Flytta vänster kvartal / år  <pil vänster> ";
    QTest::newRow("Image5") << "Image5"
                            << "Flytta höger kvartal / år  <pil höger>   ";
    QTest::newRow("lstFonder") << "lstFonder"
                               << "Välj och Tryck <Enter>  när du gjort ditt val    <Esc> tar bort panel   ";
    QTest::newRow("txtGrid") << "txtGrid"
                             << "Klick tar bort denna info  ";
    QTest::newRow("Image3") << "Image3"
                            << "Info Klick ";
    QTest::newRow("txtNamn") << "txtNamn"
                             << "Det här fältet bör du alltid fylla i. Obs du måste marker en rad ovan    ";
    QTest::newRow("txtPnr") << "txtPnr"
                            << "Ej Obligatorisk uppgift  ";
    QTest::newRow("txtKontoNr") << "txtKontoNr"
                                << "Ej Obligatorisk uppgift  ";
    QTest::newRow("txtNyAndel_2") << "txtNyAndel_2"
                                  << "Nytt Datum ";
    QTest::newRow("txtNyAndel_3") << "txtNyAndel_3"
                                  << "Nya Fondandelar ";
    QTest::newRow("txtNyAndel_4") << "txtNyAndel_4"
                                  << "Ny Kurs Kr ";
    QTest::newRow("txtNyAndel_5") << "txtNyAndel_5"
                                  << "Nya värdet ";
    QTest::newRow("txtNyAndel_6") << "txtNyAndel_6"
                                  << "Ny Andel i % ";
    QTest::newRow("lblTotal") << "lblTotal"
                              << "Esc tar bort denna panel  ";
    QTest::newRow("panPlottData") << "panPlottData"
                                  << "Se Info under Hjälp  ";
    QTest::newRow("cmdPrc") << "cmdPrc"
                            << "Procenräknare  ";
    QTest::newRow("cmdTranslate") << "cmdTranslate"
                                  << "Översätt XCord till datum och tvärtom  ";
}

void TestWindow::toolTips() {
    QFETCH(QString, name);
    QFETCH(QString, tip);
    FrmVesk& w = sharedWindow();
    auto* control = w.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // The comparison is exact, so the trailing blanks in the table are part of the expected tip.
    // Trimming them on one side only would fail the row.
    QCOMPARE(control->toolTip(), tip);
}

void TestWindow::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("mnuNew") << "mnuNew"
                            << "&Ny Fondfil"
                            << "Ctrl+N";
    QTest::newRow("mnuOpen") << "mnuOpen"
                             << "&Öppna"
                             << "Ctrl+O";
    QTest::newRow("mnuSaveAs") << "mnuSaveAs"
                               << "&Spara som.."
                               << "Ctrl+S";
    QTest::newRow("mnuRadera") << "mnuRadera"
                               << "&Radera Fondfil"
                               << "Ctrl+R";
    QTest::newRow("mnuPrint") << "mnuPrint"
                              << "Skriv U&t"
                              << "Ctrl+P";
    QTest::newRow("mnuStartFile") << "mnuStartFile"
                                  << "Starta &Med..."
                                  << "";
    QTest::newRow("mnuAvbryt") << "mnuAvbryt"
                               << "&Avbryt"
                               << "Ctrl+Q";
    QTest::newRow("mnuAll") << "mnuAll"
                            << "Visa &Alla"
                            << "Ctrl+A";
    QTest::newRow("mnuTotal") << "mnuTotal"
                              << "Visa &total för..."
                              << "Ctrl+T";
    QTest::newRow("mnuVeckor") << "mnuVeckor"
                               << "Visa &Vecka för Vecka"
                               << "Ctrl+W";
    QTest::newRow("mnuMonth") << "mnuMonth"
                              << "Visa &Månad för Månad"
                              << "Ctrl+M";
    QTest::newRow("mnuNotePad") << "mnuNotePad"
                                << "Minnes A&nteckningar"
                                << "Ctrl+I";
    QTest::newRow("mnuFLogg") << "mnuFLogg"
                              << "Fonder&Logg"
                              << "Ctrl+L";
    // The caption shows a plus sign, but the action has no shortcut of its own. The empty third
    // column fixes that, and the same goes for mnuMinus.
    QTest::newRow("mnuPlus") << "mnuPlus"
                             << "Zoom &in..   +   Procent Skala"
                             << "";
    QTest::newRow("mnuMinus") << "mnuMinus"
                              << "Zoom &ut..   --   Procent Skala"
                              << "";
    QTest::newRow("mnuPEdit") << "mnuPEdit"
                              << "Plott &Editera"
                              << "Ctrl+E";
    QTest::newRow("mnuHelp") << "mnuHelp"
                             << "&Innehåll"
                             << "Ctrl+H";
    QTest::newRow("mnuAbout") << "mnuAbout"
                              << "&Om"
                              << "";
}

void TestWindow::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    FrmVesk& w = sharedWindow();
    auto* action = w.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // toString() gives the portable form by default, such as "Ctrl+N", whatever the language of
    // the system. An action without a shortcut gives an empty string, which matches the empty
    // cells of the table.
    QCOMPARE(action->shortcut().toString(), shortcut);
    QCOMPARE(ui(w).mnuHjelp->title(), QString("&Hjälp            "));
}

// A focused line edit normally claims Ctrl+A for itself before the menu sees it. The test shows
// that the window's menu wins in two boxes, one reached through ui() and one found by name.
void TestWindow::menuShortcutComesBeforeTheBox() {
    WindowFixture f;
    FrmVesk& w = f.start();
    int shown = 0;
    connect(ui(w).mnuAll, &QAction::triggered, this, [&] { ++shown; });
    for (QLineEdit* box : {ui(w).txtValue, control<QLineEdit>(w, "txtprcStart")}) {
        // A widget inside a hidden panel cannot take the focus, so the parent is shown first.
        box->parentWidget()->show();
        box->setFocus();
        // The box needs some text, or select-all would have nothing to select and the check below
        // would pass without proving anything.
        box->setText("12,5");
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!box->hasSelectedText()); // Ctrl+A is "Visa Alla" here, not select all
    }
    // One trigger for each of the two boxes. A total of 1 would mean that one box kept the key,
    // and 3 or more that a key press fired the action twice.
    QCOMPARE(shown, 2);
}

void TestWindow::escInHoldingsModeReturnsToDiagram() {
    WindowFixture f;
    FrmVesk& w = f.start();
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    QVERIFY(ui(w).panBasData->isVisible());
    QCOMPARE(ui(w).cmdVeskData->text(), QString("&Diagram"));
    QVERIFY(!ui(w).mnuPrint->isEnabled());
    QVERIFY(!ui(w).cmdFondList->isEnabled());
    QVERIFY(!ui(w).panListFonder->isVisible());
    QVERIFY(!ui(w).imgColor->isVisible());

    // After the switch of mode no widget may hold the focus, and keyClick needs a target. The
    // window itself then receives the key.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    QVERIFY(!ui(w).panBasData->isVisible());
    QCOMPARE(ui(w).cmdVeskData->text(), QString("&Vesk Data"));
    QVERIFY(ui(w).mnuPrint->isEnabled());
    QVERIFY(!ui(w).panListFonder->isVisible());
    // The panel is hidden by now, so isVisible() would be false for the button in either case.
    // isVisibleTo() asks whether it would appear if the panel were shown, that is, whether it has
    // been hidden itself.
    QVERIFY(control<QPushButton>(w, "cmdNyAndel")->isVisibleTo(ui(w).panBasData));
    QVERIFY(ui(w).imgColor->isVisible());
}

void TestWindow::escInDiagramModeClosesFloatingPanels() {
    WindowFixture f;
    FrmVesk& w = f.start();
    // The panels are shown directly instead of through their menu items, so the test depends only
    // on what Esc does with panels that are open.
    ui(w).panTotal->show();
    ui(w).panPlottData->show();
    auto* lblTotal = w.findChild<QLabel*>("lblTotal");
    // A text is put in first so that the empty label checked below proves that Esc cleared it.
    lblTotal->setText("Anna");
    QVERIFY(ui(w).panListFonder->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!ui(w).panListFonder->isVisible());
    QVERIFY(!ui(w).panTotal->isVisible());
    QVERIFY(!ui(w).panPlottData->isVisible());
    QCOMPARE(lblTotal->text(), QString());
    QVERIFY(!ui(w).panBasData->isVisible());
    QCOMPARE(ui(w).cmdVeskData->text(), QString("&Vesk Data"));
    // Closing the panels must hand the focus to the diagram, where the next key press is then
    // received. The cast gives both sides of the comparison the same type.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(w).picDiagram));
}

void TestWindow::f11OpensAndClosesTheList() {
    WindowFixture f;
    FrmVesk& w = f.start();
    // The list is open once the window has started. Esc closes it, so the first F11 below has a
    // closed list to open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!ui(w).panListFonder->isVisible());
    QTest::keyClick(ui(w).picDiagram, Qt::Key_F11);
    QVERIFY(ui(w).panListFonder->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QVERIFY(!ui(w).panListFonder->isVisible());
}

void TestWindow::diagramKeysDoNothingInHoldingsMode() {
    WindowFixture f;
    FrmVesk& w = f.start();
    // The list has to be closed before the switch, or the check after F11 could not tell an
    // ignored key from one that toggled the list.
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    const int left = shownLeftEdgeX(w);
    // The receiver is picked once, so the three keys go to the same widget.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(focus, Qt::Key_F11);
    QVERIFY(!ui(w).panListFonder->isVisible());
    QTest::keyClick(focus, Qt::Key_Left);
    QTest::keyClick(focus, Qt::Key_F9);
    // Neither key may have reached the hidden diagram: the left edge is where it was before Left,
    // and the list mode is still Prices after F9.
    QCOMPARE(shownLeftEdgeX(w), left);
    QCOMPARE(shownListMode(w), ListMode::Prices);
}

// A push button by itself answers arrow keys by moving the focus to a neighbour. The window has to
// take them first, in both modes, though only diagram mode turns them into a movement.
void TestWindow::arrowsLeaveTheFocusOnTheButton() {
    WindowFixture f;
    FrmVesk& w = f.start();
    QTest::keyClick(&w, Qt::Key_Escape);
    QPushButton* button = ui(w).cmdVeskData;
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(ui(w).panBasData->isVisible());
    const int left = shownLeftEdgeX(w);
    button->setFocus();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        // Sent to whichever widget has the focus, as a real key press would be. The comparison
        // after each key stops the test at the first arrow that moves it.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
    }
    QCOMPARE(shownLeftEdgeX(w), left);
    // In diagram mode the arrow still moves the diagram from the button.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!ui(w).panBasData->isVisible());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Left);
    // Only the direction is checked, not the length of the step: Left must bring an earlier x to
    // the left edge. The edge was read before the return to diagram mode, so the mode switch must
    // not move it either.
    QVERIFY(shownLeftEdgeX(w) < left);
}

void TestWindow::plusZoomsFromAToolBoxAndMinusReachesIt() {
    WindowFixture f;
    FrmVesk& w = f.start();
    QTest::keyClick(&w, Qt::Key_Escape);
    ui(w).mnuMinus->trigger(); // one step above the floor, so that "+" has room
    // The box lies in a panel that must be visible before the box can take the focus.
    ui(w).panPlottData->show();
    control<QLineEdit>(w, "txtprcStart")->setFocus();
    const int top = shownScaleTop(w);
    QTest::keyClick(control<QLineEdit>(w, "txtprcStart"), '-');
    QCOMPARE(shownScaleTop(w), top);
    // The box's own filter has it, and a minus sign cannot be typed there.
    QCOMPARE(control<QLineEdit>(w, "txtprcStart")->text(), QString());
    QTest::keyClick(control<QLineEdit>(w, "txtprcStart"), '+');
    QVERIFY(!control<QLineEdit>(w, "txtprcStart")->text().contains('+'));
    // Zooming in lowers the top of the scale by one step of 15, so a top of 60 would become 45.
    // This is also why the scale was first raised by mnuMinus.
    QCOMPARE(shownScaleTop(w), top - 15);
    // The sixth vertical label must show the new top as well, so that the drawn scale and its
    // printed figures stay together.
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString::number(top - 15));
}

void TestWindow::holdingsPanelOnEmptyFile() {
    WindowFixture f;
    const QString path = f.makeFundFile("Tom.mdb");
    // The settings have to name the file before start(), since the window opens its fund file from
    // them while starting.
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    QVERIFY(ui(w).panBasData->isVisible());
    // With no fund in the file there is no row to attach a new message to, so the button is
    // disabled and the focus goes to the grid.
    QVERIFY(!control<QPushButton>(w, "cmdNyAndel")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control<QTableView>(w, "DBGrid")));
}

void TestWindow::clearFundInfoResetsTheHolding_data() {
    QTest::addColumn<ListMode>("before");
    QTest::addColumn<ListMode>("after");
    QTest::newRow("a curve selection is forgotten") << ListMode::SelectingCurves << ListMode::Prices;
    // The colour mark is not the fund information's.
    QTest::newRow("a colour choice is kept") << ListMode::ChoosingColour << ListMode::ChoosingColour;
}

void TestWindow::clearFundInfoResetsTheHolding() {
    QFETCH(ListMode, before);
    QFETCH(ListMode, after);
    WindowFixture f;
    FrmVesk& w = f.start();
    // The labels, the flag and the status field get values that differ from the cleared ones, so
    // each check below proves a reset. Label 5 is the exception: it holds a fixed caption that
    // must survive the clearing.
    ui(w).lblFraData[0]->setText("123 456");
    ui(w).lblFraData[5]->setText("Nytt Vesk");
    w.state().oneHoldingShown = true;
    ui(w).staBar->setText(4, "Senaste : 12,50");
    QTest::mouseClick(ui(w).cmdFondList, Qt::LeftButton); // closes the open list
    // Set between the two clicks, so whatever the closing click does to the mode cannot disturb
    // the row. The opening click alone turns before into after: SelectingCurves becomes Prices,
    // while ChoosingColour stays.
    w.state().listMode = before;
    QTest::mouseClick(ui(w).cmdFondList, Qt::LeftButton); // opens it: clears the holding shown
    QCOMPARE(ui(w).staBar->text(2), QString("Fond"));
    QCOMPARE(ui(w).staBar->text(3), QString("Startkurs : "));
    QCOMPARE(ui(w).staBar->text(4), QString("Senaste : "));
    QCOMPARE(ui(w).staBar->text(5), QString("%"));
    QCOMPARE(ui(w).staBar->text(6), QString("-"));
    QCOMPARE(ui(w).fraStartData->title(), QString("StartData "));
    QCOMPARE(ui(w).lblFraData[0]->text(), QString());
    QCOMPARE(ui(w).lblFraData[5]->text(), QString("Nytt Vesk"));
    QVERIFY(!w.state().oneHoldingShown);
    QCOMPARE(w.state().listMode, after);
    // The colour patch falls back to neutral grey in both rows, also when the colour mode itself
    // is kept.
    QCOMPARE(ui(w).shaPlottColor->palette().color(QPalette::Window), QColor(192, 192, 192));
}

void TestWindow::infoSymbolTogglesTheInfoBox() {
    WindowFixture f;
    FrmVesk& w = f.start();
    // The info symbol is used from the holdings panel, so that mode is entered first. The box must
    // start hidden there, as the same click both opens and closes it.
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    QVERIFY(!control<QPlainTextEdit>(w, "txtGrid")->isVisible());
    QTest::mouseClick(control<QWidget>(w, "Image3"), Qt::LeftButton);
    QVERIFY(control<QPlainTextEdit>(w, "txtGrid")->isVisible());
    QVERIFY(control<QPlainTextEdit>(w, "txtGrid")
                ->toPlainText()
                .startsWith(" Det är viktigt att du fyller\n i denna lista korrekt.\n\n"));
    QTest::mouseClick(control<QWidget>(w, "Image3"), Qt::LeftButton);
    QVERIFY(!control<QPlainTextEdit>(w, "txtGrid")->isVisible());
}

void TestWindow::aboutWindow() {
    WindowFixture f;
    FrmVesk& w = f.start();
    ui(w).mnuAbout->trigger();
    FrmOm* about = nullptr;
    // The test is handed no pointer to the new window, so it looks through the application's
    // top-level widgets. qobject_cast gives null for those of another class.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* om = qobject_cast<FrmOm*>(top)) about = om;
    QVERIFY(about);
    QVERIFY(about->isVisible());
    // The main window must stay usable while the box is open.
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowTitle(), QString("Om"));
}

void TestWindow::startDataTextsFitTheirColumns_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
}

void TestWindow::startDataTextsFitTheirColumns() {
    QFETCH(QSize, screen);
    WindowFixture f;
    // Must be set before start(), because the layout is made for this size as the window starts.
    f.screen = screen;
    FrmVesk& w = f.start();
    // The widest texts of the frame: the headings, a date, shares with four decimals, the row's caption.
    const QStringList samples{"123 456", "2004-11-10", "1234,5678", "95596", "100"};
    // Headings, samples and value labels are matched by index: heading k stands over
    // lblFraData[k], which must have room for samples[k]. A new column has to be added at the same
    // position in each.
    QVector<QLabel*> row{control<QLabel>(w, "lblFra_0"), control<QLabel>(w, "lblFra_1"),
                         control<QLabel>(w, "lblFra_2"), control<QLabel>(w, "lblFra_3"),
                         control<QLabel>(w, "lblFra_4")};
    // Text widths are measured in each label's own font, and an exact fit passes. Columns must not
    // overlap: QRect::right() is x + width - 1, so a heading at 10 with width 50 ends at 59 and
    // the next may begin at 60. The last heading has no neighbour to compare with.
    for (int k = 0; k < 5; ++k) {
        QLabel* heading = row[k];
        QLabel* item = ui(w).lblFraData[k];
        QVERIFY2(heading->fontMetrics().horizontalAdvance(heading->text()) <= heading->width(),
                 qPrintable(heading->text()));
        QVERIFY2(item->fontMetrics().horizontalAdvance(samples[k]) <= item->width(), qPrintable(samples[k]));
        // A gap to the next column.
        if (k < 4) QVERIFY2(heading->geometry().right() < row[k + 1]->x(), qPrintable(heading->text()));
    }
    // This label shows a fixed caption, so its actual text is measured instead of a sample.
    // Without word wrap it has to fit on one line.
    QLabel* caption = ui(w).lblFraData[5];
    QCOMPARE(caption->text(), QString("Nytt Vesk"));
    QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width());
    QVERIFY(!caption->wordWrap());
}

void TestWindow::startDataShownWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("longTexts");
    // Each size gives two rows, ten in all, for example "640 x 480, the example" and "640 x 480,
    // long texts".
    for (const QSize& size :
         {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        const QString name = QString("%1 x %2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(name + ", the example")) << size << false;
        QTest::newRow(qPrintable(name + ", long texts")) << size << true;
    }
}

void TestWindow::startDataShownWhole() {
    QFETCH(QSize, screen);
    QFETCH(bool, longTexts);
    WindowFixture f;
    f.screen = screen;
    if (longTexts) {
        // A long fund name and holder, a price of eight figures, shares of six, a booked statement.
        const QString file = f.makeFundFile(
            "Lång.mdb",
            {"INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, "
             "\"VärdeKr\", "
             "\"Andel%\", Namn, SenasteKurs, PlottSkala, StartData) VALUES "
             "(98, 'Aktiefond Sverige Hållbar', '123 456', '2005-03-01', 1, 12345678, 12345678, 100, "
             "'Annika Tarka-Lindqvist', '0', ' 98./30/-20', 'x'), "
             "(99, 'Globalfond Index', '234 567', '2005-03-01', 123456.789, 100, 12345679, 100, "
             "'Bo Tarka', '0', '30/-20', '2004-01-10¶100000,0000¶98,7654¶9876543¶')"});
        f.setStartSettings(file, "1");
    }
    FrmVesk& w = f.start();
    QGroupBox* frame = ui(w).fraStartData;
    QListWidget* list = ui(w).lstFonder;
    // At least two funds are needed so that the loop also covers the change from one fund's texts
    // to another's, not just the first display.
    QVERIFY(list->count() >= 2);
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        // Choosing the row must have filled the frame. Empty labels have zero width and would pass
        // the checks below without showing anything.
        QVERIFY(ui(w).lblFraData[FundInfo::StartDatum]->text().size() > 0);
        const QString where = QString("%1: ").arg(list->item(row)->text());
        // Measures what each label really shows for this fund. contentsRect() leaves out margins
        // and frame, so it is the room the text actually has.
        for (QLabel* item : ui(w).lblFraData) {
            const int width = item->fontMetrics().horizontalAdvance(item->text());
            QVERIFY2(width <= item->contentsRect().width(),
                     qPrintable(where + item->text() + QString(" %1 > %2").arg(width).arg(item->width())));
        }
        // The caption as the style places it: inside the frame, and as wide as its text.
        QStyleOptionGroupBox option;
        // The style works out the caption's place from this option alone. It needs the frame's
        // font and rectangle from initFrom(), and also the title and the requested parts, which
        // initFrom() does not fill in.
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect caption =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        QVERIFY2(frame->rect().contains(caption), qPrintable(where + frame->title()));
        // The title may end in blanks, as "StartData " does. They need not be visible, so they are
        // trimmed before the width is compared.
        QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title().trimmed()) <= caption.width(),
                 qPrintable(where + frame->title()));
    }
    // A short caption is shown in the frame's own size again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11); // the list closes
    QTest::keyClick(QApplication::focusWidget(),
                    Qt::Key_F11); // and opens again, the fund information cleared
    QCOMPARE(frame->title(), QString("StartData "));
    // A long caption may have been given a smaller font in the loop above. panControl serves as
    // the measure of the normal size, so a frame left with a reduced font fails here.
    QCOMPARE(frame->font().pointSizeF(), ui(w).panControl->font().pointSizeF());
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots. The moc
// output is included after it because the Q_OBJECT class is defined in a source file rather than a
// header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
