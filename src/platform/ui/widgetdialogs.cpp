/*
 * Shows messages, file choices, colours, print setup and print preview with Qt's widget dialogs.
 * Each call runs its dialog modally over the active window and turns the outcome into a plain
 * value; the preview instead calls back to have its pages painted. The helpers translate numeric
 * message codes into Qt's buttons and icons and the clicked button back into a number, and write
 * dates, sizes and zoom in the default locale. No state is kept between calls.
 */
#include "platform/ui/widgetdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTreeView>

namespace {

const char* const ProgramTitle = "Kurvix";

// The preview's zoom box shows and reads its factor as Swedish writes it ("38,5 %"); Qt's own
// handler writes "38.5%" and reads only a decimal point, so it leaves a Swedish text alone.
void swedishZoom(QPrintPreviewDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    auto* zoom = dialog.findChild<QComboBox*>();
    // Without these child widgets the dialog keeps Qt's own zoom handling.
    if (!preview || !zoom || !zoom->lineEdit()) return;
    // A line edit with a validator emits editingFinished only for text the validator accepts, so
    // one that refuses a decimal comma would keep read() from running.
    zoom->setValidator(nullptr);
    auto show = [preview, zoom] {
        zoom->lineEdit()->setText(QLocale().toString(preview->zoomFactor() * 100, 'f', 1) +
                                  QStringLiteral(" %"));
    };
    auto read = [preview, zoom, show] {
        QString text = zoom->lineEdit()->text();
        text.remove(QLatin1Char('%'));
        text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double percent = text.toDouble(&ok);
        // "38,5 %" becomes "38.5" and then the factor 0.385; 2500 is held at 1000 percent, factor
        // 10. Text that is no positive number changes nothing, and show() puts the present zoom
        // back.
        if (ok && percent > 0) preview->setZoomFactor(qBound(1.0, percent, 1000.0) / 100.0);
        show();
    };
    QObject::connect(preview, &QPrintPreviewWidget::previewChanged, zoom, show);
    // Connected after the dialog's own handlers, so these run last and their text is the one that
    // stays.
    QObject::connect(zoom, &QComboBox::currentIndexChanged, zoom, read);
    QObject::connect(zoom->lineEdit(), &QLineEdit::editingFinished, zoom, read);
}

// The button sets of the MsgBox code's low three bits, in the order they stand.
QList<QMessageBox::StandardButton> buttonsOf(int code) {
    switch (code & 7) {
    case 1:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case 2:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case 3:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case 4:
        return {QMessageBox::Yes, QMessageBox::No};
    case 5:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

// Reads bits 4 to 6 of the same code: 308 is 256 + 48 + 4, a warning with Yes and No where No is
// the default.
QMessageBox::Icon iconOf(int code) {
    switch (code & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int answerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return Dialogs::Ok;
    case QMessageBox::Cancel:
        return Dialogs::Cancel;
    case QMessageBox::Abort:
        return 3;
    case QMessageBox::Retry:
        return 4;
    case QMessageBox::Ignore:
        return 5;
    case QMessageBox::Yes:
        return Dialogs::Yes;
    case QMessageBox::No:
        return Dialogs::No;
    default:
        return Dialogs::Cancel;
    }
}

QString fileName(QFileDialog& dialog) {
    // A cancelled dialog gives an empty string.
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

// The file dialog's dates and sizes in Swedish: Qt writes them in the machine's own locale.
class SwedishFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            // The file model knows only its own indexes, so the proxy's index has to be mapped
            // first.
            const QModelIndex source = mapToSource(index);
            if (index.column() == DateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            // Folders fall through to the model's own text, as do other columns and roles.
            if (index.column() == SizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int SizeColumn = 1, DateColumn = 3; // QFileSystemModel's columns
};

void prepare(QFileDialog& dialog, const FileDialogOptions& options) {
    // Non-native, so the title, filter and suffix behave the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Must follow the non-native option, since Qt ignores a proxy model on a native dialog; the
    // tree view looked up below also belongs to the widget dialog.
    dialog.setProxyModel(new SwedishFileColumns(&dialog));
    // Qt sizes the size, type and date columns for English texts; the Swedish ones are wider.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    dialog.setWindowTitle(options.title);
    if (!options.filter.isEmpty()) dialog.setNameFilter(options.filter);
    if (!options.folder.isEmpty()) dialog.setDirectory(options.folder);
    dialog.setDefaultSuffix(options.defaultSuffix);
    // Comes after the folder is set, as a name without a path is taken in the dialog's current
    // folder.
    if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
}

} // namespace

int WidgetDialogs::msgBox(const QString& text, int code, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QString::fromLatin1(ProgramTitle) : title);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setIcon(iconOf(code));
    const QList<QMessageBox::StandardButton> buttons = buttonsOf(code);
    for (QMessageBox::StandardButton b : buttons)
        box.addButton(b);
    // Bits 8 and 9 give the default's place, 0 to 3; a place beyond the set falls back to the
    // first button.
    const int defaultIndex = (code & 0x300) >> 8;
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button the last of the set answers: Cancel for Ok and Cancel, No for Yes and
    // No.
    return clicked ? answerOf(box.standardButton(clicked)) : answerOf(buttons.last());
}

QString WidgetDialogs::openFileName(const FileDialogOptions& options) {
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return fileName(dialog);
}

QString WidgetDialogs::saveFileName(const FileDialogOptions& options) {
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's option is the negative one, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    return fileName(dialog);
}

std::optional<int> WidgetDialogs::chooseColor(const QString& title, int initial) {
    // Red is the lowest byte: 33023 gives red 255, green 128, blue 0, and the sum below turns it
    // back into 33023.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen =
        QColorDialog::getColor(start, QApplication::activeWindow(), title, QColorDialog::DontUseNativeDialog);
    // A cancelled choice stays distinct from black, which is 0.
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() + chosen.green() * 256 + chosen.blue() * 65536;
}

bool WidgetDialogs::printSetup(QPrinter* printer) {
    // Stands in for a null printer, and its settings are lost on return. It is declared before the
    // dialog so that it outlives it.
    QPrinter fallback;
    QPrintDialog dialog(printer ? printer : &fallback, QApplication::activeWindow());
    // One page, no selection; printing to a PDF file stays offered, also where no printer is installed.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

void WidgetDialogs::printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& paint) {
    QPrinter fallback;
    QPrintPreviewDialog dialog(printer ? printer : &fallback, QApplication::activeWindow());
    // The preview may ask for its pages more than once, so paint must be set and be able to run
    // again.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    swedishZoom(dialog);
    dialog.exec();
}
