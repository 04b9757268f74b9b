// A fund file another program holds is waited for as long as the program waits, then named
// with its reason; the program goes on with the example. A program of its own, as it waits.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "model/funddb.h"
#include "platform/dialogs.h"
#include "windowfixture.h"

#include <QElapsedTimer>
#include <QSqlQuery>

using namespace PriceFixture;

class TestLockedFile : public QObject {
    Q_OBJECT
private slots:
    void fileLockedByAnotherProgramIsNamed();
};

void TestLockedFile::fileLockedByAnotherProgramIsNamed() {
    WindowFixture f(Today);
    const QString path = f.makeFundFile("Last.mdb", holdings());
    QSqlDatabase::database("check-Last.mdb").close();
    {
        // Another program holds the file for longer than the program waits.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        f.setStartSettings(path, "1");
        f.dialogs.expectMsgBox("Fondfilen kunde inte öppnas", Dialogs::Ok);
        QElapsedTimer waited;
        waited.start();
        FrmVesk& w = f.start();
        QVERIFY(waited.elapsed() >= FundDb::LockWaitMs);
        QVERIFY(f.dialogs.shown.last().text.contains(path));
        QVERIFY(f.dialogs.shown.last().text.contains("annat program"));
        QCOMPARE(w.document().db().path(), f.appFolder() + "Tarka_exempel.mdb");
        q.exec("ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
}

QTEST_MAIN(TestLockedFile)
#include "tst_lockedfile.moc"
