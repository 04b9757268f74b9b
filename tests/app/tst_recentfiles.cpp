// Opening a fund file again: the "Arkiv" menu's list of the files opened last, and a file dropped
// on the window, both the road of "Öppna".
#include "../holdings/holdingsfixture.h"
#include "app/frmvesk.h"
#include "platform/appsettings.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

using namespace HoldingsFixture;

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void theFilesOpenedLastAreListedAndOpenAgain();
    void aMissingFileIsRefusedAndLeavesTheList();
    void aDroppedFileOpensAsWithOpen();
    void aDropWaitsForTheTypedRowAsOpenDoes();
    void aFileDroppedOnAControlOpensToo();
    void onlyOneLocalFileIsTaken_data();
    void onlyOneLocalFileIsTaken();
};

namespace {

// The captions of the list in the "Arkiv" menu, in order.
QStringList recentCaptions(FrmVesk& w) {
    QStringList captions;
    for (const QAction* action : ui(w).mnuArkiv->actions())
        if (action->objectName().startsWith("mnuRecent") && action->isVisible()) captions << action->text();
    return captions;
}

QAction* recent(FrmVesk& w, int number) {
    return w.findChild<QAction*>(QString("mnuRecent%1").arg(number));
}

void openWithTheMenu(WindowFixture& f, FrmVesk& w, const QString& path) {
    f.dialogs.setNextFileName(path);
    ui(w).mnuOpen->trigger();
    QCoreApplication::processEvents();
}

// Drags the data onto the window and, when the window takes it, drops it there.
bool drop(FrmVesk& w, QMimeData& data) {
    const QPoint at(w.width() / 2, w.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

// Drags the data onto the control, delivered as the system delivers it: to the control when it
// takes drops, else to the nearest of its parents that does.
bool dropOn(QWidget* control, QMimeData& data) {
    QWidget* target = control;
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    if (!target) return false;
    const QPoint at = control->mapTo(target, control->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

bool dropFile(FrmVesk& w, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    return drop(w, data);
}

} // namespace

void TestRecentFiles::theFilesOpenedLastAreListedAndOpenAgain() {
    WindowFixture f(Today);
    QString start;
    FrmVesk& w = open(f, threeHoldings(), &start);
    QCOMPARE(recentCaptions(w), QStringList());
    const QString anna = f.makeFundFile("Anna & Bo.mdb", {threeHoldings().first().sql()});
    const QString bertil = f.makeFundFile("Bertil.mdb", {threeHoldings().first().sql()});
    openWithTheMenu(f, w, anna);
    openWithTheMenu(f, w, bertil);
    // Newest first, each with its number as its letter; an ampersand of a name is shown as it is.
    QCOMPARE(recentCaptions(w), QStringList({"&1 Bertil.mdb", "&2 Anna && Bo.mdb"}));
    QCOMPARE(recent(w, 2)->toolTip(), anna);
    QCOMPARE(AppSettings::list(AppSettings::RecentFilesKey), QStringList({bertil, anna}));
    // The start file is not changed by the list.
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), start);

    // The list outlives the program; a file of it opens as with "Öppna" and comes first.
    FrmVesk& again = f.restart();
    QCOMPARE(recentCaptions(again), QStringList({"&1 Bertil.mdb", "&2 Anna && Bo.mdb"}));
    recent(again, 2)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(again.document().path(), anna);
    QCOMPARE(ui(again).lblRubrik->text(), QString("Du arbetar med Anna & Bo"));
    QCOMPARE(recentCaptions(again), QStringList({"&1 Anna && Bo.mdb", "&2 Bertil.mdb"}));
    f.expectNoOpenDialogs();
}

void TestRecentFiles::aMissingFileIsRefusedAndLeavesTheList() {
    WindowFixture f(Today);
    QString start;
    FrmVesk& w = open(f, threeHoldings(), &start);
    const QString gone = f.makeFundFile("Borta.mdb", {threeHoldings().first().sql()});
    const QString kept = f.makeFundFile("Kvar.mdb", {threeHoldings().first().sql()});
    openWithTheMenu(f, w, gone);
    openWithTheMenu(f, w, kept);
    QVERIFY(QFile::remove(gone));
    f.dialogs.expectMsgBox("finns inte längre", Dialogs::Ok);
    recent(w, 2)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(w.document().path(), kept);
    QCOMPARE(recentCaptions(w), QStringList({"&1 Kvar.mdb"}));
    QCOMPARE(AppSettings::list(AppSettings::RecentFilesKey), QStringList({kept}));
    f.expectNoOpenDialogs();
}

void TestRecentFiles::aDroppedFileOpensAsWithOpen() {
    WindowFixture f(Today);
    QString start;
    FrmVesk& w = open(f, threeHoldings(), &start);
    const QString other = f.makeFundFile("Andra.mdb", {threeHoldings().first().sql()});
    QVERIFY(dropFile(w, other));
    QCOMPARE(w.document().path(), other);
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Andra"));
    QCOMPARE(recentCaptions(w), QStringList({"&1 Andra.mdb"}));
    // A file that is no fund file is refused, as "Öppna" refuses it, and the file in use stays.
    const QString text = f.appFolder() + "anteckning.mdb";
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ingen fondfil\n");
    file.close();
    f.dialogs.expectMsgBox("Fondfilen kunde inte öppnas", Dialogs::Ok);
    QVERIFY(dropFile(w, text));
    QCOMPARE(w.document().path(), other);
    f.expectNoOpenDialogs();
}

void TestRecentFiles::aDropWaitsForTheTypedRowAsOpenDoes() {
    WindowFixture f(Today);
    QString path;
    FrmVesk& w = open(f, threeHoldings(), &path);
    const QString other = f.makeFundFile("Andra.mdb");
    const QString before = everything(f, path);
    // A new row without a booking date is refused first: the file in use stays in use.
    typeRow(w, {"Ny fond", "111 222"});
    f.dialogs.expectMsgBox("Datum Felaktigt ifyllt", Dialogs::Ok);
    QVERIFY(dropFile(w, other));
    QCOMPARE(w.document().path(), path);
    QCOMPARE(everything(f, path), before);
    f.expectNoOpenDialogs();
}

void TestRecentFiles::aFileDroppedOnAControlOpensToo() {
    WindowFixture f(Today);
    QString path;
    FrmVesk& w = open(f, threeHoldings(), &path);
    const QString other = f.makeFundFile("Andra.mdb", {threeHoldings().first().sql()});
    const QString third = f.makeFundFile("Tredje.mdb", {threeHoldings().first().sql()});
    // A file manager's drag carries the file's address and its path as text: a box that takes
    // text must not take the path instead of the file being opened.
    QMimeData onBox;
    onBox.setUrls({QUrl::fromLocalFile(other)});
    onBox.setText(other);
    QVERIFY(dropOn(ui(w).txtValue, onBox));
    QCOMPARE(w.document().path(), other);
    QCOMPARE(ui(w).txtValue->text(), QString());
    QMimeData onDiagram;
    onDiagram.setUrls({QUrl::fromLocalFile(third)});
    QVERIFY(dropOn(ui(w).panDiagram, onDiagram));
    QCOMPARE(w.document().path(), third);
    // Text dropped on a box is the box's, as before.
    QMimeData text;
    text.setText("12,5");
    dropOn(ui(w).txtValue, text);
    QCOMPARE(w.document().path(), third);
    f.expectNoOpenDialogs();
}

void TestRecentFiles::onlyOneLocalFileIsTaken_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("two files") << "two";
    QTest::newRow("web address") << "web";
    QTest::newRow("folder") << "folder";
}

void TestRecentFiles::onlyOneLocalFileIsTaken() {
    QFETCH(QString, kind);
    WindowFixture f(Today);
    QString path;
    FrmVesk& w = open(f, threeHoldings(), &path);
    const QString other = f.makeFundFile("Andra.mdb");
    QMimeData data;
    if (kind == "text") data.setText(other);
    if (kind == "two") data.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(path)});
    if (kind == "web") data.setUrls({QUrl("https://example.org/Andra.mdb")});
    if (kind == "folder") data.setUrls({QUrl::fromLocalFile(f.appFolder())});
    QVERIFY(!drop(w, data));
    QCOMPARE(w.document().path(), path);
    f.expectNoOpenDialogs();
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
