#pragma once

#include "platform/dialogs.h"

/// The real message boxes and common dialogs, shown over the active window.
class WidgetDialogs : public Dialogs {
public:
    int msgBox(const QString& text, int code = OkOnly, const QString& title = QString()) override;
    QString openFileName(const FileDialogOptions& options) override;
    QString saveFileName(const FileDialogOptions& options) override;
    std::optional<int> chooseColor(const QString& title, int initial) override;
    bool printSetup(QPrinter* printer) override;
    void printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& paint) override;
};
