// What a saver types is stored in the file it was typed for, and every holding is itself,
// whatever its id: opening another file with a row half typed, ids of 100 and above, names
// with other blanks than the plain one, and the totals before a name is chosen.
#include "../holdings/holdingsfixture.h"
#include "app/frmvesk.h"
#include "model/funddb.h"
#include "model/fundfile.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace HoldingsFixture;

class TestDailyUse : public QObject {
    Q_OBJECT
private slots:
    void halfTypedRowIsStoredBeforeAnotherFileOpens_data();
    void halfTypedRowIsStoredBeforeAnotherFileOpens();
    void refusedRowKeepsTheFileInUse();
    void holdingsOfHundredAndAboveAreThemselves();
    void holderWithNonBreakingSpaceIsTotalled();
    void noFileFreeSaysSo();
};

void TestDailyUse::halfTypedRowIsStoredBeforeAnotherFileOpens_data() {
    QTest::addColumn<bool>("otherEmpty");
    QTest::newRow("a file with holdings") << false;
    QTest::newRow("an empty file") << true;
}

void TestDailyUse::halfTypedRowIsStoredBeforeAnotherFileOpens() {
    QFETCH(bool, otherEmpty);
    WindowFixture f(Today);
    QString path;
    FrmVesk& w = open(f, threeHoldings(), &path);
    Holding only;
    only.id = 4;
    const QString other = f.makeFundFile("Andra.mdb", otherEmpty ? QStringList() : QStringList{only.sql()});

    // 77 typed into Andel % of the first holding, the row not left.
    goTo(w, 0, 6);
    type(w, "77");
    f.dialogs.setNextFileName(other);
    ui(w).mnuOpen->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(field(f, path, 1, "Andel%").toInt(), 77);
    QCOMPARE(w.document().path(), other);
    // The register shows the new file's holdings, and only what it has can be booked.
    QCOMPARE(model(w)->blankRow(), otherEmpty ? 0 : 1);
    QCOMPARE(w.findChild<QPushButton*>("cmdNyAndel")->isEnabled(), !otherEmpty);
    f.expectNoOpenDialogs();
}

void TestDailyUse::refusedRowKeepsTheFileInUse() {
    WindowFixture f(Today);
    QString path;
    FrmVesk& w = open(f, threeHoldings(), &path);
    const QString other = f.makeFundFile("Andra.mdb");
    const QString before = everything(f, path);

    // A new row without a booking date is refused: the file in use stays in use.
    typeRow(w, {"Ny fond", "111 222"});
    f.dialogs.expectMsgBox("Datum Felaktigt ifyllt", Dialogs::Ok);
    f.dialogs.setNextFileName(other);
    ui(w).mnuOpen->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(w.document().path(), path);
    QCOMPARE(everything(f, path), before);
    f.expectNoOpenDialogs();
}

void TestDailyUse::holdingsOfHundredAndAboveAreThemselves() {
    WindowFixture f(Today);
    QStringList statements;
    for (int id : {10, 100, 101}) {
        Holding h;
        h.id = id;
        h.plottSkala = id == 10 ? QStringLiteral(" 10./30/-20") : QStringLiteral("30/-20");
        statements << h.sql() << ReportFixture::points(id, {{0, 0}, {40, id / 10}});
    }
    QString path;
    FrmVesk& w = ReportFixture::start(f, statements, &path);
    QListWidget* list = ui(w).lstFonder;
    QCOMPARE(list->item(1)->text(), QString("100. Fond 100"));

    // Chosen, the holding is itself, and so is its curve.
    list->setCurrentRow(1);
    QCoreApplication::processEvents();
    QCOMPARE(w.document().chosenId(), 100);
    QCOMPARE(w.document().curveIds(), (QVector<int>{0, 100}));

    // "Visa Alla" draws every holding, 100 and 101 too.
    ui(w).mnuAll->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(w.document().curveIds(), (QVector<int>{0, 10, 100, 101}));
    f.expectNoOpenDialogs();
}

void TestDailyUse::holderWithNonBreakingSpaceIsTotalled() {
    WindowFixture f(Today);
    QStringList statements;
    for (int id : {1, 2}) {
        Holding h;
        h.id = id;
        h.namn = QStringLiteral("Dora") + QChar(0x00A0);
        h.price = 1750;
        statements << h.sql();
    }
    FrmVesk& w = ReportFixture::start(f, statements);
    ui(w).mnuTotal->trigger();
    QCoreApplication::processEvents();
    auto* holders = w.findChild<QListWidget*>("lstTotal");
    auto* totals = w.findChild<QLabel*>("lblTotal");
    QCOMPARE(holders->count(), 2); // Dora, and "Alla" after her
    // Nothing is shown before a name is chosen.
    QCOMPARE(totals->text(), QString());
    QTest::mouseClick(holders->viewport(), Qt::LeftButton, {},
                      holders->visualItemRect(holders->item(0)).center());
    QVERIFY2(totals->text().contains("3500,00"), qPrintable(totals->text()));
    f.expectNoOpenDialogs();
}

void TestDailyUse::noFileFreeSaysSo() {
    WindowFixture f(Today);
    // Another program window holds the example, which is also the start file.
    const QString example = f.appFolder() + "Tarka_exempel.mdb";
    QVERIFY(FundFile::createExample(example, Today));
    FundDb other;
    QVERIFY(other.open(example));
    f.dialogs.expectMsgBox("ett annat programfönster", Dialogs::Ok);
    FrmVesk& w = f.start();
    QVERIFY(!w.document().isOpen());
    QCOMPARE(ui(w).lblRubrik->text(), QString("Ingen fondfil är öppen"));
    QCOMPARE(ui(w).lstFonder->count(), 0);
    f.expectNoOpenDialogs();
}

QTEST_MAIN(TestDailyUse)
#include "tst_dailyuse.moc"
