/*
 * Checks WriteLog and FormatLongDate in a temporary folder with a mock clock, comparing the log
 * byte for byte. QtTest calls init() before and cleanup() after each data row, so a row starts
 * with an empty folder and the clock on 24 February 2006. The rows cover new and existing logs,
 * places where nothing can be written and a disk that is nearly full. After those last two kinds
 * of failure an ordinary entry must still go in.
 */
#include "filesizelimit.h"
#include "platform/clock.h"
#include "tools/formatlongdate.h"
#include "tools/writelog.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestLog : public QObject {
    Q_OBJECT

private slots:
    // With an English default locale, the Swedish day names expected of FormatLongDate cannot come
    // from that default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup() { Clock::setInstance(nullptr); }

    void entries_data();
    void entries();
    void unwritableIsIgnored_data();
    void unwritableIsIgnored();
    void aFullDiskKeepsTheLog_data();
    void aFullDiskKeepsTheLog();
    void formatLongDate_data();
    void formatLongDate();

private:
    QByteArray logBytes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    MockClock m_clock{QDateTime(QDate(2006, 2, 24), QTime(10, 0))};
};

void TestLog::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path() + u'/';
    m_clock.set(QDateTime(QDate(2006, 2, 24), QTime(10, 0)));
    Clock::setInstance(&m_clock);
}

// Reads without text mode, so line ends are compared as the stored \r\n. A log that cannot be
// opened gives the same marker that entries_data() uses for no file.
QByteArray TestLog::logBytes() const {
    QFile f(m_folder + QStringLiteral("FonderLogg.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestLog::entries_data() {
    QTest::addColumn<QByteArray>("before"); // the file's content before, "<missing>" for none
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("after");
    // An entry is the date, with a two-digit year first, and then the text, both ended with \r\n.
    QTest::newRow("two entries, file created") << QByteArray("<missing>") << QStringList{"A", "B"}
                                               << QByteArray("06-02-24\r\nA\r\n06-02-24\r\nB\r\n");
    QTest::newRow("appended after what the user wrote")
        << QByteArray("egen rad\r\n") << QStringList{"A"} << QByteArray("egen rad\r\n06-02-24\r\nA\r\n");
    QTest::newRow("two-line text gives three lines")
        << QByteArray("<missing>") << QStringList{"Raderad post\r\nKontoId 7"}
        << QByteArray("06-02-24\r\nRaderad post\r\nKontoId 7\r\n");
    // The three letters take two bytes each, Å being c3 85, so the row fails if the log is written
    // in a one-byte encoding.
    QTest::newRow("Swedish letters in UTF-8")
        << QByteArray("<missing>") << QStringList{QStringLiteral("Fel i Plottingrutinen  91 ÅÄÖ")}
        << QByteArray("06-02-24\r\nFel i Plottingrutinen  91 \xc3\x85\xc3\x84\xc3\x96\r\n");
    QTest::newRow("empty text") << QByteArray("<missing>") << QStringList{""}
                                << QByteArray("06-02-24\r\n\r\n");
}

void TestLog::entries() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, after);
    if (before != "<missing>") {
        // The file closes at the end of this block, so its content is written out before WriteLog
        // opens it.
        QFile f(m_folder + QStringLiteral("FonderLogg.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    for (const QString& text : texts)
        WriteLog(m_folder, text);
    QCOMPARE(logBytes(), after);
}

void TestLog::unwritableIsIgnored_data() {
    QTest::addColumn<QString>("sub");
    QTest::newRow("folder missing") << QStringLiteral("saknas/ingen/");
    QTest::newRow("log is a folder") << QStringLiteral("spärrad/");
}

void TestLog::unwritableIsIgnored() {
    QFETCH(QString, sub);
    // A folder with the log's own name cannot be opened as a file for writing.
    QVERIFY(QDir(m_folder).mkpath(QStringLiteral("spärrad/FonderLogg.txt")));
    WriteLog(m_folder + sub, QStringLiteral("A")); // must simply return
    QVERIFY(!QFileInfo(m_folder + sub + QStringLiteral("FonderLogg.txt")).isFile());
    // The next entry to a good folder still works.
    WriteLog(m_folder, QStringLiteral("B"));
    QCOMPARE(logBytes(), QByteArray("06-02-24\r\nB\r\n"));
}

void TestLog::aFullDiskKeepsTheLog_data() {
    QTest::addColumn<int>("room"); // bytes the log may still grow by
    QTest::newRow("no room") << 0;
    QTest::newRow("room for part of the entry") << 5;
}

void TestLog::aFullDiskKeepsTheLog() {
    QFETCH(int, room);
    WriteLog(m_folder, QStringLiteral("A"));
    const QByteArray before = logBytes();
    {
        // The first entry is 13 bytes, 10 for the date line and 3 for A, so the limits are 13 and
        // 18. With 18, only 06-02 of the new entry would fit. The limit object lives in this block
        // alone, since B has to be written afterwards.
        const FileSizeLimit full(rlim_t(before.size() + room));
        WriteLog(m_folder, QStringLiteral("Säkerhetskopian misslyckades"));
    }
    // The entry that did not fit is lost; what the log held is not, and no piece of it is left.
    QCOMPARE(logBytes(), before);
    WriteLog(m_folder, QStringLiteral("B"));
    QCOMPARE(logBytes(), before + "06-02-24\r\nB\r\n");
}

void TestLog::formatLongDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("Friday in February") << QDate(2006, 2, 24) << "Fredag 24 Februari 2006";
    QTest::newRow("first of March") << QDate(2006, 3, 1) << "Onsdag 1 Mars 2006";
    // Only the first letter is a capital; the r after ö must stay small.
    QTest::newRow("Saturday, capital after ö") << QDate(2006, 5, 13) << "Lördag 13 Maj 2006";
    QTest::newRow("Sunday") << QDate(2006, 12, 31) << "Söndag 31 December 2006";
    QTest::newRow("invalid") << QDate() << "";
}

void TestLog::formatLongDate() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(FormatLongDate(date), text);
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
