// The menus by keyboard: every menu and item has its letter, Alt+letter and F10 open the menus, F1
// opens the help, and the window's own arrow and F-keys leave the keys to the menu bar while it has them.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

class TestMenuKeys : public QObject {
    Q_OBJECT
private slots:
    void everyMenuAndItemHasItsOwnLetter();
    void altLetterOpensTheMenuAndTheLetterChoosesTheItem_data();
    void altLetterOpensTheMenuAndTheLetterChoosesTheItem();
    void f10OpensTheFirstMenu();
    void tappedAltThenLeftMovesAlongTheMenuBar();
    void f1OpensTheHelp();
    void aChangedCaptionKeepsItsLetter();
};

namespace {

// The letter a caption marks with '&', in lower case; empty when it has none.
QString letterOf(const QString& caption) {
    const int at = caption.indexOf(QLatin1Char('&'));
    return at < 0 || at + 1 >= caption.size() ? QString() : caption.mid(at + 1, 1).toLower();
}

QMenu* openMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

void TestMenuKeys::everyMenuAndItemHasItsOwnLetter() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QStringList faults;
    QStringList titles;
    for (QAction* menuAction : w.menuBar()->actions()) {
        const QString title = letterOf(menuAction->text());
        if (title.isEmpty() || titles.contains(title)) faults << menuAction->text();
        titles << title;
        QStringList letters;
        for (const QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QString letter = letterOf(item->text());
            if (letter.isEmpty() || letters.contains(letter)) faults << item->text();
            letters << letter;
        }
    }
    QCOMPARE(titles, QStringList({"a", "i", "h"}));
    // Alt+V and Alt+D stay the panel button's.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
}

void TestMenuKeys::altLetterOpensTheMenuAndTheLetterChoosesTheItem_data() {
    QTest::addColumn<int>("menuKey");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("itemKey");
    QTest::addColumn<QString>("item");
    QTest::newRow("Arkiv, Öppna") << int(Qt::Key_A) << "mnuArkiv" << int(Qt::Key_Odiaeresis) << "mnuOpen";
    QTest::newRow("Visa, total") << int(Qt::Key_I) << "mnuShow" << int(Qt::Key_T) << "mnuTotal";
    QTest::newRow("Hjälp, Om") << int(Qt::Key_H) << "mnuHjelp" << int(Qt::Key_O) << "mnuAbout";
}

void TestMenuKeys::altLetterOpensTheMenuAndTheLetterChoosesTheItem() {
    QFETCH(int, menuKey);
    QFETCH(QString, menu);
    QFETCH(int, itemKey);
    QFETCH(QString, item);
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    if (item == "mnuOpen") f.dialogs.setNextFileName(QString()); // the open dialog comes and is cancelled
    auto* action = w.findChild<QAction*>(item);
    QSignalSpy chosen(action, &QAction::triggered);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(menuKey), Qt::AltModifier);
    QTRY_VERIFY(openMenu());
    QCOMPARE(openMenu()->objectName(), menu);
    QTest::keyClick(openMenu(), Qt::Key(itemKey));
    QTRY_COMPARE(chosen.count(), 1);
    QTRY_VERIFY(!openMenu());
    QWidget* about = w.findChild<QWidget*>("frmOm");
    if (about) about->close();
    f.expectNoOpenDialogs();
}

void TestMenuKeys::f10OpensTheFirstMenu() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const int left = w.state().LeftEdgeX;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(openMenu());
    QCOMPARE(openMenu()->objectName(), QString("mnuArkiv"));
    // Right moves to the next menu; the diagram stays where it was.
    QTest::keyClick(openMenu(), Qt::Key_Right);
    QTRY_COMPARE(openMenu()->objectName(), QString("mnuShow"));
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!openMenu());
    QCOMPARE(w.state().LeftEdgeX, left);
}

void TestMenuKeys::tappedAltThenLeftMovesAlongTheMenuBar() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const int left = w.state().LeftEdgeX;
    QMenuBar* bar = w.menuBar();
    ui(w).picDiagram->setFocus();
    const QImage unmarked = bar->grab().toImage();
    QTest::keyClick(ui(w).picDiagram, Qt::Key_Alt);
    QTRY_VERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), ui(w).mnuArkiv->menuAction());
    // The marked menu shows as marked.
    QVERIFY(bar->grab().toImage() != unmarked);
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->activeAction(), ui(w).mnuHjelp->menuAction());
    QCOMPARE(w.state().LeftEdgeX, left);
    // Esc leaves the menu bar; then the arrow moves the diagram a quarter back as before.
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(ui(w).picDiagram->hasFocus());
    QTest::keyClick(ui(w).picDiagram, Qt::Key_Left);
    QVERIFY(w.state().LeftEdgeX < left);
}

void TestMenuKeys::f1OpensTheHelp() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto* help = w.findChild<QWidget*>("frmHelp");
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(ui(w).mnuHelp->shortcut().toString(), QString("Ctrl+H"));
}

void TestMenuKeys::aChangedCaptionKeepsItsLetter() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    // Ctrl+W: the week view; both view items turn back to the day view, each with its own letter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(ui(w).mnuVeckor->text(), QString("Visa &Dag för Dag"));
    QCOMPARE(ui(w).mnuMonth->text(), QString("Visa Dag fö&r Dag"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(ui(w).mnuVeckor->text(), QString("Visa &Vecka för Vecka"));
    QCOMPARE(ui(w).mnuMonth->text(), QString("Visa &Månad för Månad"));
}

QTEST_MAIN(TestMenuKeys)
#include "tst_menukeys.moc"
