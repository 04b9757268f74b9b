// Another program holding the fund file (a backup, a sync tool, sqlite3) makes it busy, not
// damaged: the program says so, stores nothing, keeps what was typed and goes on; once the
// other program lets go, the same step goes in.
#include "../holdings/holdingsfixture.h"
#include "../prices/pricefixture.h"
#include "model/fundfile.h"
#include "platform/dialogs.h"

#include <QProcess>
#include <QTimer>

using namespace PriceFixture;

namespace {

const QString Busy = QStringLiteral("används just nu av ett annat program");

// sqlite3 in a process of its own holding the file with BEGIN EXCLUSIVE until released; killed
// and reaped whatever the test's outcome.
class ForeignLock {
public:
    explicit ForeignLock(const QString& path) {
        m_sqlite.setProgram(QStringLiteral("sqlite3"));
        m_sqlite.setArguments({path});
        m_sqlite.start();
        if (!m_sqlite.waitForStarted()) return;
        // It waits for the program's own reads to end, as a backup or a sync tool would.
        m_held = said(".timeout 10000\nBEGIN EXCLUSIVE;\n.print held\n", "held") &&
                 m_sqlite.readAllStandardError().isEmpty();
    }
    ~ForeignLock() {
        if (m_sqlite.state() == QProcess::NotRunning) return;
        m_sqlite.kill();
        m_sqlite.waitForFinished();
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool isHeld() const { return m_held; }
    bool release() {
        m_held = !said("COMMIT;\n.print free\n", "free");
        return !m_held;
    }

private:
    // Writes the commands and waits for the line that says they ran.
    bool said(const char* commands, const QByteArray& answer) {
        m_sqlite.write(commands);
        QByteArray out;
        while (!out.contains(answer)) {
            if (!m_sqlite.waitForReadyRead(10000)) return false;
            out += m_sqlite.readAllStandardOutput();
        }
        return true;
    }

    QProcess m_sqlite;
    bool m_held = false;
};

} // namespace

class TestBusyFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aPriceMeetingAHeldFileIsKeptAndGoesInLater();
    void aListClickOnAHeldFileLeavesTheProgramRunning();
    void aGridRowMeetingAHeldFileStaysTyped();
    void theListByKeysOnAHeldFileStaysOnTheChosenHolding();

private:
    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestBusyFile::init() {
    f = std::make_unique<WindowFixture>(Today);
}

void TestBusyFile::cleanup() {
    f.reset();
    w = nullptr;
}

void TestBusyFile::aPriceMeetingAHeldFileIsKeptAndGoesInLater() {
    w = &start(*f, holdings(), &path);
    chooseForEntry(*w, 7);
    const QString before = tables(*f, path);
    {
        ForeignLock other(path);
        QVERIFY(other.isHeld());
        // One message that names the cause; the price stays in the box.
        f->dialogs.expectMsgBox(Busy, Dialogs::Ok);
        enterPrice(*w, "60");
        f->expectNoOpenDialogs();
        QCOMPARE(f->dialogs.shown.size(), 1);
        QVERIFY(
            f->dialogs.shown.last().text.startsWith("Fondens senaste kurs kunde inte sparas i fondfilen"));
        QVERIFY(f->dialogs.shown.last().text.contains("Inget sparades"));
        QVERIFY(w->isVisible());
        QCOMPARE(ui(*w).txtValue->text(), QString("60,00"));
        QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 55,00"));
        QVERIFY(other.release());
    }
    QCOMPARE(tables(*f, path), before);
    // The same price, stored again once the file is free, goes in.
    ui(*w).txtValue->setFocus();
    QTest::keyClick(ui(*w).txtValue, Qt::Key_Return);
    f->expectNoOpenDialogs();
    QCOMPARE(
        f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 7 AND XCord = ?", {TodayX}).toInt(),
        20);
    QCOMPARE(field(*f, path, 7, "SenasteKurs").toString(), QString("Senaste : 60,00"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 60,00"));
    QCOMPARE(ui(*w).txtValue->text(), QString());
}

void TestBusyFile::aListClickOnAHeldFileLeavesTheProgramRunning() {
    w = &start(*f, holdings(), &path);
    chooseForEntry(*w, 7);
    ForeignLock other(path);
    QVERIFY(other.isHeld());
    f->dialogs.expectMsgBox(Busy, Dialogs::Ok);
    // Chosen while the program runs: it goes on running.
    QTimer::singleShot(0, w, [this] {
        ui(*w).lstFonder->setCurrentRow(rowOf(*w, 20));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    QCOMPARE(QApplication::exec(), 0);
    f->expectNoOpenDialogs();
    QCOMPARE(f->dialogs.shown.size(), 1);
    QVERIFY(w->isVisible());
    // The list is back on the holding still chosen.
    QCOMPARE(ui(*w).lstFonder->currentRow(), rowOf(*w, 7));
    QCOMPARE(ui(*w).staBar->text(StatusBar::FundName), QString("Gamma"));
    QVERIFY(other.release());
    // With the file free the click shows the holding.
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, 20));
    QCOMPARE(ui(*w).staBar->text(StatusBar::FundName), QString("Epsilon"));
    f->expectNoOpenDialogs();
}

void TestBusyFile::aGridRowMeetingAHeldFileStaysTyped() {
    namespace H = HoldingsFixture;
    w = &H::open(*f, H::threeHoldings(), &path);
    H::typeRow(*w, {"Zeta", "111 222", "2006-01-02", "10", "20"});
    const int row = H::grid(*w)->currentIndex().row();
    {
        ForeignLock other(path);
        QVERIFY(other.isHeld());
        f->dialogs.expectMsgBox(Busy, Dialogs::Ok);
        H::press(*w, Qt::Key_Down);
        f->expectNoOpenDialogs();
        QVERIFY(f->dialogs.shown.last().text.contains("Inget sparades"));
        // The row is still there as typed, the cursor on it.
        QCOMPARE(H::grid(*w)->currentIndex().row(), row);
        QCOMPARE(H::model(*w)->rawValue(row, Col::Fond).toString(), QString("Zeta"));
        // Leaving the register meanwhile keeps it open, with the row.
        f->dialogs.expectMsgBox(Busy, Dialogs::Ok);
        H::press(*w, Qt::Key_Escape);
        f->expectNoOpenDialogs();
        QVERIFY(ui(*w).panBasData->isVisible());
        QCOMPARE(H::model(*w)->rawValue(row, Col::Fond).toString(), QString("Zeta"));
        // Closing the window asks first; "Nej" keeps the program and the row.
        f->dialogs.expectMsgBox(Busy, Dialogs::Ok);
        f->dialogs.expectMsgBox("Avsluta ändå?", Dialogs::No);
        w->close();
        f->expectNoOpenDialogs();
        QVERIFY(w->isVisible());
        QCOMPARE(H::model(*w)->rawValue(row, Col::Fond).toString(), QString("Zeta"));
        QVERIFY(other.release());
    }
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM FONDDATA WHERE Fond = 'Zeta'").toInt(), 0);
    // Left again once the file is free, it is stored.
    H::press(*w, Qt::Key_Up);
    f->expectNoOpenDialogs();
    QTRY_COMPARE(f->sqlValue(path, "SELECT count(*) FROM FONDDATA WHERE Fond = 'Zeta'").toInt(), 1);
    QCOMPARE(f->sqlValue(path, "SELECT KursKr FROM FONDDATA WHERE Fond = 'Zeta'").toDouble(), 20.0);
}

void TestBusyFile::theListByKeysOnAHeldFileStaysOnTheChosenHolding() {
    w = &start(*f, holdings(), &path);
    chooseForEntry(*w, 7);
    // The list opened anew chooses nothing until a line is taken.
    if (ui(*w).panListFonder->isVisible()) QTest::mouseClick(ui(*w).cmdFondList, Qt::LeftButton);
    QTest::mouseClick(ui(*w).cmdFondList, Qt::LeftButton);
    QListWidget* list = ui(*w).lstFonder;
    QVERIFY(list->hasFocus());
    QCOMPARE(ui(*w).staBar->text(StatusBar::FundName), QString("Fond"));
    const int next = list->currentRow() + 1;
    {
        ForeignLock other(path);
        QVERIFY(other.isHeld());
        f->dialogs.expectMsgBox(Busy, Dialogs::Ok);
        QTest::keyClick(list, Qt::Key_Down);
        f->expectNoOpenDialogs();
        QVERIFY(other.release());
    }
    // The line shown as taken is the one Enter takes, and the price goes to it.
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(next)});
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    const QString fund = ui(*w).staBar->text(StatusBar::FundName);
    QVERIFY2(list->item(next)->text().endsWith(fund), qPrintable(fund));
    const int kontoId = list->item(next)->text().left(2).trimmed().toInt();
    enterPrice(*w, "61");
    f->expectNoOpenDialogs();
    QCOMPARE(field(*f, path, kontoId, "SenasteKurs").toString(), QString("Senaste : 61,00"));
}

QTEST_MAIN(TestBusyFile)
#include "tst_busyfile.moc"
