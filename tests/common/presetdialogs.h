#pragma once

#include "platform/dialogs.h"

#include <QImage>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

/// Dialogs for tests: every box and dialog takes the next preset answer. One that
/// comes with no answer queued is written to `unexpected`, answered Ok / empty, and
/// fails the running test where it appears; an answer still queued when the service
/// goes fails the test then. Installs itself on construction and restores the
/// default on destruction.
class PresetDialogs : public Dialogs {
public:
    struct Shown {
        QString text;
        int code = 0;
        QString title;
    };

    PresetDialogs();
    ~PresetDialogs() override;
    PresetDialogs(const PresetDialogs&) = delete;
    PresetDialogs& operator=(const PresetDialogs&) = delete;

    /// The next message box is answered with `answer` (Dialogs::Yes ...).
    void expectMsgBox(int answer);
    /// As above, and the box's text must contain `textPart`.
    void expectMsgBox(const QString& textPart, int answer);
    void expectMsgBox(int answer, const QString& textPart) { expectMsgBox(textPart, answer); }
    /// The next open or save dialog returns `fileName` (empty: cancelled).
    void setNextFileName(const QString& fileName);
    /// The next colour dialog returns `color` (nothing: cancelled).
    void setNextColor(std::optional<int> color);
    /// The next printer dialog is accepted (true) or cancelled; accepted with a file name,
    /// the printer prints to that PDF file.
    void setNextPrintSetup(bool accept, const QString& pdfFile = QString());
    /// The next print preview draws its pages into that PDF file; with no file, it shows them
    /// as the preview dialog does and keeps a picture of each page in previewPages.
    void setNextPreview(const QString& pdfFile);

    /// While strict (the default), an unexpected box or an unused answer fails the test.
    /// Only the tests of this service itself turn it off.
    void setStrict(bool strict) { m_strict = strict; }

    /// Forgets every queued answer and every record.
    void clear();
    /// Descriptions of answers queued but never asked for.
    QStringList unused() const;

    /// Runs with the text of every message box as it comes, before it is answered: what the
    /// user or another program does while the box waits.
    std::function<void(const QString&)> whileShown;

    QVector<Shown> shown;                   // every message box, in order
    QVector<FileDialogOptions> fileDialogs; // every open and save dialog, in order
    QStringList colorTitles;                // the title of every colour dialog
    QStringList unexpected;                 // boxes and dialogs that came with no answer queued
    QVector<QImage> previewPages;           // the pages of the last preview shown on screen

    int msgBox(const QString& text, int code = OkOnly, const QString& title = QString()) override;
    QString openFileName(const FileDialogOptions& options) override;
    QString saveFileName(const FileDialogOptions& options) override;
    std::optional<int> chooseColor(const QString& title, int initial) override;
    bool printSetup(QPrinter* printer) override;
    void printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& paint) override;

private:
    struct Answer {
        int answer = Ok;
        QString textPart;
    };
    QString nextFileName(const char* kind, const FileDialogOptions& options);
    void noteUnexpected(const QString& what);

    QQueue<Answer> m_answers;
    QQueue<QString> m_fileNames;
    QQueue<std::optional<int>> m_colors;
    struct PrintSetup {
        bool accept = false;
        QString pdfFile;
    };
    QQueue<PrintSetup> m_printSetups;
    QQueue<QString> m_previews;
    bool m_strict = true;
};
