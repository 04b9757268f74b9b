#pragma once

#include "forkedchild.h"
#include "model/fundfileops.h"
#include "model/tempnote.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

/// Another program of ours, a real process: it notes a temporary beside `target` in appFolder's
/// notes as every write of the program does, makes it with `make` (a file of a few bytes unless
/// told), and then ends, or with keepsRunning goes on running as a window that is still writing
/// until stop() or the end of the test.
class NotingProgram {
public:
    using Make = std::function<void(const QString& temp)>;
    NotingProgram(const QString& appFolder, const QString& target, bool keepsRunning = false,
                  Make make = plainFile)
        : m_pipe(openPipe()), m_child([&] {
              ::close(m_pipe.read);
              TempNote::keepIn(appFolder);
              const QString temp = FundFileOps::tempPathBeside(target);
              make(temp);
              const QByteArray line = QFile::encodeName(temp) + '\n';
              if (::write(m_pipe.write, line.constData(), size_t(line.size())) != line.size()) return 2;
              ::close(m_pipe.write);
              if (keepsRunning) ::pause();
              return 0;
          }) {
        ::close(m_pipe.write);
        QByteArray line;
        char c = 0;
        while (::read(m_pipe.read, &c, 1) == 1 && c != '\n')
            line += c;
        ::close(m_pipe.read);
        m_temp = QFile::decodeName(line);
        if (!keepsRunning) m_child.wait();
    }

    /// The temporary it noted; empty when it made none.
    QString temp() const { return m_temp; }
    qint64 pid() const { return m_pid; }
    /// Ends the program, as a window closed or killed.
    void stop() { m_child.stop(); }

    static void plainFile(const QString& temp) {
        QFile file(temp);
        if (file.open(QIODevice::WriteOnly)) file.write("SQLite format 3");
    }

private:
    struct Pipe {
        int read = -1, write = -1;
    };
    static Pipe openPipe() {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) return {};
        return {ends[0], ends[1]};
    }

    Pipe m_pipe;
    ForkedChild m_child;
    qint64 m_pid = m_child.pid();
    QString m_temp;
};
