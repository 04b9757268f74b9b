// The bookkeeping of the holdings grid: a stored row's plot range, first price point, start
// data and fund list line; a deletion asked about, logged and done with its price points.
#include "holdingsfixture.h"

#include "diagram/ui/diagramview.h"
#include "holdings/curvepalette.h"
#include "platform/ui/statusbar.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <memory>

using namespace HoldingsFixture;

// Drives the real window with key presses and mouse clicks, then compares what the fund file, the
// log, the fund list and the status bar hold afterwards. Each test opens a window on holdings of
// its own, types or deletes a row, and reads the result back by SQL from the file on disk. A typed
// row reaches the file when the cursor leaves it, so a Down, an Up or an Enter in the last account
// box comes before the checks. Answers to message boxes are set before the key that raises them.
// The tests share the fixture, the file path and the window pointer, which are renewed for each
// test.
class TestGridBookkeeping : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theOnlyRow();
    void theFirstHoldingOfANewFileAfterAnother();
    void theEleventhRow();
    void editingAnOlderRowKeepsEveryRange();
    void newHoldingIsWorthItsStartValueUntilItsFirstPrice();
    void aRowWithoutDateIsNeverStored();
    void newHoldingsTakeTheFreeColours();
    void deleteRow_data();
    void deleteRow();
    void declinedOrRefusedDeletionChangesNothing();
    void logEntryOfADeletion();

private:
    // Reads from the file that open() put in path. A test that switches the window to another file
    // has to query that one by its own name.
    QVariant field(int kontoId, const QString& column) {
        return HoldingsFixture::field(*f, path, kontoId, column);
    }
    // A log that cannot be opened reads as an empty text, so comparing with QString() covers the
    // case where no log was written.
    QString log() {
        QFile file(f->appFolder() + "FonderLogg.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QStringList listLines() {
        QStringList lines;
        for (int i = 0; i < ui(*w).lstFonder->count(); ++i)
            lines << ui(*w).lstFonder->item(i)->text();
        return lines;
    }
    // The key goes to the grid itself and not to whatever has the focus, so an open cell editor
    // would not receive it.
    void pressDelete() {
        grid(*w)->setFocus();
        QTest::keyClick(grid(*w), Qt::Key_Delete);
        QCoreApplication::processEvents();
    }
    // Owns the fixture that the window runs on; w below is a plain pointer to the window that
    // open() returned.
    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

// Makes the fixture alone. The window is opened by each test, because the holdings in the file
// differ from test to test.
void TestGridBookkeeping::init() {
    f = std::make_unique<WindowFixture>(Today);
}

void TestGridBookkeeping::cleanup() {
    // Has to come before the reset, since the expected boxes are kept in the fixture.
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestGridBookkeeping::theOnlyRow() {
    // No holdings at all: the typed row becomes the first of the file, with id 1.
    w = &open(*f, {}, &path);
    auto* newShares = control<QPushButton>(*w, "cmdNyAndel");
    // Without a holding the button is disabled; the last check of this part sees it enabled once
    // the row is stored.
    QVERIFY(!newShares->isEnabled());
    QCOMPARE(QApplication::focusWidget(), grid(*w));
    // The last cell, 100, is typed without Enter. The Down that follows both commits it and leaves
    // the row.
    typeRow(*w, {"Solo", "123456", "2006-01-02", "10", "100"});
    press(*w, Qt::Key_Down);

    // The first row carries the ids of the chosen curves before its range: " 1." for itself, then
    // 15 and -10 as top and bottom.
    QCOMPARE(field(1, "PlottSkala").toString(), QString(" 1./15/-10"));
    QCOMPARE(field(1, "SenasteDatum").toInt(), TodayX);
    QCOMPARE(field(1, "SenasteKurs").toString(), QString("Senaste : 100"));
    // 10 shares at 100 kr make 1000.
    QCOMPARE(field(1, "VärdeKr").toDouble(), 1000.0);
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 100"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::StartPrice), QString("Startkurs : 100"));
    // The first price point lies on the start date, 2006-01-02 as day number 38719, at height 0
    // because the start price is what changes are measured from.
    QCOMPARE(f->sqlValue(path, "SELECT XCord || ' ' || YCord FROM PLOTTDATA WHERE KontoId = 1").toString(),
             QString("38719 0"));
    QCOMPARE(listLines(), QStringList{" 1. Solo"});
    QVERIFY(newShares->isEnabled());

    // Saved again later, the only row keeps a fitted range and a typed latest price.
    f->runSql(path, {"UPDATE FONDDATA SET PlottSkala = ' 1./45/-30', SenasteKurs = 'Senaste : 120,00', "
                     "SenasteDatum = 38750 WHERE KontoId = 1"});
    // The values just written to the file differ from those of the first save, so a second save
    // that set them afresh would show below.
    goTo(*w, 0, 0);
    type(*w, "Solo2");
    press(*w, Qt::Key_Down);
    QCOMPARE(field(1, "Fond").toString(), QString("Solo2"));
    QCOMPARE(field(1, "PlottSkala").toString(), QString(" 1./45/-30"));
    QCOMPARE(field(1, "SenasteKurs").toString(), QString("Senaste : 120,00"));
    QCOMPARE(field(1, "SenasteDatum").toInt(), 38750);
    // Still one point: saving the row again must not add a second start point.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM PLOTTDATA").toInt(), 1);
}

void TestGridBookkeeping::theFirstHoldingOfANewFileAfterAnother() {
    // A file whose curves need a wide scale is in use, one of its holdings chosen.
    w = &open(*f, threeHoldings(), &path);
    // Leaves holdings mode first, so that a line of the fund list can be clicked and its curve
    // shown.
    press(*w, Qt::Key_Escape);
    press(*w, Qt::Key_F11);
    clickLine(ui(*w).lstFonder, 2);
    QCOMPARE(ui(*w).picDiagram->scaleTop(), 60.0);
    QVERIFY(w->windowTitle().contains(QStringLiteral("Senaste uppdatering")));

    // "Ny Fondfil", answered Ja, opens the new empty file on the holdings panel: nothing of
    // the old file is left in the window's title or on the diagram's scale.
    const QString made = f->appFolder() + QStringLiteral("Ny.mdb");
    // The answers are prepared before the trigger because the command asks for them while it runs.
    f->dialogs.setNextFileName(made);
    f->dialogs.expectMsgBox(Dialogs::Yes);
    f->dialogs.setNextFileName(made);
    ui(*w).mnuNew->trigger();
    settleDiagram();
    QVERIFY(ui(*w).panBasData->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("  Kurvix  "));
    // 15/-10 replaces the 60/-40 of holding 7, though the new file has no row yet to take a range
    // from.
    QCOMPARE(ui(*w).picDiagram->scaleTop(), 15.0);
    QCOMPARE(ui(*w).picDiagram->scaleBottom(), -10.0);

    // The first holding typed, the diagram and F8 show it on its own scale 15/-10.
    typeRow(*w, {"Solo", "123456", "2006-01-02", "10", "100"});
    press(*w, Qt::Key_Down);
    // Queried in the new file; path still names the old one.
    QCOMPARE(f->sqlValue(made, "SELECT PlottSkala FROM FONDDATA").toString(), QString(" 1./15/-10"));
    press(*w, Qt::Key_Escape);
    QVERIFY(!ui(*w).panBasData->isVisible());
    press(*w, Qt::Key_F8);
    settleDiagram();
    QCOMPARE(ui(*w).picDiagram->scaleTop(), 15.0);
    QCOMPARE(ui(*w).picDiagram->scaleBottom(), -10.0);
    QStringList ids;
    // The texts on the diagram are the curve ids. A single "1" shows that no curve of holdings 3
    // and 7 was left behind.
    for (const DiagramView::Text& t : ui(*w).picDiagram->texts())
        ids << t.text.trimmed();
    QCOMPARE(ids, QStringList{"1"});
}

void TestGridBookkeeping::theEleventhRow() {
    QVector<Holding> ten;
    for (int id = 1; id <= 10; ++id) {
        Holding h;
        h.id = id;
        // Like the files the window writes, the first holding alone has the curve selection in
        // front of its range.
        h.plottSkala = id == 1 ? " 1./30/-20" : "30/-20";
        ten << h;
    }
    w = &open(*f, ten, &path);
    // The fund number is left empty on purpose; it is stored as 999 999.
    typeRow(*w, {"Elva", "", "2006-02-01", "2", "50"});
    press(*w, Qt::Key_Up);
    // No ids in front of the range, since this is not the first row.
    QCOMPARE(field(11, "PlottSkala").toString(), QString("15/-10"));
    QCOMPARE(field(11, "FondNr").toString(), QString("999 999"));
    QCOMPARE(listLines().size(), 11);
    QCOMPARE(listLines().first(), QString(" 1. Fond 1"));
    QCOMPARE(listLines().last(), QString("11. Elva"));
    // The new id is one above the highest in the file, 10 + 1.
    QCOMPARE(w->state().LastKontoId, 11);
    // Left upwards, the cursor stays on the row it went to.
    QCOMPARE(grid(*w)->currentIndex().row(), 9);
}

void TestGridBookkeeping::editingAnOlderRowKeepsEveryRange() {
    w = &open(*f, threeHoldings(), &path);
    // Grid column 4 is Kurs Kr, so the start price of holding 3 is what changes.
    goTo(*w, 1, 4);
    type(*w, "40");
    press(*w, Qt::Key_Down);
    QCOMPARE(field(3, "KursKr").toDouble(), 40.0);
    QCOMPARE(field(1, "PlottSkala").toString(), QString(" 1. 3. 7./45/-30"));
    QCOMPARE(field(3, "PlottSkala").toString(), QString("30/-20"));
    QCOMPARE(field(7, "PlottSkala").toString(), QString("60/-40"));
    // The edited holding's stored start value follows; the dates of the latest prices stay.
    QCOMPARE(field(3, "VärdeKr").toDouble(), 40.0);
    QCOMPARE(field(3, "SenasteDatum").toInt(), 38700);
    QCOMPARE(field(7, "SenasteDatum").toInt(), 38700);
    // Three holdings with two points each: an edit adds no start point to a holding that has
    // prices.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM PLOTTDATA").toInt(), 6);
    QCOMPARE(grid(*w)->currentIndex().row(), 2);
}

void TestGridBookkeeping::newHoldingIsWorthItsStartValueUntilItsFirstPrice() {
    w = &open(*f, threeHoldings(), &path);
    // 100 shares at 102,50 kr for a new holder, stored by leaving the row from the account boxes.
    typeRow(*w, {"Ny fond", "111222", "2006-02-01", "100", "102.5"});
    // Enter commits the start price, which typeRow leaves in its editor, before the focus moves to
    // the account boxes.
    press(*w, Qt::Key_Return);
    auto* namn = control<QLineEdit>(*w, "txtNamn");
    namn->setFocus();
    type(*w, "Dora");
    // The first two Enters go on to the next box; the third, in the account number, leaves the row
    // and thereby stores it.
    for (int box = 0; box < 3; ++box)
        press(*w, Qt::Key_Return);
    QCOMPARE(field(8, "Namn").toString(), QString("Dora"));

    // Its latest price is its start price, and its value today its start value.
    QCOMPARE(field(8, "SenasteKurs").toString(), QString("Senaste : 102,5"));
    QCOMPARE(field(8, "SenasteDatum").toInt(), TodayX);
    // 100 shares at 102,5 make 10250, the same as the start value, hence 0 %.
    QCOMPARE(field(8, "KursVärde").toString(), QString("10250"));
    QCOMPARE(field(8, "Procent").toString(), QString("0 %"));
    QCOMPARE(field(8, "VärdeKr").toDouble(), 10250.0);
    // So Dora's totals show no loss.
    ui(*w).cmdVeskData->click();
    ui(*w).mnuTotal->trigger();
    auto* holders = w->findChild<QListWidget*>("lstTotal");
    const QList<QListWidgetItem*> dora = holders->findItems("Dora", Qt::MatchExactly);
    QCOMPARE(dora.size(), 1);
    QTest::mouseClick(holders->viewport(), Qt::LeftButton, {},
                      holders->visualItemRect(dora.first()).center());
    const QString totals = w->findChild<QLabel*>("lblTotal")->text();
    // The totals are compared in parts, so the rest of the label can change without failing here.
    QVERIFY2(totals.contains("10250,00   kr") && totals.contains("Förändring : 0,00 kr  0,0 %"),
             qPrintable(totals));
}

void TestGridBookkeeping::aRowWithoutDateIsNeverStored() {
    w = &open(*f, threeHoldings(), &path);
    const QString before = everything(*f, path);
    f->dialogs.expectMsgBox("Datum Felaktigt ifyllt", Dialogs::Ok);
    // The empty date passes its own cell without a message; the single message comes when Down
    // tries to leave the row.
    typeRow(*w, {"Utan datum", "111222", "", "10", "12"});
    press(*w, Qt::Key_Down);
    QCOMPARE(everything(*f, path), before);
    QCOMPARE(listLines().size(), 3);
    // Rows 0 to 2 are the stored holdings, so the empty row is back at 3 and the refused one is
    // gone.
    QCOMPARE(model(*w)->blankRow(), 3);
}

void TestGridBookkeeping::newHoldingsTakeTheFreeColours() {
    const QVector<int>& palette = CurvePalette::colours();
    w = &open(*f, threeHoldings(), &path);
    // Holding 3 already has the palette's first colour, the others a red of their own.
    f->runSql(path, {QString("UPDATE FONDDATA SET \"PlottFärg\" = %1 WHERE KontoId = 3").arg(palette[0])});
    typeRow(*w, {"Åtta", "111222", "2006-01-02", "10", "100"});
    press(*w, Qt::Key_Down);
    typeRow(*w, {"Nio", "111333", "2006-01-03", "5", "20"});
    press(*w, Qt::Key_Down);
    // The first colour is taken by holding 3, so 8 gets the second and 9, typed after it, the
    // third.
    QCOMPARE(field(8, "PlottFärg").toInt(), palette[1]);
    QCOMPARE(field(9, "PlottFärg").toInt(), palette[2]);
    // Saved again, a holding keeps its colour.
    goTo(*w, 3, 0);
    type(*w, "Åtta B");
    press(*w, Qt::Key_Down);
    QCOMPARE(field(8, "PlottFärg").toInt(), palette[1]);

    // "Visa Alla" draws every curve, the new ones in their own colours with their ids at their ends.
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    ui(*w).mnuAll->trigger();
    QMap<QString, int> idColours;
    for (const DiagramView::Text& t : ui(*w).picDiagram->texts())
        idColours[t.text] = t.rgb;
    // The ids are drawn with a space on each side, which belongs to the key. The default -1 makes
    // a missing id fail instead of passing for colour 0.
    QCOMPARE(idColours.value(" 3 ", -1), palette[0]);
    QCOMPARE(idColours.value(" 8 ", -1), palette[1]);
    QCOMPARE(idColours.value(" 9 ", -1), palette[2]);
    QCOMPARE(idColours.value(" 1 ", -1), 255);
}

void TestGridBookkeeping::deleteRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<QString>("firstScale");
    QTest::addColumn<QStringList>("lines");
    // The selection " 1. 3. 7." loses the 1 and moves to holding 3, which keeps its own range
    // 30/-20. In the other two cases the first row stays, loses the deleted id and keeps 45/-30.
    QTest::newRow("the first row hands on the selection")
        << 0 << 1 << 3 << " 3. 7./30/-20" << QStringList{" 3. Fond 3", " 7. Fond 7"};
    QTest::newRow("the second row") << 1 << 3 << 1 << " 1. 7./45/-30"
                                    << QStringList{" 1. Fond 1", " 7. Fond 7"};
    QTest::newRow("the last row") << 2 << 7 << 1 << " 1. 3./45/-30"
                                  << QStringList{" 1. Fond 1", " 3. Fond 3"};
}

void TestGridBookkeeping::deleteRow() {
    QFETCH(int, row);
    QFETCH(int, kontoId);
    QFETCH(int, firstId);
    QFETCH(QString, firstScale);
    QFETCH(QStringList, lines);
    w = &open(*f, threeHoldings(), &path);
    // The list starts with a 0 ahead of the ids of the three curves.
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 1, 3, 7}));

    markRow(*w, row);
    f->dialogs.expectMsgBox("Du håller på att ta bort en post !", Dialogs::Yes);
    pressDelete();
    QCOMPARE(f->dialogs.shown.size(), 1);
    QCOMPARE(f->dialogs.shown[0].text,
             QString("Du håller på att ta bort en post !\r\n\r\nÄr detta riktigt ?"));
    QCOMPARE(f->dialogs.shown[0].code, int(Dialogs::YesNoQuestionNoDefault));

    // With the row gone the query finds nothing, which reads as null.
    QVERIFY(field(kontoId, "Fond").isNull());
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = ?", {kontoId}).toInt(), 0);
    // Six points less the two of the deleted holding: the others keep theirs.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM PLOTTDATA").toInt(), 4);
    QCOMPARE(f->sqlValue(path, "SELECT KontoId FROM FR_FONDDATA ORDER BY KontoId LIMIT 1").toInt(), firstId);
    QCOMPARE(field(firstId, "PlottSkala").toString(), firstScale);
    QCOMPARE(listLines(), lines);
    QVERIFY(!w->document().curveIds().contains(kontoId));
    // The holding chosen for prices stays chosen; when it is the one deleted, none is.
    QCOMPARE(ui(*w).staBar->text(StatusBar::FundName), QString(row == 0 ? "Fond" : "Fond 1"));
    // Holding 3 belongs to Bertil and the other two to Anna, so either name may stand in the log.
    QVERIFY(log().contains("Raderades : Anna Fond " + QString::number(kontoId)) ||
            log().contains("Raderades : Bertil Fond " + QString::number(kontoId)));
    QCOMPARE(model(*w)->blankRow(), 2);
}

void TestGridBookkeeping::declinedOrRefusedDeletionChangesNothing() {
    w = &open(*f, threeHoldings(), &path);
    const QString before = everything(*f, path);
    markRow(*w, 1);
    // Answering No has to leave both tables as they were and write nothing to the log.
    f->dialogs.expectMsgBox("Du håller på att ta bort en post !", Dialogs::No);
    pressDelete();
    QCOMPARE(everything(*f, path), before);
    QCOMPARE(log(), QString());
    // Delete without a row marked at its selector does nothing.
    goTo(*w, 1, 1);
    pressDelete();
    QCOMPARE(everything(*f, path), before);

    // The only row is never deleted.
    f.reset();
    // A second fixture within the same test, made after the first is gone; open() then sets path
    // and w anew.
    f = std::make_unique<WindowFixture>(Today);
    w = &open(*f, {Holding()}, &path);
    const QString one = everything(*f, path);
    markRow(*w, 0);
    // The question comes first, and the refusal follows the Yes.
    f->dialogs.expectMsgBox("Du håller på att ta bort en post !", Dialogs::Yes);
    f->dialogs.expectMsgBox("Du får inte radera sista posten", Dialogs::Ok);
    pressDelete();
    QCOMPARE(f->dialogs.shown.size(), 2);
    QCOMPARE(f->dialogs.shown[1].text,
             "Du får inte radera sista posten\r\n\r\nLösning: Öppna någon annan Fil\r\n"
             "Eventuellt     Radera denna\r\n\r\n" +
                 path);
    QCOMPARE(f->dialogs.shown[1].code, int(Dialogs::OkOnly));
    QCOMPARE(everything(*f, path), one);
    QCOMPARE(log(), QString());
}

void TestGridBookkeeping::logEntryOfADeletion() {
    QVector<Holding> holdings = threeHoldings();
    holdings[1].price = 85.3;
    // Chosen so that shares times price is 100,50 although the share count, 1,178194607..., has no
    // short form.
    holdings[1].shares = 100.5 / 85.3;
    w = &open(*f, holdings, &path);
    markRow(*w, 1);
    f->dialogs.expectMsgBox(Dialogs::Yes);
    pressDelete();
    const QStringList lines = log().split("\r\n");
    // Five lines each ended by a line break, and the empty text after the last break.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QString("06-02-10"));
    QCOMPARE(lines[1], QString("Fredag 10 Februari 2006"));
    QCOMPARE(lines[2], QString("Raderades : Bertil Fond 3"));
    QCOMPARE(lines[3], QString("123 456       2005-03-01  "));
    // The start and the end are compared, leaving the last decimals of the share count open. The
    // price is written with a full stop, the value with a comma.
    QVERIFY2(lines[4].startsWith("1,178194607") && lines[4].endsWith("  a'  85.3  kr     100,50  kr"),
             qPrintable(lines[4]));
    QCOMPARE(lines[5], QString());
}

QTEST_MAIN(TestGridBookkeeping)
#include "tst_gridbookkeeping.moc"
