#pragma once

#include <QString>
#include <functional>
#include <optional>

class QPrinter;

/// What a file dialog is asked to show.
struct FileDialogOptions {
    QString title;
    QString filter; // in Qt's form: "Access97 mdb (*.mdb)"
    QString folder;
    QString defaultSuffix;
    QString fileName;
    bool mustExist = false;
    bool confirmOverwrite = false;
};

/// Message boxes and common dialogs. The program shows the real ones; tests set
/// an instance with preset answers.
class Dialogs {
public:
    // Button and icon codes of MsgBox, and its answers.
    enum Code {
        OkOnly = 0,
        OkExclamation = 48,
        OkCancelQuestion = 33,
        YesNoQuestion = 36,
        YesNoQuestionNoDefault = 292,
        YesNoExclamationNoDefault = 308,
        YesNoInformationNoDefault = 324
    };
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~Dialogs() = default;
    /// Shows a message box; an empty title gives the program's title. Returns an Answer.
    virtual int msgBox(const QString& text, int code = OkOnly, const QString& title = QString()) = 0;
    /// The chosen path, or an empty text when the user cancelled.
    virtual QString openFileName(const FileDialogOptions& options) = 0;
    virtual QString saveFileName(const FileDialogOptions& options) = 0;
    /// The chosen colour as an RGB number (red in the low byte), or nothing on cancel.
    virtual std::optional<int> chooseColor(const QString& title, int initial) = 0;
    /// Lets the user set up the printer; false on cancel.
    virtual bool printSetup(QPrinter* printer) = 0;
    /// Shows the pages that paint draws on printer before they are printed; paint may run
    /// again to print them. Without a preview nothing is shown.
    virtual void printPreview(QPrinter*, const std::function<void(QPrinter*)>&) {}

    static Dialogs& instance();
    /// Replaces the service; the caller keeps ownership.
    static void setInstance(Dialogs* dialogs);
};

/// The platform's MsgBox: shorthand for Dialogs::instance().msgBox.
inline int MsgBox(const QString& text, int code = Dialogs::OkOnly, const QString& title = QString()) {
    return Dialogs::instance().msgBox(text, code, title);
}
