/*
 * Gives a test its own data and settings folders in a temporary directory, a fixed clock and a
 * main window started on them. A test usually makes a fund file, writes the start settings, starts
 * the window and then reads back what was stored through sql or sqlValue. SQL connections are
 * cached by file name and reused until the file is made anew or the fixture ends.
 */
#include "windowfixture.h"

#include "fixturesql.h"
#include "windowcontrols.h"

#include "app/frmvesk.h"
#include "app/startup.h"
#include "model/fundfile.h"
#include "platform/appsettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {
// A variable as it was, put back when the fixture ends so nothing later writes into its removed folder.
struct SavedVariable {
    const char* name;
    // Tells an unset variable from an empty one, as qgetenv gives an empty value for both.
    bool set;
    QByteArray value;
    explicit SavedVariable(const char* n) : name(n), set(qEnvironmentVariableIsSet(n)), value(qgetenv(n)) {}
    void restore() const {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
};
} // namespace

struct WindowFixture::Environment {
    SavedVariable data{"XDG_DATA_HOME"};
    SavedVariable config{"XDG_CONFIG_HOME"};
};

WindowFixture::WindowFixture(const QDate& today)
    : clock(QDateTime(today, QTime(12, 0))), m_environment(std::make_unique<Environment>()) {
    if (!m_dir.isValid()) QTest::qFail("no temporary folder", __FILE__, __LINE__);
    // The old values are already saved, as m_environment is built in the initializer list.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    QDir().mkpath(appFolder());
    QDir().mkpath(configFolder());
    Clock::setInstance(&clock);
    // The welcome phase ends at once, but in the test that times it.
    StartUp::setWelcomeDuration(0);
    // Qt's own formatting is Swedish in the program, as QtSwedish::install makes it.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}

WindowFixture::~WindowFixture() {
    // The window goes first, while its folders, clock and preset dialogs are still in place for
    // whatever closing it does. The temporary folder goes only after this body, when m_dir is
    // destroyed; by then the connections are removed and the variables restored.
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
    for (const QString& name : m_connections)
        QSqlDatabase::removeDatabase(name);
    Clock::setInstance(nullptr);
    StartUp::setWelcomeDuration(3000);
    m_environment->data.restore();
    m_environment->config.restore();
}

QString WindowFixture::appFolder() const {
    return m_dir.filePath("data") + "/VeskFonder/";
}
QString WindowFixture::configFolder() const {
    return m_dir.filePath("config") + "/VeskFonder/";
}

void WindowFixture::setToday(const QDate& today) {
    clock.set(QDateTime(today, QTime(12, 0)));
}

QString WindowFixture::makeFundFile(const QString& name, const QStringList& statements) {
    const QString path = appFolder() + name;
    // Must equal the name sql() derives from the path: Kurvor.mdb gives check-Kurvor.mdb in both.
    const QString connection = "check-" + name;
    if (QSqlDatabase::contains(connection)) {
        // Dropped before the file is removed, or sql() would hand back a connection to the deleted
        // file.
        QSqlDatabase::database(connection).close();
        QSqlDatabase::removeDatabase(connection);
        m_connections.removeAll(connection);
    }
    QFile::remove(path);
    QString error;
    if (!FundFile::createTemplate(path, &error))
        QTest::qFail(qPrintable("template " + path + ": " + error), __FILE__, __LINE__);
    runSql(path, statements);
    return path;
}

void WindowFixture::runSql(const QString& path, const QStringList& statements) {
    // The result can be ignored, as a failure has already failed the test.
    runFixtureSql(sql(path), statements);
}

void WindowFixture::setStartSettings(const QString& startPath, const QString& startX) {
    AppSettings::setValue(AppSettings::StartPathKey, startPath);
    // Null leaves the stored value as it is; an empty but non-null string is written.
    if (!startX.isNull()) AppSettings::setValue(AppSettings::StartXKey, startX);
}

bool waitForActivation(QWidget& w) {
    // Handles events while it polls, for at most 5 seconds; a non-empty title is the sign.
    return QTest::qWaitFor([&w] { return !w.windowTitle().isEmpty(); }, 5000);
}

FrmVesk& WindowFixture::start(bool welcomeEnds) {
    m_window = std::make_unique<FrmVesk>(nullptr, screen);
    if (!waitForActivation(*m_window)) QTest::qFail("the window was not activated", __FILE__, __LINE__);
    if (welcomeEnds) endWelcome();
    return *m_window;
}

FrmVesk& WindowFixture::startActive() {
    FrmVesk& w = start();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
    return w;
}

FrmVesk& WindowFixture::startOn(const QString& path, const QString& startX) {
    setStartSettings(path, startX);
    return startActive();
}

FrmVesk& WindowFixture::restart() {
    // The assignment in start() destroys an old window only after the new one is built, so the old
    // one must go here first. References to it returned earlier are dangling from then on.
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
    return startActive();
}

void WindowFixture::endWelcome() {
    fireWelcomeTimer(*m_window);
    QCoreApplication::processEvents();
}

QSqlDatabase WindowFixture::sql(const QString& path) {
    const QString name = "check-" + QFileInfo(path).fileName();
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(path);
    if (!db.open()) QTest::qFail(qPrintable("cannot open " + path), __FILE__, __LINE__);
    // The fixture's own writes need not survive a power cut; the program's connection is untouched.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    m_connections << name;
    return db;
}

QVariant WindowFixture::sqlValue(const QString& path, const QString& query, const QVariantList& params) {
    QSqlQuery q(sql(path));
    q.prepare(query);
    for (const QVariant& p : params)
        q.addBindValue(p);
    // A failed query and one without rows both give an invalid QVariant.
    if (!q.exec() || !q.next()) return QVariant();
    return q.value(0);
}
