#pragma once

#include "platform/clock.h"
#include "presetdialogs.h"
#include "presetlauncher.h"

#include <QDate>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class FrmVesk;
class QWidget;

/// Lets a window just built come through its first activation, which loads the fund data and
/// titles the window; false when it did not come.
bool waitForActivation(QWidget& w);

/// Today in the tests unless a test sets its own: Friday 10 February 2006, day 38758.
inline const QDate Today(2006, 2, 10);
inline constexpr int TodayX = 38758;

/// The control named `name` inside `parent`; a missing one fails the test.
template <typename T = QWidget> T* control(QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found) QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
    return found;
}

/// A home, program folder, settings folder and clock of a test's own, with preset dialog
/// answers, and the main window started on them. While it lives, HOME and the XDG folders
/// name its own folders, also when another fixture was made before it and ends first.
class WindowFixture {
public:
    explicit WindowFixture(const QDate& today = Today);
    ~WindowFixture();

    QString appFolder() const; // ends in "/"
    QString configFolder() const;
    MockClock clock;
    PresetDialogs dialogs;
    PresetLauncher launcher;

    void setToday(const QDate& today);
    /// A fresh fund file (the template) in the program folder, with the statements run on it.
    QString makeFundFile(const QString& name, const QStringList& statements = {});
    /// Runs statements on a fund file.
    void runSql(const QString& path, const QStringList& statements);
    /// Writes the start settings.
    void setStartSettings(const QString& startPath, const QString& startX = QString());

    /// Builds the window (start-up), shows it and lets the activation run; with
    /// welcomeEnds the welcome timer is fired at once. The welcome phase lasts no time
    /// in tests unless a test sets StartUp::setWelcomeDuration itself.
    FrmVesk& start(bool welcomeEnds = true);
    /// As start, and the window made the active one, so that keys and the focus go to it.
    FrmVesk& startActive();
    /// The window started active on the fund file at `path` in view mode `startX`.
    FrmVesk& startOn(const QString& path, const QString& startX = QStringLiteral("1"));
    /// Closes the window, as the user ends the program, and starts it again active.
    FrmVesk& restart();
    /// The screen size the window is started on (800 x 600 unless set).
    QSize screen{800, 600};
    FrmVesk& window() { return *m_window; }
    /// Ends the welcome phase now (the timer's tick).
    void endWelcome();

    /// Every box and dialog so far came with an answer, and every queued answer was asked for.
    void expectNoOpenDialogs() {
        QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join("; ")));
        QVERIFY2(dialogs.unused().isEmpty(), qPrintable(dialogs.unused().join("; ")));
    }

    /// A plain SQL connection to a file, for checking what the program stored.
    QSqlDatabase sql(const QString& path);
    /// One value of a query on a file.
    QVariant sqlValue(const QString& path, const QString& query, const QVariantList& params = {});

private:
    struct Environment;
    QTemporaryDir m_dir;
    std::unique_ptr<Environment> m_environment;
    std::unique_ptr<FrmVesk> m_window;
    QStringList m_connections;
};
