/*
 * Answers the program's dialogs from queues a test fills beforehand, so no real window waits for a
 * user. Each kind of dialog has its own first-in, first-out queue, so answers must be queued in
 * the order in which dialogs of that kind come. A dialog with an empty queue goes through
 * noteUnexpected and gets a fallback answer, and the code under test runs on. Answers still queued
 * at destruction fail the test while strict.
 */
#include "presetdialogs.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

namespace {

// The format is set explicitly, so a file name without a .pdf ending gives a PDF too.
void printToPdf(QPrinter* printer, const QString& pdfFile) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfFile);
}

} // namespace

PresetDialogs::PresetDialogs() {
    Dialogs::setInstance(this);
}

PresetDialogs::~PresetDialogs() {
    Dialogs::setInstance(nullptr);
    const QStringList left = unused();
    if (m_strict && !left.isEmpty())
        QTest::qFail(
            qPrintable(QStringLiteral("answers never asked for: ") + left.join(QStringLiteral(" | "))),
            __FILE__, __LINE__);
}

// The record is kept even when not strict. Callers go on after this, so each must still return an
// answer of its own.
void PresetDialogs::noteUnexpected(const QString& what) {
    unexpected << what;
    if (m_strict) QTest::qFail(qPrintable(QStringLiteral("unexpected ") + what), __FILE__, __LINE__);
}

void PresetDialogs::expectMsgBox(int answer) {
    m_answers.enqueue({answer, QString()});
}

void PresetDialogs::expectMsgBox(const QString& textPart, int answer) {
    m_answers.enqueue({answer, textPart});
}

void PresetDialogs::setNextFileName(const QString& fileName) {
    m_fileNames.enqueue(fileName);
}

void PresetDialogs::setNextColor(std::optional<int> color) {
    m_colors.enqueue(color);
}

void PresetDialogs::setNextPrintSetup(bool accept, const QString& pdfFile) {
    m_printSetups.enqueue({accept, pdfFile});
}

void PresetDialogs::setNextPreview(const QString& pdfFile) {
    m_previews.enqueue(pdfFile);
}

// whileShown and the strict setting stay as they are.
void PresetDialogs::clear() {
    m_answers.clear();
    m_fileNames.clear();
    m_colors.clear();
    m_printSetups.clear();
    m_previews.clear();
    shown.clear();
    fileDialogs.clear();
    colorTitles.clear();
    unexpected.clear();
}

QStringList PresetDialogs::unused() const {
    QStringList out;
    for (const Answer& a : m_answers)
        out << QStringLiteral("msgBox answer %1 '%2'").arg(a.answer).arg(a.textPart);
    for (const QString& f : m_fileNames)
        out << QStringLiteral("file name '%1'").arg(f);
    for (const auto& c : m_colors)
        out << QStringLiteral("colour %1").arg(c ? QString::number(*c) : QStringLiteral("cancel"));
    for (const PrintSetup& p : m_printSetups)
        out << QStringLiteral("print setup %1").arg(p.accept ? "accept" : "cancel");
    for (const QString& p : m_previews)
        out << QStringLiteral("print preview '%1'").arg(p);
    return out;
}

int PresetDialogs::msgBox(const QString& text, int code, const QString& title) {
    shown.append({text, code, title});
    // Runs before the queue is looked at, so the hook can still queue the answer to this very box.
    if (whileShown) whileShown(text);
    if (m_answers.isEmpty()) {
        noteUnexpected(QStringLiteral("msgBox(%1): %2").arg(code).arg(text));
        return Ok;
    }
    const Answer a = m_answers.dequeue();
    // A box with the wrong text still uses up its answer, which keeps later boxes in step with
    // theirs. Both texts go into one arg call, so a "%3" inside the box's own text is not
    // replaced.
    if (!a.textPart.isEmpty() && !text.contains(a.textPart))
        noteUnexpected(
            QStringLiteral("msgBox(%1): '%2' came where '%3' was expected").arg(code).arg(text, a.textPart));
    return a.answer;
}

// Open and save dialogs draw on the same queue. A queued empty name is a cancel and, unlike an
// empty queue, is not reported.
QString PresetDialogs::nextFileName(const char* kind, const FileDialogOptions& options) {
    fileDialogs.append(options);
    if (m_fileNames.isEmpty()) {
        noteUnexpected(QStringLiteral("%1 '%2'").arg(QLatin1String(kind), options.title));
        return QString();
    }
    return m_fileNames.dequeue();
}

QString PresetDialogs::openFileName(const FileDialogOptions& options) {
    return nextFileName("openFileName", options);
}

QString PresetDialogs::saveFileName(const FileDialogOptions& options) {
    return nextFileName("saveFileName", options);
}

std::optional<int> PresetDialogs::chooseColor(const QString& title, int) {
    colorTitles << title;
    if (m_colors.isEmpty()) {
        noteUnexpected(QStringLiteral("chooseColor '%1'").arg(title));
        return std::nullopt;
    }
    return m_colors.dequeue();
}

bool PresetDialogs::printSetup(QPrinter* printer) {
    if (m_printSetups.isEmpty()) {
        noteUnexpected(QStringLiteral("printSetup"));
        return false;
    }
    const PrintSetup setup = m_printSetups.dequeue();
    // Accepted without a file name, the printer keeps the output it already had.
    if (setup.accept && !setup.pdfFile.isEmpty() && printer) printToPdf(printer, setup.pdfFile);
    return setup.accept;
}

void PresetDialogs::printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& paint) {
    // Without a printer the queued preview is not taken, so unused() still lists it.
    if (m_previews.isEmpty() || !printer) {
        noteUnexpected(QStringLiteral("printPreview"));
        return;
    }
    const QString pdfFile = m_previews.dequeue();
    if (!pdfFile.isEmpty()) {
        printToPdf(printer, pdfFile);
        paint(printer);
        return;
    }
    // The preview widget of the preview dialog, one page at a time filling the view.
    previewPages.clear();
    // The widget is never shown, so it needs an explicit size for grab() to picture. paint must be
    // connected before updatePreview(), which asks for the pages; only then does pageCount() hold
    // their number. Pages count from 1: a three-page print gives pictures of pages 1, 2 and 3.
    QPrintPreviewWidget preview(printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview, paint);
    preview.resize(600, 850);
    preview.setViewMode(QPrintPreviewWidget::SinglePageView);
    preview.setZoomMode(QPrintPreviewWidget::FitInView);
    preview.updatePreview();
    for (int page = 1; page <= preview.pageCount(); ++page) {
        preview.setCurrentPage(page);
        previewPages << preview.grab().toImage();
    }
}
