// The holdings grid: typing a holding on the empty last row, the keys and checks of its
// cells, the locked value column, the account boxes, and nothing typed lost.
#include "holdingsfixture.h"

#include "app/panels.h"
#include "model/fundfile.h"
#include "platform/ui/focuscolours.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

using namespace HoldingsFixture;

namespace {

// The preset answers, each shown as a window of its own that takes the activation while it is
// up; when it is gone the main window is activated again, later, as a window manager does.
class WindowedDialogs : public Dialogs {
public:
    // Takes the place of the preset answers as the current Dialogs, so boxes raised from here on
    // pass through msgBox below.
    WindowedDialogs(PresetDialogs& answers, QWidget* window) : m_answers(answers), m_window(window) {
        Dialogs::setInstance(this);
    }
    // Hands the place back to the preset answers. The object is local to a test, so this happens
    // before cleanup() destroys the fixture holding them.
    ~WindowedDialogs() override { Dialogs::setInstance(&m_answers); }
    // Keeps a real widget active while the preset answer is fetched, so the main window loses its
    // activation as it would to a message box. The text and the code are still checked and
    // recorded by the preset answers.
    int msgBox(const QString& text, int code, const QString& title) override {
        QWidget box;
        box.resize(200, 100);
        box.show();
        box.activateWindow();
        // A box that never becomes active gives a warning and does not stop the test, so look for
        // it in the output when a focus check fails.
        if (!QTest::qWaitForWindowActive(&box)) qWarning("the box did not become active");
        const int answer = m_answers.msgBox(text, code, title);
        box.hide();
        // Posted, not called: the window gets its activation back when the event loop runs again,
        // after msgBox has returned. That is why the tests wait for the window before they type
        // on.
        QTimer::singleShot(0, m_window, [this] { m_window->activateWindow(); });
        return answer;
    }
    // The remaining dialogs pass straight to the preset answers and show no window, so they do not
    // move the activation.
    QString openFileName(const FileDialogOptions& o) override { return m_answers.openFileName(o); }
    QString saveFileName(const FileDialogOptions& o) override { return m_answers.saveFileName(o); }
    std::optional<int> chooseColor(const QString& t, int c) override { return m_answers.chooseColor(t, c); }
    bool printSetup(QPrinter* p) override { return m_answers.printSetup(p); }

private:
    PresetDialogs& m_answers;
    QWidget* m_window;
};

// A cell being edited has its editor inside the grid, so a descendant with the focus counts as
// well. No focus at all gives false.
bool inGrid(FrmVesk& w) {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == grid(w) || grid(w)->isAncestorOf(focus));
}

} // namespace

// Every test starts in holdings mode on holdings 1, 3 and 7 in grid rows 0 to 2. A holding typed
// on the empty row therefore stands in row 3 and is stored with id 8, numbers that the checks rely
// on. Model columns are one higher than the grid columns goTo() takes: the name is 0 for goTo()
// and 1 in the model.
class TestHoldingsGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newHoldingTypedOnTheLastRow();
    void aClickOnTheEmptyRowTypesThere();
    void cellChecks_data();
    void cellChecks();
    void enterMovesRightButInTheNameColumn();
    void rightAtTheEndOfATextMovesToTheNextCell();
    void everyDateFormTheHelpNamesIsTaken();
    void lockedValueColumn();
    void numberCellsTakeNumbersOnly();
    void noSharesOrStartPriceAtOrBelowZero_data();
    void noSharesOrStartPriceAtOrBelowZero();
    void aShareCountTypedWithACommaIsANumber();
    void zerosTypedOnANewRowAreStored();
    void typedRowGoesIntoWhatIsWrittenOut_data();
    void typedRowGoesIntoWhatIsWrittenOut();
    void aMessageFromTheGridLeavesTheKeysInTheGrid();
    void aMessageOnLeavingTheRegisterSendsNoDigitsToThePrice();
    void theRegisterOpensWithTheKeysInTheGrid();
    void accountBoxes();
    void typedRowStoredWhenThePanelIsLeftOrTheWindowCloses();
    void infoBoxAndTexts();

private:
    QVariant field(int kontoId, const QString& column) {
        return HoldingsFixture::field(*f, path, kontoId, column);
    }
    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestHoldingsGrid::init() {
    f = std::make_unique<WindowFixture>(Today);
    // The window opens here, before each test, because they all start from the same file.
    w = &open(*f, threeHoldings(), &path);
}

void TestHoldingsGrid::cleanup() {
    // Checked while the fixture still exists. An expected box that never came is found here if the
    // test has not looked for it itself.
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestHoldingsGrid::newHoldingTypedOnTheLastRow() {
    QCOMPARE(grid(*w)->model()->headerData(1, Qt::Horizontal).toString(), QString("          Fond"));
    // The empty sixth text stands for the locked value column, which Enter merely passes on the
    // way to Andel %.
    typeRow(*w, {"Ny Fond", "249995", "2006-02-01", "10", "12.5", "", "5"});
    press(*w, Qt::Key_Down);

    // One above the highest id, 7, and not the number of rows.
    const int id = f->sqlValue(path, "SELECT max(KontoId) FROM FONDDATA").toInt();
    QCOMPARE(id, 8);
    QCOMPARE(field(id, "Fond").toString(), QString("Ny Fond"));
    QCOMPARE(field(id, "FondNr").toString(), QString("249 995"));
    QCOMPARE(field(id, "BokförtDatum").toString(), QString("2006-02-01"));
    QCOMPARE(field(id, "Fondandelar").toDouble(), 10.0);
    QCOMPARE(field(id, "KursKr").toDouble(), 12.5);
    QCOMPARE(field(id, "Andel%").toInt(), 5);
    // Not the first row of the file, so the range has no curve ids in front.
    QCOMPARE(field(id, "PlottSkala").toString(), QString("15/-10"));
    QCOMPARE(field(id, "StartData").toString(), QString("x"));
    // 10 shares at 12.5 make 125, worked out by the program because the column cannot be typed in.
    QCOMPARE(field(id, "VärdeKr").toDouble(), 125.0);
    QCOMPARE(field(id, "SenasteDatum").toInt(), TodayX);
    // One row is expected, so the columns beside count(*) are those of that row: day number 38749
    // for 2006-02-01, height 0, and the fund number in its stored form.
    QCOMPARE(f->sqlValue(path,
                         "SELECT count(*) || ' ' || XCord || ' ' || YCord || ' ' || FondNr FROM PLOTTDATA "
                         "WHERE KontoId = ?",
                         {id})
                 .toString(),
             QString("1 38749 0 249 995"));
    QCOMPARE(ui(*w).lstFonder->item(3)->text(), QString(" 8. Ny Fond"));
    QCOMPARE(w->state().LastKontoId, 8);
    // The grid shows the new row with its value, and an empty row below for the next.
    HoldingsModel* m = model(*w);
    // The empty row has moved from 3 to 4, since row 3 now holds the new holding.
    QCOMPARE(m->blankRow(), 4);
    QCOMPARE(m->data(m->index(3, 6)).toString(), QString("125,00"));
    QCOMPARE(m->data(m->index(3, 4)).toString(), QString("10,0000"));
    // Down from row 3 ends on the new empty row, ready for the next holding.
    QCOMPARE(grid(*w)->currentIndex().row(), 4);
}

void TestHoldingsGrid::aClickOnTheEmptyRowTypesThere() {
    // As a user does it: a click into the empty last row's name cell, then the keys.
    QTableView* g = grid(*w);
    const int blank = model(*w)->blankRow();
    // Starts from holding 1, so that a click which failed to move the cursor would rename that
    // holding, as the last check would show.
    goTo(*w, 0, 0);
    const QRect cell = g->visualRect(g->model()->index(blank, 1)); // the name column
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    QCOMPARE(g->currentIndex().row(), blank);
    type(*w, "Klickad");
    press(*w, Qt::Key_Return);
    press(*w, Qt::Key_Right);
    type(*w, "249995");
    press(*w, Qt::Key_Return);
    type(*w, "2006-02-01");
    press(*w, Qt::Key_Down);
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM FONDDATA WHERE Fond = 'Klickad'").toInt(), 1);
    QCOMPARE(f->sqlValue(path, "SELECT Fond FROM FONDDATA WHERE KontoId = 1").toString() == "Klickad", false);
}

void TestHoldingsGrid::cellChecks_data() {
    QTest::addColumn<int>("colIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored"); // null: the row is not stored
    QTest::addColumn<QStringList>("messages");

    // A null variant marks the cases where the row must be refused; cellChecks() branches on it.
    const QVariant none;
    const QString badDate = "Felaktigt Datum\r\nSkall skrivas typ\r\n2000-12-31";
    const QString unreadable = "Datum Felaktigt ifyllt";
    // 24 characters is the longest name kept whole. With 25, the first 23 stay and two full stops
    // follow.
    QTest::newRow("24 character name stays")
        << 0 << QString(24, 'a') << "Fond" << QVariant(QString(24, 'a')) << QStringList();
    QTest::newRow("25 character name cut")
        << 0 << QString(25, 'b') << "Fond" << QVariant(QString(23, 'b') + "..") << QStringList();
    QTest::newRow("6 digit fund number") << 1 << "249995"
                                         << "FondNr" << QVariant("249 995") << QStringList();
    // In a text of seven characters the fourth becomes a space: "12 34 5" turns into "12  4 5".
    // The six digits above get a space put between the third and the fourth instead.
    QTest::newRow("7 characters") << 1 << "12 34 5"
                                  << "FondNr" << QVariant("12  4 5") << QStringList();
    QTest::newRow("4 digits stay") << 1 << "1234"
                                   << "FondNr" << QVariant("1234") << QStringList();
    QTest::newRow("empty fund number") << 1 << ""
                                       << "FondNr" << QVariant("999 999") << QStringList();
    QTest::newRow("two-digit year") << 2 << "01-12-31"
                                    << "BokförtDatum" << QVariant("2001-12-31") << QStringList();
    // The slashes are dropped as they are typed, which leaves 20060201. The cell refuses that as a
    // date, and the row is refused again when the cursor leaves it.
    QTest::newRow("slash never reaches the date")
        << 2 << "2006/02/01"
        << "BokförtDatum" << none << QStringList{badDate, unreadable};
    // Here the dropped key does no harm: without the x the date is complete and is stored without
    // a message.
    QTest::newRow("letters never reach the date")
        << 2 << "2006-02-01x"
        << "BokförtDatum" << QVariant("2006-02-01") << QStringList();
    QTest::newRow("month 13") << 2 << "2006-13-01"
                              << "BokförtDatum" << none << QStringList{badDate, unreadable};
}

void TestHoldingsGrid::cellChecks() {
    QFETCH(int, colIndex);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QStringList, messages);

    // A row that is valid as it stands, with one cell replaced, so a refusal can come from that
    // cell alone.
    QStringList cells{"Fond", "111 222", "2006-02-01", "10", "12"};
    cells[colIndex] = typed;
    // Set in the order they appear: the cell's message at Enter, the row's at the key Up.
    for (const QString& m : messages)
        f->dialogs.expectMsgBox(m, Dialogs::Ok);
    const QString before = everything(*f, path);
    typeRow(*w, cells);
    press(*w, Qt::Key_Up);

    for (int i = 0; i < messages.size(); ++i) {
        // Checked before the list is indexed; a failed QVERIFY leaves the test, so a missing box
        // does not read past the end.
        QVERIFY(f->dialogs.shown.size() > i);
        QCOMPARE(f->dialogs.shown[i].text, messages[i]);
        QCOMPARE(f->dialogs.shown[i].code, int(Dialogs::OkOnly));
    }
    if (stored.isNull()) {
        // Refused: the file is as it was, and the fund list knows nothing of the row.
        QCOMPARE(everything(*f, path), before);
        QCOMPARE(ui(*w).lstFonder->count(), 3);
        QCOMPARE(model(*w)->blankRow(), 3);
    } else {
        // Compared as text, so the case does not depend on the type the column is stored with.
        QCOMPARE(field(8, column).toString(), stored.toString());
    }
}

void TestHoldingsGrid::enterMovesRightButInTheNameColumn() {
    goTo(*w, 0, 0);
    press(*w, Qt::Key_Return);
    // Still model column 1: Enter does not leave the name.
    QCOMPARE(grid(*w)->currentIndex().column(), 1);
    for (int colIndex = 1; colIndex < 6; ++colIndex) {
        goTo(*w, 0, colIndex);
        press(*w, Qt::Key_Return);
        // goTo(colIndex) stands in model column colIndex + 1, so one step right is colIndex + 2.
        // The loop ends before Andel %, which has no column to its right.
        QCOMPARE(grid(*w)->currentIndex().column(), colIndex + 2);
    }
    // Inside a cell too: Enter ends the name there, and moves on from the fund number.
    goTo(*w, 1, 0);
    type(*w, "X");
    press(*w, Qt::Key_Return);
    QCOMPARE(grid(*w)->currentIndex().column(), 1);
    press(*w, Qt::Key_Right);
    // Typing opens an editor on the fund number, so this Enter has to commit the text as well as
    // move on.
    type(*w, "9");
    press(*w, Qt::Key_Return);
    QCOMPARE(grid(*w)->currentIndex().column(), 3);
}

void TestHoldingsGrid::rightAtTheEndOfATextMovesToTheNextCell() {
    // As on the first day of use: the name, Right, the fund number.
    goTo(*w, model(*w)->blankRow(), 0);
    type(*w, "Alfa");
    press(*w, Qt::Key_Left); // inside the text Right only moves the text cursor
    // Back at the end of the text, still in the same cell; the next Right is the one that moves
    // on.
    press(*w, Qt::Key_Right);
    QCOMPARE(grid(*w)->currentIndex().column(), 1);
    press(*w, Qt::Key_Right);
    QCOMPARE(grid(*w)->currentIndex().column(), 2);
    type(*w, "111222");
    // Here Right takes the place of Enter: it commits the number and goes to the date.
    press(*w, Qt::Key_Right);
    type(*w, "2006-02-01");
    press(*w, Qt::Key_Down);
    QCOMPARE(f->sqlValue(path, "SELECT Fond || '|' || FondNr FROM FONDDATA WHERE KontoId = 8").toString(),
             QString("Alfa|111 222"));
    // The last cell keeps its editor: there is no cell to go to.
    goTo(*w, 0, 6);
    type(*w, "5");
    press(*w, Qt::Key_Right);
    QCOMPARE(grid(*w)->currentIndex().column(), 7);
    // A line edit with the focus shows that the cell is still being edited, not merely current.
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    press(*w, Qt::Key_Escape);
}

void TestHoldingsGrid::everyDateFormTheHelpNamesIsTaken() {
    // The help's forms of a date, each typed in the Datum cell of a new holding as the keys allow.
    QFile help(":/help/kurvix.html");
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(help.readAll());
    const int at = text.indexOf("Datum skrivs");
    QVERIFY(at >= 0);
    // Cuts out the one list item about dates, so numbers elsewhere in the help are not taken for
    // examples.
    const QString line = text.mid(at, text.indexOf("</li>", at) - at);
    // Takes a year of two or four digits, with a hyphen, a slash or a full stop between the parts.
    QRegularExpressionMatchIterator dates =
        QRegularExpression(R"(\d\d(\d\d)?[-/.]\d\d[-/.]\d\d)").globalMatch(line);
    int forms = 0;
    while (dates.hasNext()) {
        const QString date = dates.next().captured();
        typeRow(*w, {"Datumprov", "", date});
        press(*w, Qt::Key_Down);
        // The count has to rise by one for each form, so a refused date fails at once and names
        // the form. The counter is raised inside this check.
        QVERIFY2(f->sqlValue(path, "SELECT count(*) FROM FONDDATA WHERE Fond = 'Datumprov'").toInt() ==
                     ++forms,
                 qPrintable(date + " in: " + line));
    }
    // Guards against a help text in which the pattern finds too little, where the loop would pass
    // without testing much.
    QVERIFY2(forms >= 2, qPrintable(line));
}

void TestHoldingsGrid::lockedValueColumn() {
    const QString before = everything(*f, path);
    goTo(*w, 0, 5);
    f->dialogs.expectMsgBox("Detta fält är låst", Dialogs::Ok);
    // Grid column 5 is Värde Kr. A digit is a key the grid accepts, so it reaches the lock and
    // raises the warning.
    type(*w, "5");
    // A key the grid refuses never gets as far as the locked column's warning.
    type(*w, "a");
    f->dialogs.expectMsgBox("Detta fält är låst", Dialogs::Ok);
    QTableView* g = grid(*w);
    // The second way into an editor, a double click, has to meet the same warning.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->currentIndex()).center());
    press(*w, Qt::Key_Down);
    // Two and not three: the letter typed in between raised no box.
    QCOMPARE(f->dialogs.shown.size(), 2);
    QCOMPARE(f->dialogs.shown[0].text, QString("Detta fält är låst"));
    QCOMPARE(f->dialogs.shown[0].code, int(Dialogs::OkOnly));
    QCOMPARE(everything(*f, path), before);
}

void TestHoldingsGrid::numberCellsTakeNumbersOnly() {
    const QString before = everything(*f, path);
    goTo(*w, 0, 3);
    // Digits and commas are allowed one by one, so the text can be typed in full and is refused
    // only when it is read as a number.
    type(*w, "1,2,3");
    f->dialogs.expectMsgBox("Felaktigt tal", Dialogs::Ok);
    press(*w, Qt::Key_Down);
    QCOMPARE(everything(*f, path), before);
    // A number with a full stop is a number with a comma.
    goTo(*w, 0, 4);
    type(*w, "85.3");
    press(*w, Qt::Key_Down);
    // Stored as a number, whichever decimal sign was typed.
    QCOMPARE(field(1, "KursKr").toDouble(), 85.3);
}

void TestHoldingsGrid::noSharesOrStartPriceAtOrBelowZero_data() {
    QTest::addColumn<int>("colIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString shares = "Fondandelar måste vara större än 0";
    const QString price = "Kurs Kr måste vara större än 0";
    QTest::newRow("negative start price") << 4 << "-100" << price;
    QTest::newRow("start price 0") << 4 << "0" << price;
    QTest::newRow("start price 0,00") << 4 << "0,00" << price;
    // Greater than zero as typed, yet it gets the same message as a plain 0.
    QTest::newRow("start price below what the file keeps")
        << 4 << "0,0000000000000000000000000000000000000000000001" << price;
    QTest::newRow("negative shares") << 3 << "-10" << shares;
    QTest::newRow("no shares") << 3 << "0" << shares;
}

void TestHoldingsGrid::noSharesOrStartPriceAtOrBelowZero() {
    QFETCH(int, colIndex);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // On a stored holding: the cell is refused and the file keeps the holding as it was.
    const QString before = everything(*f, path);
    goTo(*w, 1, colIndex);
    type(*w, typed);
    // The refusal comes when the key tries to leave the cell, so the answer is set after typing
    // and before Down.
    f->dialogs.expectMsgBox(message, Dialogs::Ok);
    press(*w, Qt::Key_Down);
    // Makes sure that the first message was shown before the same one is expected again for the
    // new row.
    f->expectNoOpenDialogs();
    QCOMPARE(everything(*f, path), before);
    // On a new row: the row is stored only with the amount typed again above 0.
    goTo(*w, model(*w)->blankRow(), 0);
    type(*w, "Ny");
    press(*w, Qt::Key_Return);
    press(*w, Qt::Key_Right);
    // Fills in the fund number and the date, so that the amount is the one thing left for the row
    // to be refused on.
    for (const QString cell : {"111222", "2006-02-01"}) {
        type(*w, cell);
        press(*w, Qt::Key_Return);
    }
    // While a new row is being typed the model already counts it, and the empty row lies one
    // further down. The row being typed is therefore blankRow() - 1.
    goTo(*w, model(*w)->blankRow() - 1, colIndex);
    type(*w, typed);
    f->dialogs.expectMsgBox(message, Dialogs::Ok);
    press(*w, Qt::Key_Return);
    f->expectNoOpenDialogs();
    goTo(*w, model(*w)->blankRow() - 1, colIndex);
    // The other amount is never typed here, and the row is stored all the same: it is an amount of
    // zero or less that is refused, not an empty cell.
    type(*w, "5");
    press(*w, Qt::Key_Up);
    const QString column = colIndex == 3 ? "Fondandelar" : "KursKr";
    QCOMPARE(f->sqlValue(path, "SELECT \"" + column + "\" FROM FONDDATA WHERE Fond = 'Ny'").toDouble(), 5.0);
}

void TestHoldingsGrid::aShareCountTypedWithACommaIsANumber() {
    // The value follows the shares as typed, before the row is stored, and the file gets the number.
    goTo(*w, 0, 3);
    type(*w, "12,5");
    press(*w, Qt::Key_Return);
    HoldingsModel* m = model(*w);
    // 12,5 shares at the start price 100 make 1250,00, shown while the cursor is still on the row.
    QCOMPARE(m->data(m->index(0, Col::VardeKr)).toString(), QString("1250,00"));
    press(*w, Qt::Key_Down);
    QCOMPARE(field(1, "Fondandelar").toDouble(), 12.5);
    QCOMPARE(field(1, "VärdeKr").toDouble(), 1250.0);
    QCOMPARE(m->data(m->index(0, Col::Fondandelar)).toString(), QString("12,5000"));
    // A share count an older file keeps as the text "12,5" is the same number.
    f->runSql(path, {"UPDATE FONDDATA SET Fondandelar = '12,5' WHERE KontoId = 3"});
    // Leaving the panel and opening it again makes the grid read the changed file.
    press(*w, Qt::Key_Escape);
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    // Fetched again after the reopening, so nothing below depends on the earlier model.
    m = model(*w);
    // The cell keeps the text as the file has it, while the value beside it is worked out from the
    // number in it.
    QCOMPARE(m->rawValue(1, Col::Fondandelar), QVariant(QString("12,5")));
    QCOMPARE(m->data(m->index(1, Col::VardeKr)).toString(), QString("1250,00"));
}

void TestHoldingsGrid::zerosTypedOnANewRowAreStored() {
    // (Shares and a start price must be above 0.)
    typeRow(*w, {"Noll", "111222", "2006-02-01", "2", "3", "", "0"});
    press(*w, Qt::Key_Down);
    // quote() tells a stored 0 from NULL and a real from an integer: the amounts come back as 2.0
    // and 3.0, Andel % as 0.
    QCOMPARE(f->sqlValue(path,
                         "SELECT quote(Fondandelar) || ' ' || quote(KursKr) || ' ' || quote(\"Andel%\") "
                         "FROM FONDDATA WHERE KontoId = 8")
                 .toString(),
             QString("2.0 3.0 0"));
    HoldingsModel* m = model(*w);
    QCOMPARE(m->data(m->index(3, Col::Fondandelar)).toString(), QString("2,0000"));
    QCOMPARE(m->data(m->index(3, Col::AndelPct)).toString(), QString("0"));
    // On a stored row whose cell is empty, too.
    f->runSql(path, {"UPDATE FONDDATA SET \"Andel%\" = NULL WHERE KontoId = 3"});
    press(*w, Qt::Key_Escape);
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    goTo(*w, 1, 6);
    // Going from empty to 0 has to count as a change, or the cell would stay NULL in the file.
    type(*w, "0");
    press(*w, Qt::Key_Down);
    QCOMPARE(f->sqlValue(path, "SELECT quote(\"Andel%\") FROM FONDDATA WHERE KontoId = 3").toString(),
             QString("0"));
}

void TestHoldingsGrid::aMessageFromTheGridLeavesTheKeysInTheGrid() {
    // A holding chosen for prices: the price box would book a number typed there.
    press(*w, Qt::Key_Escape);
    // Gives the price box the focus before the register opens, so it is where stray keys would
    // land if the grid lost them.
    PriceFixture::chooseForEntry(*w, 3);
    QCOMPARE(QApplication::focusWidget(), ui(*w).txtValue);
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    const QString before = everything(*f, path);
    // From here on a message takes the activation from the window, which the preset answers alone
    // do not do.
    WindowedDialogs dialogs(f->dialogs, w);

    typeRow(*w, {"Ny", "111222"});
    press(*w, Qt::Key_Return);
    // Each key is allowed and the form is right, but February has no day 30, so the refusal comes
    // at Enter.
    type(*w, "2023-02-30");
    f->dialogs.expectMsgBox("Felaktigt Datum", Dialogs::Ok);
    press(*w, Qt::Key_Return);
    // The activation returns through a posted call, so typing before this wait would not show
    // where the keys really go.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(inGrid(*w));
    // The cursor has moved on in spite of the message, so 150 goes into Fondandelar, not into the
    // date again.
    type(*w, "150");
    press(*w, Qt::Key_Return);
    // The number is on the row, but the row is not stored while its date is refused.
    QCOMPARE(everything(*f, path), before);
    QCOMPARE(ui(*w).txtValue->text(), QString());
    HoldingsModel* m = model(*w);
    QCOMPARE(m->data(m->index(3, Col::Fondandelar)).toString(), QString("150,0000"));

    // The row put right is stored with the number typed after the message.
    QVERIFY(inGrid(*w));
    goTo(*w, 3, 2);
    type(*w, "2006-02-01");
    press(*w, Qt::Key_Down);
    QCOMPARE(field(8, "Fondandelar").toDouble(), 150.0);
    goTo(*w, 0, 5);
    // The same check for the other kind of message, raised by a key press instead of a refused
    // cell.
    f->dialogs.expectMsgBox("Detta fält är låst", Dialogs::Ok);
    type(*w, "5");
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(inGrid(*w));
}

void TestHoldingsGrid::aMessageOnLeavingTheRegisterSendsNoDigitsToThePrice() {
    // Holding 1 is chosen for prices since the start: a bad date on a stored row, then Esc out.
    const QString before = everything(*f, path);
    WindowedDialogs dialogs(f->dialogs, w);
    goTo(*w, 0, 2);
    type(*w, "2023-02-30");
    // Two messages are expected in turn: this one from the cell at Enter, the next from the row
    // when Esc leaves it.
    f->dialogs.expectMsgBox("Felaktigt Datum", Dialogs::Ok);
    press(*w, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(w));
    f->dialogs.expectMsgBox("Datum Felaktigt ifyllt", Dialogs::Ok);
    press(*w, Qt::Key_Escape);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Waited for, since the panel need not be hidden yet when the key press returns. The refused
    // row does not keep it open.
    QTRY_VERIFY(!ui(*w).panBasData->isVisible());
    // The diagram has the keys; digits typed now are no price of any holding.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).picDiagram));
    type(*w, "150");
    press(*w, Qt::Key_Return);
    // Neither the bad date nor the digits typed afterwards have reached the file.
    QCOMPARE(everything(*f, path), before);
    QCOMPARE(ui(*w).txtValue->text(), QString());
}

void TestHoldingsGrid::theRegisterOpensWithTheKeysInTheGrid() {
    // A place other than the first cell, so that coming back to it cannot be a coincidence.
    goTo(*w, 1, 6);
    press(*w, Qt::Key_Escape);
    PriceFixture::chooseForEntry(*w, 7);
    QCOMPARE(QApplication::focusWidget(), ui(*w).txtValue);
    // Alt+V is the shortcut of the button "&Vesk Data". It is sent to the window while the price
    // box has the focus.
    QTest::keyClick(w, Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(ui(*w).panBasData->isVisible());
    // On the row and in the column the register was left.
    QCOMPARE(QApplication::focusWidget(), grid(*w));
    QCOMPARE(grid(*w)->currentIndex().row(), 1);
    QCOMPARE(grid(*w)->currentIndex().column(), Col::AndelPct);
    // Typed with no click in between: the digit has to land on holding 3 and not in the price box.
    type(*w, "9");
    press(*w, Qt::Key_Down);
    QCOMPARE(field(3, "Andel%").toInt(), 9);
    QCOMPARE(ui(*w).txtValue->text(), QString());
}

void TestHoldingsGrid::accountBoxes() {
    auto* namn = control<QLineEdit>(*w, "txtNamn");
    auto* pnr = control<QLineEdit>(*w, "txtPnr");
    auto* konto = control<QLineEdit>(*w, "txtKontoNr");
    // Moving the cursor fills the boxes from the row it stands on; row 1 is holding 3, Bertil's.
    goTo(*w, 1, 0);
    QCOMPARE(namn->text(), QString("Bertil"));
    namn->setFocus();
    QCOMPARE(namn->palette().color(QPalette::Base), FocusColours::With);
    // With the old name selected, the first key replaces it instead of adding to it.
    namn->selectAll();
    type(*w, "Cecilia P");
    press(*w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), pnr);
    QCOMPARE(namn->palette().color(QPalette::Base), FocusColours::Without);
    // The space and the letter are dropped while typing; digits, full stops and the hyphen stay.
    type(*w, "19 500.1a01-1");
    QCOMPARE(pnr->text(), QString("19500.101-1"));
    press(*w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), konto);
    // This box drops spaces too, but lets a comma through.
    type(*w, "12 34.5,6");
    QCOMPARE(konto->text(), QString("1234.5,6"));
    // Enter in the account number leaves the row downwards, which stores it.
    press(*w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), grid(*w));
    QCOMPARE(grid(*w)->currentIndex().row(), 2);
    QCOMPARE(field(3, "Namn").toString(), QString("Cecilia P"));
    // The column named Kontoinnehavare holds what was typed in txtPnr; the holder's name is in
    // Namn.
    QCOMPARE(field(3, "Kontoinnehavare").toString(), QString("19500.101-1"));
    QCOMPARE(field(3, "Kontonummer").toString(), QString("1234.5,6"));
    // The cursor is on row 2 now, so the box shows the holder of holding 7.
    QCOMPARE(namn->text(), QString("Anna"));
}

void TestHoldingsGrid::typedRowStoredWhenThePanelIsLeftOrTheWindowCloses() {
    goTo(*w, 0, 0);
    type(*w, "Om");
    // The cell is still being edited: Esc leaves the panel and stores the text, it does not
    // discard it.
    press(*w, Qt::Key_Escape);
    QVERIFY(!ui(*w).panBasData->isVisible());
    QCOMPARE(ui(*w).cmdVeskData->text(), QString("&Vesk Data"));
    QCOMPARE(field(1, "Fond").toString(), QString("Om"));

    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    QCOMPARE(ui(*w).cmdVeskData->text(), QString("&Diagram"));
    goTo(*w, 2, 0);
    type(*w, "Sist");
    // Closing the window has to commit an open editor in the same way. The file is read after
    // that, straight from disk.
    w->close();
    QCOMPARE(field(7, "Fond").toString(), QString("Sist"));
}

void TestHoldingsGrid::typedRowGoesIntoWhatIsWrittenOut_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said"); // the message after writing, empty for none
    QTest::newRow("Spara som..") << "mnuSaveAs"
                                 << "Kopia.mdb" << QString();
    // Four holdings: the three in the file and the one still being typed when the command starts.
    QTest::newRow("Exportera register...") << "mnuExportRegister"
                                           << "register.csv"
                                           << "Registret med 4 innehav har sparats";
}

void TestHoldingsGrid::typedRowGoesIntoWhatIsWrittenOut() {
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(QString, said);
    // A new row being typed, the cursor still on it.
    typeRow(*w, {"Skriven", "111 222", "2006-01-02", "10", "20"});
    const QString out = f->appFolder() + file;
    f->dialogs.setNextFileName(out);
    if (!said.isEmpty()) f->dialogs.expectMsgBox(said, Dialogs::Ok);
    control<QAction>(*w, command)->trigger();
    // Confirms that the message, when one is expected, came while the command ran.
    f->expectNoOpenDialogs();
    // The row is stored in the file in use, and what was written out holds it.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM FONDDATA WHERE Fond = 'Skriven'").toInt(), 1);
    // The copy is a fund file and can be queried; the export is text and is searched for the row's
    // fields with semicolons between them.
    if (file.endsWith(".mdb")) {
        QCOMPARE(f->sqlValue(out, "SELECT KursKr FROM FONDDATA WHERE Fond = 'Skriven'").toDouble(), 20.0);
    } else {
        QFile csv(out);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(csv.readAll()).contains(";Skriven;111 222;2006-01-02;"));
    }
}

void TestHoldingsGrid::infoBoxAndTexts() {
    auto* info = control<QPlainTextEdit>(*w, "txtGrid");
    QVERIFY(!info->isVisible());
    // A click on the picture opens the box, and a click in the box itself closes it again.
    QTest::mouseClick(control<ImageButton>(*w, "Image3"), Qt::LeftButton);
    QVERIFY(info->isVisible());
    const QStringList lines = info->toPlainText().split('\n');
    QCOMPARE(lines.first(), QString(" Det är viktigt att du fyller"));
    QCOMPARE(lines.at(6), QString(" dvs. skifta rad = uppdatera "));
    QCOMPARE(lines.last(), QString(" eller trycka <Esc>"));
    // Sent to the viewport, which is the part of a text edit that receives the mouse.
    QTest::mouseClick(info->viewport(), Qt::LeftButton);
    QVERIFY(!info->isVisible());
    QCOMPARE(ui(*w).panBasData->caption(),
             QString("Nya Data skivs in på sista tomma rad  <Värde Kr> är låst räknas ut automatiskt  "));
    QStringList captions;
    // Sections 1 to 7 are the seven grid columns; the model's column 0 is not among them.
    for (int c = 1; c <= 7; ++c)
        captions << grid(*w)->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"          Fond", "Fond Nr", "Datum", "Fondandelar", "Kurs Kr  ",
                                    "Värde Kr   ", "Andel %"}));
}

QTEST_MAIN(TestHoldingsGrid)
#include "tst_holdingsgrid.moc"
