/*
 * Gives a test its own home, program folder, settings, clock and database connections, and runs
 * the main window on them. The constructor points the process environment at a temporary folder
 * and installs the clock; the destructor undoes this once the window is gone. Fund files are
 * filled and checked over SQL connections named after the file, which are removed with the
 * fixture. Start settings are to be written before the window is built, as startOn does, and
 * endWelcome needs a window that has been started.
 */
#include "windowfixture.h"

#include "fixturesql.h"
#include "windowcontrols.h"

#include "app/frmvesk.h"
#include "app/startup.h"
#include "model/fundfile.h"
#include "model/tempnote.h"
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

#include <array>
#include <optional>

// The folders of the newest fixture alive are the environment's; when the last one ends, the
// environment is put back as it was before the first, so that nothing later writes into a
// removed folder, and a fixture made while another exists keeps its own folders. The program's
// temporaries are noted in the newest fixture's program folder too, also those a test makes
// before its window starts.
struct WindowFixture::Environment {
    static constexpr std::array<const char*, 6> Names{"HOME",          "VESK_TEST_HOME", "XDG_CONFIG_HOME",
                                                      "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"};
    // An empty optional stands for a variable that was not set, which apply() unsets again instead
    // of leaving it set to an empty string.
    std::array<std::optional<QByteArray>, Names.size()> values;
    QString tempNotes;

    static Environment current() {
        Environment e;
        for (std::size_t i = 0; i < Names.size(); ++i)
            if (qEnvironmentVariableIsSet(Names[i])) e.values[i] = qgetenv(Names[i]);
        e.tempNotes = TempNote::folder();
        return e;
    }
    static Environment inFolder(const QString& folder) {
        const QByteArray home = QFile::encodeName(folder + "/home");
        // The values follow the order of Names. HOME and VESK_TEST_HOME get the same folder
        // because a test program started as a child keeps an inherited home only when the two
        // match and the folder exists; otherwise it makes one of its own.
        return Environment{{home, home, QFile::encodeName(folder + "/config"),
                            QFile::encodeName(folder + "/data"), home + "/.local/state", home + "/.cache"},
                           folder + "/data/VeskFonder/"};
    }
    // The fixtures alive, oldest first, and the environment before the first of them.
    static QList<const Environment*>& live() {
        // The list does not own its entries: a fixture takes its own out in its destructor, before
        // m_environment is destroyed.
        static QList<const Environment*> fixtures;
        return fixtures;
    }
    static Environment& before() {
        static Environment environment;
        return environment;
    }
    void apply() const {
        for (std::size_t i = 0; i < Names.size(); ++i)
            if (values[i])
                qputenv(Names[i], *values[i]);
            else
                qunsetenv(Names[i]);
        TempNote::keepIn(tempNotes);
    }
};

// m_dir is declared before m_environment, so the folder is there when its path is read in the
// initializer.
WindowFixture::WindowFixture(const QDate& today)
    : clock(QDateTime(today, QTime(12, 0))),
      m_environment(std::make_unique<Environment>(Environment::inFolder(m_dir.path()))) {
    if (!m_dir.isValid()) QTest::qFail("no temporary folder", __FILE__, __LINE__);
    // Saved before the first apply(), as afterwards current() would read the fixture's own
    // folders. A fixture made while another is alive leaves the saved values alone.
    if (Environment::live().isEmpty()) Environment::before() = Environment::current();
    Environment::live() << m_environment.get();
    m_environment->apply();
    QDir().mkpath(m_dir.filePath("home"));
    QDir().mkpath(appFolder());
    QDir().mkpath(configFolder());
    Clock::setInstance(&clock);
    // The welcome phase ends at once, but in the test that times it.
    StartUp::setWelcomeDuration(0);
    // Qt's own formatting is Swedish in the program, as QtSwedish::install makes it.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}

WindowFixture::~WindowFixture() {
    // The window closes while the environment and the clock are still the fixture's, so that what
    // it does on closing meets the same folders and day as the test did.
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
    for (const QString& name : m_connections)
        QSqlDatabase::removeDatabase(name);
    Clock::setInstance(nullptr);
    StartUp::setWelcomeDuration(3000);
    Environment::live().removeOne(m_environment.get());
    // When an older fixture ends first, last() is the one already in force and gets the same
    // values again; when the newest ends, the next older one takes over.
    if (Environment::live().isEmpty())
        Environment::before().apply();
    else
        Environment::live().last()->apply();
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
    const QString connection = "check-" + name;
    // A connection to an earlier file of this name is dropped before the file is deleted, or sql()
    // would hand it back, still on the deleted file, instead of opening the new one. runSql below
    // opens the connection afresh and lists its name again.
    if (QSqlDatabase::contains(connection)) {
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
    runFixtureSql(sql(path), statements);
}

void WindowFixture::setStartSettings(const QString& startPath, const QString& startX) {
    AppSettings::setValue(AppSettings::StartPathKey, startPath);
    // A null startX, the default, leaves the stored view mode as it is; an empty string that is
    // not null is written.
    if (!startX.isNull()) AppSettings::setValue(AppSettings::StartXKey, startX);
}

bool waitForActivation(QWidget& w) {
    // The title serves as the sign of activation: qWaitFor runs the event loop until it is filled
    // or 5000 ms have passed.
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
    // The title that start() waits for does not show that the window has the keyboard focus, so
    // being active is awaited separately.
    if (!QTest::qWaitForWindowActive(&w))
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
    return w;
}

FrmVesk& WindowFixture::startOn(const QString& path, const QString& startX) {
    setStartSettings(path, startX);
    return startActive();
}

FrmVesk& WindowFixture::restart() {
    // The old window is destroyed first because start() builds the new one before its assignment
    // to m_window would delete the old.
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
    return startActive();
}

void WindowFixture::endWelcome() {
    // Without an active timer nothing is fired, and only the waiting events are handled.
    fireWelcomeTimer(*m_window);
    QCoreApplication::processEvents();
}

QSqlDatabase WindowFixture::sql(const QString& path) {
    // makeFundFile forms the same name, which lets it find this connection and drop it. A later
    // call for the file gets the open connection back, so the name is listed only when it is
    // opened here.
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
    // A query that fails and one that finds no row both give an invalid QVariant, so a test cannot
    // tell them apart by the result.
    if (!q.exec() || !q.next()) return QVariant();
    return q.value(0);
}
