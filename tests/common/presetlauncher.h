#pragma once

#include "platform/launcher.h"

#include <QStringList>

/// A launcher for tests: records every file it is asked to open and starts nothing.
/// Installs itself on construction and restores the default on destruction.
class PresetLauncher : public Launcher {
public:
    PresetLauncher() { Launcher::setInstance(this); }
    ~PresetLauncher() override { Launcher::setInstance(nullptr); }
    PresetLauncher(const PresetLauncher&) = delete;
    PresetLauncher& operator=(const PresetLauncher&) = delete;

    bool openFile(const QString& path) override {
        opened << path;
        return canStart;
    }

    QStringList opened;   // every path asked for, in order
    bool canStart = true; // false: as on a machine without a program for the file
};
