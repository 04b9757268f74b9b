/*
 * Writes prices, the register, the year table or a diagram image to a file the user picks, and
 * tells in a message box how it went. The three table commands first make sure there is something
 * to write, so an empty result ends in a message before the file dialog opens. After that all four
 * take the same path: suggest a name, let the user choose, write through DataExport, report. An
 * empty path from the dialog ends the command silently, and nothing is kept between calls.
 */
#include "report/ui/exports.h"

#include "platform/dialogs.h"
#include "report/dataexport.h"

#include <QDir>
#include <QFileInfo>

namespace Exports {

namespace {

const QString CsvFilter = QStringLiteral("Semikolonseparerad text (*.csv)");

// A name for the new file: the fund file's or holding's name with a tail, without characters
// that cannot stand in a file name.
QString suggestedName(const QString& base, const QString& tail) {
    // Trimmed before the test for empty below, so a base of blanks alone also gets the fallback
    // name. With the tail " kurser.csv" the base " A/B " becomes "A_B kurser.csv".
    QString name = base.trimmed();
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // The tail is added as it is, after the replacement, so callers must pass one that can stand
    // in a file name.
    return (name.isEmpty() ? QStringLiteral("Vesk") : name) + tail;
}

// The file the user chooses; an empty text when cancelled.
QString chooseFile(const QString& title, const QString& filter, const QString& suffix, const QString& name) {
    FileDialogOptions options;
    options.title = title;
    options.filter = filter;
    options.folder = QDir::homePath();
    options.defaultSuffix = suffix;
    options.fileName = name;
    // No command here looks for an existing file itself, so the dialog has to ask before one is
    // replaced.
    options.confirmOverwrite = true;
    return Dialogs::instance().saveFileName(options);
}

// The success text starts with what, so callers pass the subject of the sentence; error is read
// only when written is false.
void report(bool written, const QString& path, const QString& what, const QString& error) {
    if (written)
        MsgBox(what + QStringLiteral(" har sparats i\r\n") + QDir::toNativeSeparators(path));
    else
        MsgBox(QStringLiteral("Filen ") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\r\nkunde inte sparas: ") + error,
               Dialogs::OkExclamation);
}

// A header and 12 rows are 13 lines and give 12. An empty list would give -1, so callers return
// before this when there are no lines.
int lineCount(const QStringList& lines) {
    return int(lines.size()) - 1; // the header is no price
}

} // namespace

void exportPrices(const FundDocument& doc, const QVariant& kontoId, const QString& fundName) {
    if (!kontoId.isValid() || kontoId.isNull()) {
        MsgBox(QStringLiteral("Välj först ett innehav i fondlistan,\r\nsedan kan dess kurser exporteras."),
               Dialogs::OkExclamation);
        return;
    }
    QString error;
    // Read before the dialog opens: a failure costs the user no choice of file, and its reason in
    // error heads the message.
    const QStringList lines = DataExport::priceLines(doc, kontoId, &error);
    if (lines.isEmpty()) {
        MsgBox(error + QStringLiteral("\r\nInga kurser har exporterats."), Dialogs::OkExclamation);
        return;
    }
    const QString path = chooseFile(QStringLiteral("Exportera kurser"), CsvFilter, QStringLiteral("csv"),
                                    suggestedName(fundName, QStringLiteral(" kurser.csv")));
    if (path.isEmpty()) return;
    const bool written = DataExport::writeFile(path, DataExport::document(lines), &error);
    report(written, path, QStringLiteral("%1 kurser").arg(lineCount(lines)), error);
}

void exportRegister(const FundDocument& doc, const QString& fundFilePath) {
    QString error;
    const QStringList lines = DataExport::registerLines(doc, &error);
    if (lines.isEmpty()) {
        MsgBox(error + QStringLiteral("\r\nRegistret har inte exporterats."), Dialogs::OkExclamation);
        return;
    }
    // completeBaseName drops only the last ending: "fonder.2.mdb" suggests "fonder.2
    // register.csv".
    const QString path = chooseFile(
        QStringLiteral("Exportera register"), CsvFilter, QStringLiteral("csv"),
        suggestedName(QFileInfo(fundFilePath).completeBaseName(), QStringLiteral(" register.csv")));
    if (path.isEmpty()) return;
    const bool written = DataExport::writeFile(path, DataExport::document(lines), &error);
    report(written, path, QStringLiteral("Registret med %1 innehav").arg(lineCount(lines)), error);
}

void exportYears(const QStringList& lines, const QString& fundFilePath) {
    // The header comes first in lines, so a single line still means no year; the other tables are
    // tested for empty only.
    if (lines.size() < 2) {
        MsgBox(QStringLiteral("Det finns inga år att exportera."), Dialogs::OkExclamation);
        return;
    }
    const QString path = chooseFile(
        QStringLiteral("Exportera år för år"), CsvFilter, QStringLiteral("csv"),
        suggestedName(QFileInfo(fundFilePath).completeBaseName(), QStringLiteral(" år för år.csv")));
    if (path.isEmpty()) return;
    QString error;
    const bool written = DataExport::writeFile(path, DataExport::document(lines), &error);
    report(written, path, QStringLiteral("År för år med %1 rader").arg(lineCount(lines)), error);
}

// The image comes finished from the caller, so choosing the file is the first step here.
void saveDiagram(const QImage& diagram, const QString& fundFilePath) {
    const QString path = chooseFile(
        QStringLiteral("Spara diagram som bild"), QStringLiteral("PNG-bild (*.png)"), QStringLiteral("png"),
        suggestedName(QFileInfo(fundFilePath).completeBaseName(), QStringLiteral(" diagram.png")));
    if (path.isEmpty()) return;
    QString error;
    const bool written = DataExport::writeImage(path, diagram, &error);
    report(written, path, QStringLiteral("Diagrammet"), error);
}

} // namespace Exports
