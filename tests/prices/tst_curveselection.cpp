/*
 * Drives the fund window by keys and clicks through the ways its curves are chosen, recoloured,
 * shown all at once and restored. Each test starts its own window on a fund file, most of them
 * through startOn with the five holdings of the fixture, and cleanup takes it down again. Results
 * are read from three sides: the window's controls and list mode, the curve ids and drawn
 * segments, and the fund file itself by SQL. The start leaves the fund list open, so tests that
 * need it closed close it first.
 */
#include "pricefixture.h"

#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "platform/dialogs.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "prices/curveselection.h"
#include "prices/fundlist.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>
#include <optional>

using namespace PriceFixture;

Q_DECLARE_METATYPE(ListMode)

class TestCurveSelection : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this by its name after each test function, and after each row of one with a
    // data table; it is no test itself.
    void cleanup();

    void chosenCurvesAreRemembered();
    void endingWithNothingChosenRestores();
    void aSelectionThatCannotBeStoredIsSaid();
    void showAllThenRestore();
    void restoreScale_data();
    void restoreScale();
    void restoreKeepsTheChosenHoldingForThePrice();
    void colourButtonTwiceCancels();
    void newColourIsStored_data();
    void newColourIsStored();
    void closingTheListEndsAColourChoice();
    void leavingASelectionRestoresTheCurves_data();
    void leavingASelectionRestoresTheCurves();
    void holdingsModeKeepsTheDiagramCommandsAway();
    void showAllFitsEveryCurveAndItsNumber();
    void swatchNumberStandsOut_data();
    void swatchNumberStandsOut();

private:
    // The argument becomes PlottSkala of holding 1: the remembered curves, then the top and bottom
    // of the scale, parted by slashes. " 1. 3./30/-20" means curves 1 and 3 on a scale from 30
    // down to -20.
    FrmVesk& startOn(const QString& firstScale = QStringLiteral(" 1. 3./30/-20")) {
        f = std::make_unique<WindowFixture>(Today);
        w = &start(*f, holdings(firstScale), &path);
        return *w;
    }
    // Reads the remembered selection from the file and not from the window, so it tells what was
    // really stored. The row of holding 1 carries it for the whole file.
    QString firstScale() const {
        return f->sqlValue(path, "SELECT PlottSkala FROM FONDDATA WHERE KontoId = 1").toString();
    }
    // The holdings whose curves were drawn, in drawing order, told by their colours.
    QVector<int> drawnColours() const {
        QVector<int> colours;
        // A curve has many segments in one colour, so a colour is noted just when it differs from
        // the one before. This tells curves apart because the fixture gives each holding its own
        // colour; two neighbours in the same colour would count as one.
        for (const DiagramView::Segment& segment : ui(*w).picDiagram->segments())
            if (colours.isEmpty() || colours.last() != segment.rgb) colours << segment.rgb;
        return colours;
    }
    void closeList() {
        // The button opens a closed list as well, so it is clicked just when the list is showing.
        if (ui(*w).panListFonder->isVisible()) QTest::mouseClick(ui(*w).cmdFondList, Qt::LeftButton);
        QVERIFY(!ui(*w).panListFonder->isVisible());
    }

    std::unique_ptr<WindowFixture> f;
    QString path;
    // Points to the window that f started; it is set by startOn and is null between tests.
    FrmVesk* w = nullptr;
};

// A colour choice left by closing the list must not linger. If it did, Enter in the reopened list
// would ask for a colour instead of going on to the price.
void TestCurveSelection::closingTheListEndsAColourChoice() {
    startOn();
    QTest::keyClick(keyTarget(*w), Qt::Key_F11); // the list of the start closes
    QTest::keyClick(keyTarget(*w), Qt::Key_F9);  // a colour choice starts
    QTest::keyClick(keyTarget(*w), Qt::Key_F11); // and ends with the list
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QVERIFY(ui(*w).cmdFondList->isEnabled());
    QTest::keyClick(keyTarget(*w), Qt::Key_F11);
    QCOMPARE(ui(*w).panListFonder->caption(), QString("Ny DagsKurs för..."));
    QTest::keyClick(keyTarget(*w), Qt::Key_Down);
    QTest::keyClick(keyTarget(*w), Qt::Key_Return); // no colour dialog: the price box takes the focus
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).txtValue));
    QCOMPARE(shownListMode(*w), ListMode::Prices);
    QVERIFY(f->dialogs.colorTitles.isEmpty());
}

// Both keys must leave a selection in the same way, so one test runs for each.
void TestCurveSelection::leavingASelectionRestoresTheCurves_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("F11") << int(Qt::Key_F11);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

// Leaves a selection by closing the list, before any holding is picked, and not by ending it with
// F12 or Enter.
void TestCurveSelection::leavingASelectionRestoresTheCurves() {
    QFETCH(int, key);
    startOn();
    QTest::keyClick(keyTarget(*w), Qt::Key_F11);
    QTest::keyClick(keyTarget(*w), Qt::Key_F12); // a selection starts on an empty diagram
    QVERIFY(ui(*w).picDiagram->segments().isEmpty());
    QTest::keyClick(keyTarget(*w), Qt::Key(key));
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QVERIFY(ui(*w).cmdFondList->isEnabled());
    QCOMPARE(shownListMode(*w), ListMode::Prices);
    // The remembered curves 1 and 3 are drawn again; nothing was stored.
    QCOMPARE(drawnColours(), (QVector<int>{255, 16711680}));
    QCOMPARE(firstScale(), QString(" 1. 3./30/-20"));
}

// While the holdings panel is open, the diagram's buttons are hidden, and the keys must be just as
// dead: neither F12 nor Ctrl+A may open the list, change its mode or touch the stored selection.
void TestCurveSelection::holdingsModeKeepsTheDiagramCommandsAway() {
    startOn();
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    QVERIFY(ui(*w).panBasData->isVisible());
    // Gives the price box the focus, so the keys below are sent there by keyTarget.
    QTest::mouseClick(ui(*w).txtValue, Qt::LeftButton);
    QVERIFY(ui(*w).txtValue->hasFocus());
    QVERIFY(!ui(*w).imgGrafNr->isVisible());
    QVERIFY(!ui(*w).imgColor->isVisible());
    QTest::keyClick(keyTarget(*w), Qt::Key_F12);
    QTest::keyClick(keyTarget(*w), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QVERIFY(!ui(*w).imgGrafNr->isVisible());
    QCOMPARE(shownListMode(*w), ListMode::Prices);
    QCOMPARE(firstScale(), QString(" 1. 3./30/-20"));
}

void TestCurveSelection::showAllFitsEveryCurveAndItsNumber() {
    // The example right after start: one of its holdings has risen far above the others.
    f = std::make_unique<WindowFixture>(Today);
    // Started without a fund file of the test's own, unlike the other tests, which use the
    // fixture's holdings.
    w = &f->start();
    const int before = shownScaleTop(*w);
    ui(*w).mnuAll->trigger();
    QVERIFY(shownScaleTop(*w) >= before + 15); // at least the one zoom step out
    const DiagramView& pic = *ui(*w).picDiagram;
    QVERIFY(!pic.texts().isEmpty());
    const double top = shownScaleTop(*w), bottom = shownScaleBottom(*w);
    for (const DiagramView::Segment& s : pic.segments()) {
        for (const QPointF& p : {s.line.p1(), s.line.p2()}) {
            // Line ends outside 0 to 365 across are passed over; just those within that span must
            // fit between top and bottom.
            if (p.x() < 0 || p.x() > 365) continue;
            QVERIFY2(p.y() <= top && p.y() >= bottom, qPrintable(QString::number(p.y())));
        }
    }
    // Each number's upper edge lies inside, and so does its lower edge.
    const double textHeight = QFontMetricsF(pic.font()).height() * (top - bottom) / pic.height();
    for (const DiagramView::Text& t : pic.texts()) {
        QVERIFY2(t.at.y() <= top, qPrintable(t.text));
        // A number's position is its upper edge and values grow upwards, so the text reaches
        // textHeight below it. A font 15 pixels high in a view of 300 pixels, on a scale from 60
        // to -40, takes 15 * 100 / 300 = 5 units; placed at -36 it would end at -41 and fail.
        QVERIFY2(t.at.y() - textHeight >= bottom, qPrintable(t.text));
    }
}

// The number on the swatch is black or white, whichever can be read against the holding's colour.
// The backgrounds are the PlottFärg values of the fixture.
void TestCurveSelection::swatchNumberStandsOut_data() {
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<QColor>("text");
    // Black on pure red reads at 5.3 : 1, white at 4.0 : 1.
    QTest::newRow("red") << 1 << QColor(Qt::black);
    // Stored colours have red in the lowest byte: 16711680 is 0xFF0000, which is pure blue.
    QTest::newRow("blue") << 3 << QColor(Qt::white);
    QTest::newRow("green") << 7 << QColor(Qt::black);
    QTest::newRow("purple") << 12 << QColor(Qt::white);
}

void TestCurveSelection::swatchNumberStandsOut() {
    QFETCH(int, kontoId);
    QFETCH(QColor, text);
    startOn();
    // Moving to the row is enough to update the swatch; Enter is not needed.
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, kontoId));
    QCOMPARE(ui(*w).lblColorNr->text(), QString::number(kontoId));
    QCOMPARE(ui(*w).lblColorNr->palette().color(QPalette::WindowText), text);
}

// The old fixture must be gone before the next is made: the assignment in startOn builds the new
// one first and only then destroys what f held. The pointer is cleared as its window is no longer
// to be used.
void TestCurveSelection::cleanup() {
    f.reset();
    w = nullptr;
}

// Follows a whole selection: start it with the button, pick holdings in the list, end it with
// Enter, then check what was stored and drawn.
void TestCurveSelection::chosenCurvesAreRemembered() {
    startOn();
    closeList();
    QTest::mouseClick(ui(*w).imgGrafNr, Qt::LeftButton);
    QVERIFY(ui(*w).panListFonder->isVisible());
    QCOMPARE(ui(*w).panListFonder->caption(), QString("Välj Fonder att rita"));
    QCOMPARE(shownListMode(*w), ListMode::SelectingCurves);
    QVERIFY(!ui(*w).cmdFondList->isEnabled());
    QCOMPARE(ui(*w).lstFonder->palette().color(QPalette::Text), QColor(255, 192, 128));
    QCOMPARE(ui(*w).lblPlottInfo->text(), QString("Välj ovan vilka kurvor du vill plotta. "
                                                  "Tryck Diagramknappen eller F12 när du är färdig"));

    // 12, 3, 7, and 12 a second time.
    for (int id : {12, 3, 7, 12})
        ui(*w).lstFonder->setCurrentRow(rowOf(*w, id));
    // Holdings stand in the order they were picked, each number filled out to two places and
    // followed by a full stop. Picking 12 again neither adds it twice nor takes it away.
    QCOMPARE(ui(*w).lblGrafNr->text(), QString("12. 3. 7."));
    QVERIFY(ui(*w).lblGrafNr->isVisible());
    QVERIFY(!ui(*w).lblPlottInfo->isVisible());

    // Enter in the list ends the selection.
    ui(*w).lstFonder->setFocus();
    QTest::keyClick(ui(*w).lstFonder, Qt::Key_Return);
    settleDiagram();

    // Just the part before the first slash is replaced; the scale 30/-20 after it is kept.
    QCOMPARE(firstScale(), QString("12. 3. 7./30/-20"));
    QVERIFY(shownListMode(*w) != ListMode::SelectingCurves);
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QVERIFY(ui(*w).cmdFondList->isEnabled());
    // The first entry is 0 and stands for no curve, so the chosen ones begin at index 1.
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 12, 3, 7}));
    // Purple, blue and green are holdings 12, 3 and 7: the curves are drawn in the order picked,
    // not in list order.
    QCOMPARE(drawnColours(), (QVector<int>{8388736, 16711680, 65280}));

    // "Visa Alla" afterwards draws every holding once, in list order.
    ui(*w).mnuAll->trigger();
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 1, 3, 7, 12, 20}));
}

// When the file refuses the new selection, the user is told and the old one stays in the file.
void TestCurveSelection::aSelectionThatCannotBeStoredIsSaid() {
    startOn();
    closeList();
    const QString before = firstScale();
    // The trigger makes SQLite abort updates of PlottSkala, so storing the selection fails while
    // the file can still be read and the window works as before.
    f->runSql(path, {"CREATE TRIGGER refuse BEFORE UPDATE OF PlottSkala ON FONDDATA "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    QTest::mouseClick(ui(*w).imgGrafNr, Qt::LeftButton);
    for (int id : {12, 3})
        ui(*w).lstFonder->setCurrentRow(rowOf(*w, id));
    // The message must be announced before Enter is pressed, as that key press brings it up.
    f->dialogs.expectMsgBox("Kurvvalet kunde inte sparas i fondfilen.", Dialogs::Ok);
    ui(*w).lstFonder->setFocus();
    QTest::keyClick(ui(*w).lstFonder, Qt::Key_Return);
    f->expectNoOpenDialogs();
    QCOMPARE(firstScale(), before);
}

// An empty selection counts as no choice: the stored one is not overwritten with nothing, and its
// curves come back.
void TestCurveSelection::endingWithNothingChosenRestores() {
    startOn();
    closeList();
    QTest::keyClick(keyTarget(*w), Qt::Key_F12);
    QCOMPARE(shownListMode(*w), ListMode::SelectingCurves);
    QVERIFY(ui(*w).picDiagram->segments().isEmpty());
    QTest::keyClick(keyTarget(*w), Qt::Key_F12);

    QCOMPARE(firstScale(), QString(" 1. 3./30/-20"));
    QVERIFY(w->state().listMode != ListMode::SelectingCurves);
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 1, 3}));
    QCOMPARE(drawnColours(), (QVector<int>{255, 16711680}));
}

// Showing all is a passing view: it changes the curves and the scale on screen but not the
// remembered selection, which F8 then brings back.
void TestCurveSelection::showAllThenRestore() {
    startOn(QStringLiteral(" 1. 3./45/-30"));
    // Begins with a single holding on show, so the checks below can tell that its information is
    // cleared.
    clickLine(ui(*w).lstFonder, rowOf(*w, 1)); // holding 1 alone on 45/-30
    QCOMPARE(shownScaleTop(*w), 45);

    // Every curve is drawn once, on the scale that holds them all.
    QSignalSpy drawn(ui(*w).picDiagram, &DiagramView::redrawn);
    ui(*w).mnuAll->trigger();
    settleDiagram();
    // One redraw in all: the new curves and the new scale must not each cause their own.
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 1, 3, 7, 12, 20}));
    QCOMPARE(drawnColours(), (QVector<int>{255, 16711680, 65280, 8388736, 8421504}));
    // The widest scale among the holdings is 45/-30, and the view goes one step of 15 up and 10
    // down beyond it, to 60/-40.
    QCOMPARE(shownScaleTop(*w), 60);
    QCOMPARE(shownScaleBottom(*w), -40);
    // The scale labels count from the bottom: number 1 shows the lowest value and number 6 the
    // highest.
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblVertical_%1").arg(1))->text(), QString("-40"));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString("60"));
    QVERIFY(!w->state().oneHoldingShown);
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QVERIFY(ui(*w).imgColor->isVisible());
    QVERIFY(ui(*w).imgGrafNr->isVisible());
    QCOMPARE(ui(*w).staBar->text(2), QString("Fond"));
    QCOMPARE(firstScale(), QString(" 1. 3./45/-30")); // nothing stored

    QTest::keyClick(keyTarget(*w), Qt::Key_F8);
    settleDiagram();
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 1, 3}));
    QCOMPARE(drawnColours(), (QVector<int>{255, 16711680}));
}

// F8 treats the scale in two ways: with all holdings remembered it goes back to the scale for all,
// with fewer it leaves the user's zoom alone.
void TestCurveSelection::restoreScale_data() {
    QTest::addColumn<QString>("firstScale");
    QTest::addColumn<bool>("allScale");

    QTest::newRow("all holdings remembered") << " 1. 3. 7.12.20./30/-20" << true;
    QTest::newRow("fewer remembered") << " 7.12./30/-20" << false;
}

void TestCurveSelection::restoreScale() {
    QFETCH(QString, firstScale);
    QFETCH(bool, allScale);

    startOn(firstScale);
    // 45 comes from holding 3, whose own scale 45/-30 is the widest in the fixture; the first
    // holding's is just 30/-20 here.
    QCOMPARE(w->state().AllScaleTop, 45);
    // Zooms out past the scale for all, so that a kept zoom and a restored scale give different
    // numbers. The check that top is above 45 makes sure of it.
    ui(*w).mnuMinus->trigger();
    ui(*w).mnuMinus->trigger();
    const int top = shownScaleTop(*w);
    const int bottom = shownScaleBottom(*w);
    QVERIFY(top > 45);

    QTest::keyClick(keyTarget(*w), Qt::Key_F8);
    settleDiagram();
    // The expected values are the scale for all, or those read before F8 was pressed.
    const int shownTop = allScale ? w->state().AllScaleTop : top;
    const int shownBottom = allScale ? w->state().AllScaleBottom : bottom;
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString::number(shownTop));
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblVertical_%1").arg(1))->text(),
             QString::number(shownBottom));
    // Less one for the leading 0: " 7.12." gives 0, 7, 12 and so two curves.
    QCOMPARE(w->document().curveIds().size() - 1, allScale ? 5 : 2);
    // Several curves: the one-holding information is cleared.
    QCOMPARE(ui(*w).staBar->text(2), QString("Fond"));
}

void TestCurveSelection::restoreKeepsTheChosenHoldingForThePrice() {
    // One remembered curve: F8 keeps the chosen holding's information, so a price typed
    // next must be stored for that holding and no other.
    startOn(QStringLiteral(" 7./30/-20"));
    // Holding 12 is chosen while 7 is the remembered curve, so the holding drawn and the one the
    // price belongs to differ after F8.
    chooseForEntry(*w, 12);
    QTest::keyClick(keyTarget(*w), Qt::Key_F8);
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 7}));
    // Delta is holding 12, though the curve now drawn is that of 7.
    QCOMPARE(ui(*w).staBar->text(2), QString("Delta"));

    enterPrice(*w, "88");
    f->expectNoOpenDialogs();
    const QString todays =
        "SELECT YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord = " + QString::number(TodayX);
    // The price is stored as a change in percent: 88 is 10 % above the 80 in the StartData of
    // holding 12.
    QCOMPARE(f->sqlValue(path, todays, {12}).toInt(), 10);
    // The fixture has no point for today, so a null here tells that holding 1 got none by mistake.
    QVERIFY(f->sqlValue(path, todays, {1}).isNull());
    QCOMPARE(f->sqlValue(path, "SELECT SenasteKurs FROM FONDDATA WHERE KontoId = 12").toString(),
             QString("Senaste : 88,00"));
    QCOMPARE(f->sqlValue(path, "SELECT SenasteKurs FROM FONDDATA WHERE KontoId = 1").toString(),
             QString("0"));
}

// The same button starts a colour choice and calls it off; calling it off must put back the
// caption, the help text and the list button without asking for a colour.
void TestCurveSelection::colourButtonTwiceCancels() {
    startOn();
    closeList();
    QTest::mouseClick(ui(*w).imgColor, Qt::LeftButton);
    QVERIFY(ui(*w).panListFonder->isVisible());
    QCOMPARE(ui(*w).panListFonder->caption(), QString("Välj Färg för Fond  <Enter>"));
    QCOMPARE(shownListMode(*w), ListMode::ChoosingColour);
    QVERIFY(!ui(*w).cmdFondList->isEnabled());
    // The list has another text colour here than while curves are selected, where it is 255, 192,
    // 128.
    QCOMPARE(ui(*w).lstFonder->palette().color(QPalette::Text), QColor(255, 255, 128));
    QCOMPARE(ui(*w).lblPlottInfo->text(),
             QString("Välj ovan vilken plottfärg du vill ändra. Tryck <Enter> när du gjort ditt val"));

    QTest::mouseClick(ui(*w).imgColor, Qt::LeftButton);
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QCOMPARE(ui(*w).panListFonder->caption(), QString());
    QVERIFY(w->state().listMode != ListMode::ChoosingColour);
    QVERIFY(w->state().listMode != ListMode::SelectingCurves);
    QVERIFY(ui(*w).cmdFondList->isEnabled());
    QVERIFY(!ui(*w).lblPlottInfo->isVisible());
    QVERIFY(f->dialogs.colorTitles.isEmpty());
}

// An empty value stands for a dialog closed without a choice. In 0x00FFFF the two low bytes, red
// and green, are full, which makes yellow.
void TestCurveSelection::newColourIsStored_data() {
    QTest::addColumn<std::optional<int>>("chosen");
    QTest::newRow("yellow") << std::optional<int>(0x00FFFF);
    QTest::newRow("dialog cancelled") << std::optional<int>();
}

// The new colour must reach the document, the file, the swatch and the curve alike. The mode ends
// in the same way when the dialog is cancelled.
void TestCurveSelection::newColourIsStored() {
    QFETCH(std::optional<int>, chosen);
    startOn();
    closeList();
    QTest::keyClick(keyTarget(*w), Qt::Key_F9);
    QCOMPARE(shownListMode(*w), ListMode::ChoosingColour);
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, 7));
    // The answer is laid ready before Enter, as that key opens the dialog.
    f->dialogs.setNextColor(chosen);
    // Starts listening after the row is picked, so just what Enter brings about is counted.
    QSignalSpy announced(&w->document(), &FundDocument::holdingsChanged);
    QTest::keyClick(ui(*w).lstFonder, Qt::Key_Return);
    settleDiagram();

    // Cancelled, the holding keeps its green.
    const int colour = chosen.value_or(65280);
    // A new colour is announced as a change of the register, and the chosen holding carries it.
    QCOMPARE(announced.count(), chosen ? 1 : 0);
    QCOMPARE(w->document().chosen().colour, colour);
    QCOMPARE(f->dialogs.colorTitles, QStringList{"Plottingfärger"});
    QCOMPARE(f->sqlValue(path, "SELECT \"PlottFärg\" FROM FONDDATA WHERE KontoId = 7").toInt(), colour);
    // The stored number is taken apart from its lowest byte up: 65280 is 0x00FF00, giving red 0,
    // green 255 and blue 0.
    QCOMPARE(ui(*w).shaPlottColor->palette().color(QPalette::Window),
             QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    // Afterwards the holding is shown alone, with the price box ready for it, also when its colour
    // was left as it was.
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 7}));
    QCOMPARE(drawnColours(), QVector<int>{colour});
    QVERIFY(w->state().listMode != ListMode::ChoosingColour);
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).txtValue));
    QVERIFY(ui(*w).cmdFondList->isEnabled());
}

QTEST_MAIN(TestCurveSelection)
#include "tst_curveselection.moc"
