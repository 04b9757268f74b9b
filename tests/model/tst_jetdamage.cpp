// Damaged old Access fund files, made here from fund-small.mdb, and helpers that crash, hang or
// talk too much: the file is read in the guarded child, refused with the Swedish reason, the
// test process never crashes or hangs, the original stays byte for byte, nothing is left.
#include "fundfixture.h"
#include "model/jetchild.h"
#include "model/jetfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

const int Page = 4096; // fund-small.mdb is a Jet 4 file
const QString Damaged = QStringLiteral("Filen är skadad.");

QByteArray smallFile() {
    QFile in(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

quint32 le(const QByteArray& bytes, int at, int size) {
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

void put16(QByteArray* bytes, int at, quint16 v) {
    (*bytes)[at] = char(v & 0xff);
    (*bytes)[at + 1] = char(v >> 8);
}

// The table definition page (type 2) of the table with that many columns and rows.
int definitionPage(const QByteArray& file, int columns, int rows) {
    for (int p = 0; p < file.size() / Page; ++p)
        if (file.at(p * Page) == 2 && int(le(file, p * Page + 45, 2)) == columns &&
            int(le(file, p * Page + 16, 4)) == rows)
            return p;
    return -1;
}

// The first data page (type 1) of the table defined on page definition.
int dataPage(const QByteArray& file, int definition) {
    for (int p = 0; p < file.size() / Page; ++p)
        if (file.at(p * Page) == 1 && int(le(file, p * Page + 4, 4)) == definition) return p;
    return -1;
}

// Where the 25-byte entry of a column starts in its table definition.
int columnEntry(const QByteArray& file, int definition, int column) {
    const int base = definition * Page;
    return base + 63 + 12 * int(le(file, base + 51, 4)) + 25 * column;
}

// Where the name of a column starts (its 2-byte length, then UCS-2) in its table definition.
int columnName(const QByteArray& file, int definition, const QString& name) {
    const int base = definition * Page;
    const int columns = int(le(file, base + 45, 2));
    int at = columnEntry(file, definition, columns);
    for (int i = 0; i < columns; ++i) {
        const int length = int(le(file, at, 2));
        if (QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + at + 2), length / 2) ==
            name)
            return at;
        at += 2 + length;
    }
    return -1;
}

// Where a column's entry stands among the entries of its table definition, found by its name.
int columnIndex(const QByteArray& file, int definition, const QString& name) {
    const int base = definition * Page;
    const int columns = int(le(file, base + 45, 2));
    int at = columnEntry(file, definition, columns);
    for (int i = 0; i < columns; ++i) {
        const int length = int(le(file, at, 2));
        if (QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + at + 2), length / 2) ==
            name)
            return i;
        at += 2 + length;
    }
    return -1;
}

// The column number of a column, found by its name.
int columnNumber(const QByteArray& file, int definition, const QString& name) {
    const int i = columnIndex(file, definition, name);
    return i < 0 ? -1 : int(le(file, columnEntry(file, definition, i) + 5, 2));
}

struct Tables {
    int fondDef, fondData, plottDef, plottData;
};

Tables tables(const QByteArray& file) {
    Tables t;
    t.fondDef = definitionPage(file, 18, 3);
    t.plottDef = definitionPage(file, 4, 40);
    t.fondData = dataPage(file, t.fondDef);
    t.plottData = dataPage(file, t.plottDef);
    return t;
}

// A shell script standing in for the helper.
QString fakeHelper(FundFixture& fx, const QByteArray& body) {
    const QString path = fx.path(QStringLiteral("helper.sh"));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) out.write("#!/bin/sh\n" + body + "\n");
    out.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList folder(FundFixture& fx) {
    return QDir(fx.path(QString())).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestJetDamage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void damagedFundFileIsRefused_data();
    void damagedFundFileIsRefused();
    void bitFlipsNeverHarm_data();
    void bitFlipsNeverHarm();
    void childThatHangsOrCrashesIsDamage_data();
    void childThatHangsOrCrashesIsDamage();
    void childRunsUnderLimits();
    void timeLimitFitsTheFile();
    void childStandardErrorIsCapped();
    void childStatusIsChecked_data();
    void childStatusIsChecked();
    void missingHelperIsAFailureNotDamage();
};

void TestJetDamage::init() {
    JetChild::setTimeLimitMs(1000); // a damaged file that loops costs the test little
}

void TestJetDamage::cleanup() {
    JetChild::setHelperPath(QString());
    JetChild::setTimeLimitMs(0);
    JetChild::setMemoryLimit(0);
}

void TestJetDamage::damagedFundFileIsRefused_data() {
    QTest::addColumn<QByteArray>("content");
    const QByteArray small = smallFile();
    const Tables t = tables(small);
    QVERIFY(t.fondDef > 0 && t.fondData > 0 && t.plottDef > 0 && t.plottData > 0);
    auto changed = [&small](const std::function<void(QByteArray*)>& change) {
        QByteArray b = small;
        change(&b);
        return b;
    };
    // A data page that counts one row more than its table does invents a row.
    QTest::newRow("a holding more on the page") << changed([&](QByteArray* b) {
        put16(b, t.fondData * Page + 12, quint16(le(small, t.fondData * Page + 12, 2) + 1));
    });
    QTest::newRow("a price point more on the page") << changed([&](QByteArray* b) {
        put16(b, t.plottData * Page + 12, quint16(le(small, t.plottData * Page + 12, 2) + 1));
    });
    // Column definitions whose damage would empty a column in every row.
    QTest::newRow("fund name's place beyond the row")
        << changed([&](QByteArray* b) { (*b)[columnEntry(small, t.fondDef, 1) + 8] = 1; });
    QTest::newRow("account number taken for a fixed column")
        << changed([&](QByteArray* b) { (*b)[columnEntry(small, t.fondDef, 8) + 15] ^= 1; });
    QTest::newRow("column number beyond the table")
        << changed([&](QByteArray* b) { (*b)[columnEntry(small, t.fondDef, 17) + 5] += 1; });
    QTest::newRow("booking date read off its place")
        << changed([&](QByteArray* b) { (*b)[columnEntry(small, t.fondDef, 3) + 21] -= 1; });
    // Every fund name's bytes still there, but none of them reads as text.
    QTest::newRow("no fund name readable") << changed([&](QByteArray* b) {
        for (const char* name : {"Aktiefond", "R\xe4ntefond", "Globalfond"}) {
            const int at = b->indexOf(name, t.fondData * Page);
            if (at > 2) b->replace(at - 2, 2, QByteArray(2, '\0')); // the mark of compressed text
        }
    });
    // The catalogue names both fund tables, but a column's name is lost: damage, not a foreign file.
    const int fondNr = columnName(small, t.fondDef, "FondNr");
    QVERIFY(fondNr > 0);
    QTest::newRow("a column's name lost") << changed([&](QByteArray* b) { (*b)[fondNr + 2] = 'X'; });
    // The last byte of the first row of the price points is its null mask: a price point whose
    // holding's id reads as missing belongs to no holding.
    const int kontoId = columnNumber(small, t.plottDef, "KontoId");
    QVERIFY(kontoId >= 0 && kontoId < 8);
    QVERIFY(small.at(t.plottData * Page + Page - 1) & (1 << kontoId));
    QTest::newRow("a price point without its holding's id") << changed([&](QByteArray* b) {
        (*b)[t.plottData * Page + Page - 1] = char(small.at(t.plottData * Page + Page - 1) & ~(1 << kontoId));
    });
    // The first price point's holding id with a bit flipped (3 becomes 32771): a point of no holding.
    const int idEntry = columnIndex(small, t.plottDef, "KontoId");
    QVERIFY(idEntry >= 0);
    const int firstRow = t.plottData * Page + int(le(small, t.plottData * Page + 14, 2) & 0x1fff);
    const int idAt = firstRow + 2 + int(le(small, columnEntry(small, t.plottDef, idEntry) + 21, 2));
    QVERIFY(le(small, idAt, 4) > 0 && le(small, idAt, 4) < 100);
    QTest::newRow("a price point whose id names no holding")
        << changed([&](QByteArray* b) { (*b)[idAt + 1] = char(small.at(idAt + 1) ^ 0x80); });
    // Values that no fund file can hold: one id twice, an id of another type.
    QTest::newRow("ids read off their place")
        << changed([&](QByteArray* b) { (*b)[columnEntry(small, t.fondDef, 0) + 21] += 1; });
    QTest::newRow("id of another type")
        << changed([&](QByteArray* b) { (*b)[columnEntry(small, t.fondDef, 0)] += 1; });
    QTest::newRow("holdings' definition gone")
        << changed([&](QByteArray* b) { b->replace(t.fondDef * Page, Page, QByteArray(Page, '\0')); });
    QTest::newRow("holdings' page gone")
        << changed([&](QByteArray* b) { b->replace(t.fondData * Page, Page, QByteArray(Page, '\0')); });
    QTest::newRow("price points' page gone")
        << changed([&](QByteArray* b) { b->replace(t.plottData * Page, Page, QByteArray(Page, '\0')); });
    for (int pages : {8, 16, t.fondDef, t.plottDef, t.fondData + 1, t.plottData})
        QTest::newRow(qPrintable(QStringLiteral("cut after %1 pages").arg(pages)))
            << small.left(pages * Page);
    QTest::newRow("cut inside a page") << small.left(100000);
    // A usage map pointer one row off crashes mdbtools (SIGSEGV in mdb_map_find_next).
    QTest::newRow("reader crashes on the usage map")
        << changed([&](QByteArray* b) { (*b)[t.fondDef * Page + 55] -= 1; });
    // A property block of length 0 on the long-value pages sends mdbtools round for ever.
    const int lval = small.indexOf("LVAL");
    const int block = small.indexOf(QByteArray("MR2\0", 4), lval);
    QVERIFY(lval > 0 && block > lval);
    QTest::newRow("endless loop in the properties")
        << changed([&](QByteArray* b) { b->replace(block + 4, 4, QByteArray(4, '\0')); });
}

void TestJetDamage::damagedFundFileIsRefused() {
    QFETCH(QByteArray, content);
    FundFixture fx;
    const QString file = fx.path(QStringLiteral("Gammal.mdb"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();

    QElapsedTimer clock;
    clock.start();
    {
        JetConversion conversion(file);
        QCOMPARE(conversion.outcome(), JetChild::Outcome::Damaged);
        QCOMPARE(conversion.refusal(), Damaged);
        QVERIFY(!conversion.commit());
    }
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(FundFixture::bytes(file), content);
    QCOMPARE(folder(fx), QStringList{"Gammal.mdb"});
}

void TestJetDamage::bitFlipsNeverHarm_data() {
    QTest::addColumn<QByteArray>("content");
    const QByteArray small = smallFile();
    QRandomGenerator random(20061231);
    // The catalogue's pages and those of the fund tables, where damage reaches the reader.
    const int from = 14 * Page;
    for (int i = 0; i < 30; ++i) {
        QByteArray b = small;
        const int flips = 1 + int(random.bounded(4));
        for (int f = 0; f < flips; ++f) {
            const int at = from + int(random.bounded(quint32(b.size() - from)));
            b[at] = char(b.at(at) ^ (1 << random.bounded(8)));
        }
        QTest::newRow(qPrintable(QStringLiteral("flips %1").arg(i))) << b;
    }
}

void TestJetDamage::bitFlipsNeverHarm() {
    QFETCH(QByteArray, content);
    FundFixture fx;
    const QString file = fx.path(QStringLiteral("Gammal.mdb"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    {
        JetConversion conversion(file);
        // Whatever it came to, the reason is one the user can read, and a ready file is a fund file.
        if (conversion.isReady())
            QVERIFY(conversion.refusal().isEmpty());
        else
            QVERIFY2(conversion.refusal() == Damaged || conversion.refusal() == "Filen är ingen Fondfil.",
                     qPrintable(conversion.detail()));
    }
    QCOMPARE(FundFixture::bytes(file), content);
    QCOMPARE(folder(fx), QStringList{"Gammal.mdb"});
}

void TestJetDamage::childThatHangsOrCrashesIsDamage_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("hangs") << QByteArray("exec sleep 60");
    QTest::newRow("hangs after writing half a file") << QByteArray("echo half > \"$2\"\nexec sleep 60");
    QTest::newRow("segmentation fault") << QByteArray("kill -SEGV $$");
    QTest::newRow("killed for memory") << QByteArray("kill -KILL $$");
    QTest::newRow("aborts") << QByteArray("kill -ABRT $$");
}

void TestJetDamage::childThatHangsOrCrashesIsDamage() {
    QFETCH(QByteArray, script);
    FundFixture fx;
    JetChild::setHelperPath(fakeHelper(fx, script));
    JetChild::setTimeLimitMs(300);
    const QString file = fx.path(QStringLiteral("Gammal.mdb"));
    QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), file);
    const QByteArray before = FundFixture::bytes(file);

    QElapsedTimer clock;
    clock.start();
    {
        JetConversion conversion(file);
        QCOMPARE(conversion.outcome(), JetChild::Outcome::Damaged);
        QCOMPARE(conversion.refusal(), Damaged);
    }
    QVERIFY(clock.elapsed() < 5000); // the hanging child was killed at its limit
    QCOMPARE(FundFixture::bytes(file), before);
    QCOMPARE(folder(fx), QStringList({"Gammal.mdb", "helper.sh"}));
}

void TestJetDamage::childRunsUnderLimits() {
    FundFixture fx;
    JetChild::setHelperPath(fakeHelper(fx, "{ ulimit -v; ulimit -c; ulimit -t; } > \"$2.limits\"\n"
                                           "echo failed limits written\nexit 1"));
    JetChild::setTimeLimitMs(0); // the limit fitted to the file
    const QString target = fx.path(QStringLiteral("ny.mdb"));
    const QString file = fx.path(QStringLiteral("Gammal.mdb"));
    QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), file);
    const JetChild::Result r = JetChild::run(file, target);
    QCOMPARE(r.outcome, JetChild::Outcome::Failed);
    QCOMPARE(r.detail, QString("limits written"));
    // 1 GiB of address space in KiB, no core file, processor time a little beyond the time limit.
    const int seconds = JetChild::timeLimitMs(QFileInfo(file).size()) / 1000 + 5;
    QCOMPARE(FundFixture::bytes(target + ".limits"), "1048576\n0\n" + QByteArray::number(seconds) + "\n");
}

void TestJetDamage::timeLimitFitsTheFile() {
    FundFixture fx;
    // A reader that hangs on the small file, under the limit fitted to that file.
    JetChild::setHelperPath(fakeHelper(fx, "exec sleep 60"));
    JetChild::setTimeLimitMs(0);
    const QString file = fx.path(QStringLiteral("Gammal.mdb"));
    QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), file);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(JetChild::run(file, fx.path("ny.mdb")).outcome, JetChild::Outcome::Damaged);
    // Given up within a few seconds, not the half minute a file of twenty years may take.
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(JetChild::timeLimitMs(30 * 1024 * 1024) > JetChild::timeLimitMs(QFileInfo(file).size()));
    QVERIFY(JetChild::timeLimitMs(qint64(1) << 40) <= 30000);
}

void TestJetDamage::childStandardErrorIsCapped() {
    FundFixture fx;
    // mdbtools in an endless loop writes warnings by the megabyte; this one notes where its writes stop.
    JetChild::setHelperPath(fakeHelper(fx, "trap '' PIPE\n"
                                           "i=0\n"
                                           "while [ $i -lt 4000 ]; do\n"
                                           "  echo 'warning: page 12 from map does not match' >&2 || "
                                           "{ echo refused > \"$2.written\"; exec sleep 60; }\n"
                                           "  i=$((i+1))\n"
                                           "done\n"
                                           "echo all > \"$2.written\"\n"
                                           "exec sleep 60"));
    JetChild::setTimeLimitMs(1500);
    const QString target = fx.path("ny.mdb");
    const JetChild::Result r = JetChild::run(fx.path(QStringLiteral("Gammal.mdb")), target);
    QCOMPARE(r.outcome, JetChild::Outcome::Damaged);
    QCOMPARE(r.errors.size(), JetChild::KeptErrorBytes);
    QVERIFY(r.errors.startsWith("warning: page 12"));
    // Once the part kept is full nothing more is read: the child's next writes fail.
    QCOMPARE(FundFixture::bytes(target + ".written"), QByteArray("refused\n"));
}

void TestJetDamage::childStatusIsChecked_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("outcome");
    const int damaged = int(JetChild::Outcome::Damaged);
    QTest::newRow("says converted, wrote nothing") << QByteArray("echo converted") << damaged;
    QTest::newRow("says converted, wrote no fund file")
        << QByteArray("echo 'no fund file' > \"$2\"\necho converted") << damaged;
    QTest::newRow("says converted, fails") << QByteArray("echo converted\nexit 1") << damaged;
    QTest::newRow("says nothing") << QByteArray("exit 0") << damaged;
    QTest::newRow("says something else") << QByteArray("echo 'Unrecognized format.'\nexit 1") << damaged;
    QTest::newRow("no fund file") << QByteArray("echo nofund no FONDDATA\nexit 1")
                                  << int(JetChild::Outcome::NoFundFile);
    QTest::newRow("cannot write") << QByteArray("echo failed disk full\nexit 1")
                                  << int(JetChild::Outcome::Failed);
}

void TestJetDamage::childStatusIsChecked() {
    QFETCH(QByteArray, script);
    QFETCH(int, outcome);
    FundFixture fx;
    JetChild::setHelperPath(fakeHelper(fx, script));
    const QString target = fx.path(QStringLiteral("ny.mdb"));
    QCOMPARE(int(JetChild::run(fx.path(QStringLiteral("Gammal.mdb")), target).outcome), outcome);
    QVERIFY(!QFileInfo::exists(target));
}

void TestJetDamage::missingHelperIsAFailureNotDamage() {
    FundFixture fx;
    JetChild::setHelperPath(fx.path(QStringLiteral("kurvix-jet-saknas")));
    const QString file = fx.path(QStringLiteral("Gammal.mdb"));
    QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), file);
    JetConversion conversion(file);
    QCOMPARE(conversion.outcome(), JetChild::Outcome::Failed);
    QVERIFY(
        conversion.refusal().isEmpty()); // the program says it could not convert, not that the file is bad
    QVERIFY(conversion.detail().contains("kurvix-jet-saknas"));
}

QTEST_GUILESS_MAIN(TestJetDamage)
#include "tst_jetdamage.moc"
