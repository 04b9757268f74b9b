// Every test program runs in a home of its own, whatever the environment of whoever runs it:
// before main, HOME and the XDG folders point into a temporary folder that goes when the
// program ends. A program that a test starts again (a second window, a helper) inherits its
// parent's home and keeps it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* Marker = "VESK_TEST_HOME";

class TestHome {
public:
    TestHome() {
        const QByteArray inherited = qgetenv(Marker);
        if (!inherited.isEmpty() && inherited == qgetenv("HOME") &&
            QDir(QFile::decodeName(inherited)).exists())
            return;
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vesk-test-home-XXXXXX"));
        if (!dir.isValid()) {
            std::fprintf(stderr, "no temporary home for the tests: %s\n", qPrintable(dir.errorString()));
            std::_Exit(1);
        }
        dir.setAutoRemove(false);
        m_root = dir.path();
        m_owner = getpid();
        const QString home = m_root + QStringLiteral("/home");
        const QString runtime = m_root + QStringLiteral("/runtime");
        for (const QString& folder : {home, runtime})
            QDir().mkpath(folder);
        // The runtime folder is the user's alone, as a login's is.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home));
        qputenv(Marker, QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/.local/state")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    ~TestHome() {
        // A forked child that ends by exit() leaves its parent's home alone.
        if (m_root.isEmpty() || getpid() != m_owner) return;
        QDir(m_root).removeRecursively();
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

private:
    QString m_root;
    pid_t m_owner = 0;
};

const TestHome testHome;

} // namespace
