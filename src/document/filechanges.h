#pragma once

#include <QString>

/// Tells whether a file may have been written since it was last asked, without reading it: the
/// kernel notes each write to the file (inotify), and asking only looks whether it noted one.
/// Where the file cannot be watched, or once it was moved or deleted, every question says yes.
class FileChanges {
public:
    FileChanges() = default;
    ~FileChanges();
    FileChanges(const FileChanges&) = delete;
    FileChanges& operator=(const FileChanges&) = delete;

    /// Watches the file at path from now on; an empty path watches nothing. The first question
    /// after this says yes.
    void watch(const QString& path);
    /// Stops watching: every question says yes.
    void stop();
    /// Whether the file may have been written since the last question.
    bool changed();

private:
    int m_fd = -1;
    bool m_asked = false;
};
