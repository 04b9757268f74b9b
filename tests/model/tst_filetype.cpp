// Every fund file the program writes carries its SQLite application id, by which the desktop
// tells a fund file from any other SQLite file; a fund file without it still opens.
#include "fundfixture.h"
#include "model/funddb.h"
#include "model/fundfileops.h"
#include "model/jetfile.h"

#include <QDate>
#include <QFile>
#include <QTest>

namespace {

// The 100-byte SQLite header: "SQLite format 3\0", and "VESK" at offset 68 (big-endian).
bool carriesTheId(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(100);
    return header.size() == 100 && header.startsWith(QByteArray("SQLite format 3\0", 16)) &&
           header.mid(68, 4) == "VESK";
}

} // namespace

class TestFileType : public QObject {
    Q_OBJECT
private slots:
    void writtenFilesCarryTheId();
    void fileWithoutTheIdStillOpens();
};

void TestFileType::writtenFilesCarryTheId() {
    FundFixture fx;
    const QString templ = fx.makeTemplate("Db0.dat");
    QVERIFY(carriesTheId(templ));

    const QString example = fx.path("Tarka_exempel.mdb");
    QVERIFY(FundFile::createExample(example, QDate(2026, 12, 18)));
    QVERIFY(carriesTheId(example));

    const QString saved = fx.path("Sparad.mdb");
    QVERIFY(FundFileOps::saveAs(fx.sql(example), saved));
    QVERIFY(carriesTheId(saved));

    const QString converted = fx.path("Access.mdb");
    QVERIFY(QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), converted));
    QVERIFY(!carriesTheId(converted));
    QString kept, error;
    JetConversion conversion(converted);
    QVERIFY2(conversion.isReady(), qPrintable(conversion.detail()));
    QVERIFY2(conversion.commit(&kept, &error), qPrintable(error));
    QVERIFY(carriesTheId(converted));
}

void TestFileType::fileWithoutTheIdStillOpens() {
    FundFixture fx;
    const QString plain = fx.makeTemplate("Äldre.mdb", {"PRAGMA application_id = 0"});
    fx.sql(plain).close();
    QVERIFY(!carriesTheId(plain));
    QString why;
    QVERIFY2(FundDb::isFundFile(plain, &why), qPrintable(why));
}

QTEST_MAIN(TestFileType)
#include "tst_filetype.moc"
