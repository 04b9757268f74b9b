#pragma once

#include <QTranslator>

class QCoreApplication;

/// Qt's own texts (buttons, file, colour and print dialogs, command-line help) in Swedish,
/// whatever the machine's locale. Debian's qt_sv.qm predates the contexts Qt 6 asks for
/// its standard buttons, so those are looked up where the file keeps them, and the few
/// texts it lacks come from a table of the program's own.
class QtSwedish : public QTranslator {
public:
    /// Loads qt_sv.qm from Qt's translations folder; false when it is not there.
    bool loadQtTranslation();
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    /// Loads a translator and installs it on the application; it lives as long as the application.
    /// Makes Swedish the default locale of Qt's own formatting (dates in file dialogs, the preview's zoom).
    static void install(QCoreApplication& app);
};
