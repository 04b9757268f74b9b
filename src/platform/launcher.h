#pragma once

#include <QString>

/// Opens a file in the program the desktop has for it (a text file in the user's text
/// editor). The program installs the desktop's launcher; tests set a stub that only
/// records what would be opened.
class Launcher {
public:
    virtual ~Launcher() = default;
    /// Starts the desktop's program for the file and does not wait for it; false when
    /// none could be started.
    virtual bool openFile(const QString& path) = 0;

    static Launcher& instance();
    /// Replaces the service; the caller keeps ownership. nullptr restores the default,
    /// which starts nothing and reports that.
    static void setInstance(Launcher* launcher);
};

/// The desktop's own mechanism (xdg-open on Linux): the path goes as one argument of a
/// file URL, never through a shell.
class DesktopLauncher : public Launcher {
public:
    bool openFile(const QString& path) override;
};
