#pragma once

// The benchmarks' own program folder and settings, with the large fund file as the
// start file, and the main window started on it as the user sees it.

#include "app/frmvesk.h"
#include "app/startup.h"
#include "makebigfile.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

/// The resident memory of this process in kB.
inline long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Answers every box with OK and says what it was, so that nothing waits for a user.
class QuietDialogs : public Dialogs {
public:
    int msgBox(const QString& text, int, const QString&) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Ok;
    }
    QString openFileName(const FileDialogOptions&) override { return {}; }
    QString saveFileName(const FileDialogOptions&) override { return {}; }
    std::optional<int> chooseColor(const QString&, int) override { return std::nullopt; }
    bool printSetup(QPrinter*) override { return false; }
};

class BenchHome {
public:
    BenchHome() {
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        Dialogs::setInstance(&m_dialogs);
        QDir().mkpath(m_dir.filePath("data/VeskFonder"));
        path = m_dir.filePath("data/VeskFonder/Stor.mdb");
    }
    ~BenchHome() { Dialogs::setInstance(nullptr); }

    /// Writes the large fund file and makes it the start file, in the day view.
    bool makeFile(int holdings, int days, QString* error) {
        if (!BigFile::make(path, Clock::today(), holdings, days, error)) return false;
        AppSettings::setValue(AppSettings::StartPathKey, path);
        AppSettings::setValue(AppSettings::StartXKey, QStringLiteral("1"));
        return true;
    }

    /// The same, saying on out why the file could not be written.
    bool makeFile(QTextStream& out, int holdings, int days) {
        QString error;
        if (makeFile(holdings, days, &error)) return true;
        out << "fund file: " << error << Qt::endl;
        return false;
    }

    /// The window after start-up, activation and the welcome phase.
    std::unique_ptr<FrmVesk> startWindow() {
        auto w = std::make_unique<FrmVesk>(nullptr, QSize(800, 600));
        w->triggerActivate();
        QCoreApplication::processEvents();
        w->startUp().Timer1_Timer();
        QCoreApplication::processEvents();
        return w;
    }

    /// The window on a large fund file of its own; nothing, with the reason written to out, when
    /// the file cannot be made.
    std::unique_ptr<FrmVesk> startOnBigFile(int holdings, int days, QTextStream& out) {
        QString error;
        if (!makeFile(holdings, days, &error)) {
            out << "fund file: " << error << Qt::endl;
            return nullptr;
        }
        return startWindow();
    }

    QString path;

private:
    QTemporaryDir m_dir;
    QuietDialogs m_dialogs;
};

/// The number of rows of a table of a file, -1 when it cannot be read.
inline qint64 rowCount(const QString& path, const QString& table) {
    qint64 n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowcount"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next()) n = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rowcount"));
    return n;
}

inline double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Prints the medians of the program and of its floor and their ratio.
inline void printRatio(QTextStream& out, const char* program, const char* floor, const QVector<double>& p,
                       const QVector<double>& f) {
    const double mp = median(p), mf = median(f);
    out << QString::asprintf("program, %s: %.2f ms (median of %d)", program, mp, int(p.size())) << Qt::endl;
    out << QString::asprintf("floor, %s: %.2f ms (median of %d)", floor, mf, int(f.size())) << Qt::endl;
    out << QString::asprintf("ratio: %.2f", mp / mf) << Qt::endl;
}
