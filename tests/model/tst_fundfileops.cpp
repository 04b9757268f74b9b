// Recognising the same file, and the daily copies of fund files.
#include "fundfixture.h"
#include "model/dailybackup.h"
#include "model/fundfileops.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <unistd.h>

class TestFundFileOps : public QObject {
    Q_OBJECT
private slots:
    void sameFile_data();
    void sameFile();
    void writesGoThroughLinks();
    void keepsTheLast14CopiesOfEachFile();
    void copiesInTheBackupFolderGetNoCopies();
};

void TestFundFileOps::sameFile_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("itself") << "Mina.mdb" << true;
    QTest::newRow("dots") << "under/../Mina.mdb" << true;
    QTest::newRow("symbolic link") << "Länk.mdb" << true;
    QTest::newRow("hard link") << "Hård.mdb" << true;
    QTest::newRow("byte copy") << "Kopia.mdb" << false;
    QTest::newRow("missing") << "Borta.mdb" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFundFileOps::sameFile() {
    QFETCH(QString, other);
    QFETCH(bool, same);
    FundFixture fx;
    const QString mina = fx.makeTemplate("Mina.mdb");
    QDir().mkpath(fx.path("under"));
    QFile::link(mina, fx.path("Länk.mdb"));
    QCOMPARE(::link(QFile::encodeName(mina).constData(), QFile::encodeName(fx.path("Hård.mdb")).constData()),
             0);
    QFile::copy(mina, fx.path("Kopia.mdb"));
    QCOMPARE(FundFileOps::sameFile(mina, other.isEmpty() ? QString() : fx.path(other)), same);
}

void TestFundFileOps::writesGoThroughLinks() {
    FundFixture fx;
    const QString mall = fx.makeTemplate("Mall.mdb");
    QFile text(fx.path("Mina.mdb"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("gammalt");
    text.close();
    QVERIFY(QFile::link(fx.path("Mina.mdb"), fx.path("Länk.mdb")));
    QVERIFY(FundFileOps::copyFile(mall, fx.path("Länk.mdb")));
    QVERIFY(QFileInfo(fx.path("Länk.mdb")).isSymLink());
    QCOMPARE(FundFixture::bytes(fx.path("Mina.mdb")), FundFixture::bytes(mall));
}

void TestFundFileOps::keepsTheLast14CopiesOfEachFile() {
    FundFixture fx;
    const QString app = fx.path("app") + "/";
    QDir().mkpath(fx.path("a"));
    QDir().mkpath(fx.path("b"));
    const QString a = fx.makeTemplate("a/Mina.mdb", {"INSERT INTO FONDDATA (KontoId, Fond) VALUES (1, 'A')"});
    const QString b = fx.makeTemplate("b/Mina.mdb", {"INSERT INTO FONDDATA (KontoId, Fond) VALUES (1, 'B')"});
    for (int day = 1; day <= 16; ++day) {
        QVERIFY(DailyBackup::make(a, app, QDate(2006, 3, day)));
        QVERIFY(DailyBackup::make(a, app, QDate(2006, 3, day))); // once a day
    }
    QVERIFY(DailyBackup::make(b, app, QDate(2006, 3, 16)));

    const QStringList copies = DailyBackup::copiesOf(a, app);
    QCOMPARE(copies.size(), DailyBackup::Kept);
    QVERIFY(copies.first().endsWith("/Mina 2006-03-03.mdb"));
    QVERIFY(copies.last().endsWith("/Mina 2006-03-16.mdb"));
    // The same name in another folder keeps copies of its own.
    const QStringList ofB = DailyBackup::copiesOf(b, app);
    QCOMPARE(ofB.size(), 1);
    QVERIFY(QFileInfo(ofB[0]).absolutePath() != QFileInfo(copies[0]).absolutePath());
    QCOMPARE(fx.value(ofB[0], "SELECT Fond FROM FONDDATA").toString(), QString("B"));
    QCOMPARE(fx.value(copies.last(), "SELECT Fond FROM FONDDATA").toString(), QString("A"));
    QVERIFY(QDir(QFileInfo(ofB[0]).absolutePath()).entryList(QDir::Hidden | QDir::Files).size() == 1);
}

void TestFundFileOps::copiesInTheBackupFolderGetNoCopies() {
    FundFixture fx;
    const QString app = fx.path("app") + "/";
    const QString mina = fx.makeTemplate("Mina.mdb");
    QVERIFY(DailyBackup::make(mina, app, QDate(2006, 3, 1)));
    const QString copy = DailyBackup::copiesOf(mina, app).value(0);
    QVERIFY(DailyBackup::make(copy, app, QDate(2006, 3, 2)));
    QCOMPARE(QDir(DailyBackup::folder(app)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

QTEST_GUILESS_MAIN(TestFundFileOps)
#include "tst_fundfileops.moc"
