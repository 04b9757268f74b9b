/*
 * Checks that settings are read from and written to a file under the user's configuration folder,
 * which the first step moves to a temporary one. The order of the slots matters: the test for
 * absent keys needs that no setting has been written yet.
 */
#include "platform/appsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAppSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void absentKeyIsInvalid();
    void writtenAtOnce();

private:
    QTemporaryDir m_dir;
};

void TestAppSettings::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Must be set before the settings are first used, or the test would read and change the user's
    // own file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    QCOMPARE(AppSettings::filePath(), m_dir.path() + QStringLiteral("/VeskFonder/VeskFonder.conf"));
}

void TestAppSettings::absentKeyIsInvalid() {
    QVERIFY(!AppSettings::value(QLatin1String(AppSettings::StartPathKey)).isValid());
    QVERIFY(!QFile::exists(AppSettings::filePath()));
}

void TestAppSettings::writtenAtOnce() {
    const QString path = QStringLiteral("/home/anna/Mina fonder/Fonder år 2006.mdb");
    AppSettings::setValue(QLatin1String(AppSettings::StartPathKey), path);
    AppSettings::setValue(QLatin1String(AppSettings::StartXKey), QStringLiteral("7"));

    // Opened straight after writing, so values held back in memory would be missing here.
    QFile file(AppSettings::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY2(content.startsWith("[StartUp]"), content.constData());
    QVERIFY(content.contains("StartX=7"));

    QCOMPARE(AppSettings::value(QLatin1String(AppSettings::StartPathKey)).toString(), path);
    QCOMPARE(AppSettings::value(QLatin1String(AppSettings::StartXKey)).toString(), QStringLiteral("7"));
    QVERIFY(!AppSettings::value(QStringLiteral("Saknas")).isValid());
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
