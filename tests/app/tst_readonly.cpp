// A fund file that can only be read: said so once when it opens, and a change that cannot be
// stored says why instead of an error number. Root may write any file, so this runs as a user.
#include "../holdings/holdingsfixture.h"
#include "app/frmvesk.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QFile>
#include <QTest>
#include <unistd.h>

using namespace HoldingsFixture;

class TestReadOnly : public QObject {
    Q_OBJECT
private slots:
    void readOnlyFileIsSaidAndRefusesEdits();
};

void TestReadOnly::readOnlyFileIsSaidAndRefusesEdits() {
    if (::geteuid() == 0) QSKIP("root may write a read-only file");
    WindowFixture f(Today);
    const QString path = f.makeFundFile("Läs.mdb", statementsOf(threeHoldings()));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    f.setStartSettings(path, "1");
    f.dialogs.expectMsgBox("Fondfilen kan bara läsas, inte ändras", Dialogs::Ok);
    FrmVesk& w = f.start();
    QVERIFY(w.document().isReadOnly());
    const QString before = everything(f, path);

    // A change typed in the register is refused with the reason.
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    goTo(w, 0, 6);
    type(w, "77");
    f.dialogs.expectMsgBox("fondfilen kan bara läsas", Dialogs::Ok);
    press(w, Qt::Key_Down);
    QCOMPARE(everything(f, path), before);
    f.expectNoOpenDialogs();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QTEST_MAIN(TestReadOnly)
#include "tst_readonly.moc"
