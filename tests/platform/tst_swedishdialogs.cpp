/*
 * Checks that Qt's own dialogs appear in Swedish once QtSwedish is installed: their texts, decimal
 * commas, dates, file sizes and column widths. Installation happens once, before the tests, since
 * the dialogs are created afterwards and pick up the application's language and locale. Each
 * dialog test arms whenShown, opens a dialog that blocks, and lets the lambda read the widgets and
 * close it. The texts are then compared as plain strings, for the print and page setup dialogs
 * through textsOf and expectSwedish.
 */
#include "platform/qtswedish.h"
#include "platform/ui/widgetdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

namespace {

// Runs `act` on the first modal dialog of type T once it is shown.
template <typename T> void whenShown(std::function<void(T*)> act) {
    // Shared ownership lets the callable schedule itself again after this function has returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll]() {
        // Matches subclasses of T as well, so whenShown<QDialog> reacts to whichever dialog is the
        // active modal one.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            act(d);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    // Must be armed before the dialog is opened: the timer fires inside that dialog's event loop.
    QTimer::singleShot(0, *poll);
}

// Every text a dialog shows: window title, labels, buttons, group titles, tabs and list items.
QStringList textsOf(QWidget* dialog) {
    // The search goes through nested children and does not ask whether they are visible, so texts
    // on tabs not in front are included. Empty texts are dropped at the end.
    QStringList texts{dialog->windowTitle()};
    for (const QWidget* c : dialog->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<const QLabel*>(c)) texts << l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(c)) texts << b->text();
        if (auto* g = qobject_cast<const QGroupBox*>(c)) texts << g->title();
        if (auto* t = qobject_cast<const QTabWidget*>(c))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
        if (auto* x = qobject_cast<const QComboBox*>(c))
            for (int i = 0; i < x->count(); ++i)
                texts << x->itemText(i);
    }
    texts.removeAll(QString());
    return texts;
}

// Texts of Qt's print dialogs that must not be left in English.
const QStringList English = {"Print to File (PDF)",
                             "Local file",
                             "Write PDF file",
                             "Printer Properties",
                             "Page Setup",
                             "Paper",
                             "Width:",
                             "Height:",
                             "Orientation",
                             "Margins",
                             "Page Layout",
                             "Pages per sheet:",
                             "Page order:",
                             "Job Options",
                             "Advanced",
                             "Scheduled printing:",
                             "Banner Pages",
                             "Print Immediately",
                             "Custom",
                             "Envelope DL"};

// Compares whole texts, so a longer text that merely contains an English phrase passes, and a
// wanted button text must include its "&". A failed check leaves only this function; the calling
// test goes on but is still marked as failed.
void expectSwedish(const QStringList& texts, const QStringList& wanted) {
    for (const QString& text : texts)
        QVERIFY2(!English.contains(text), qPrintable(QStringLiteral("English: ") + text));
    for (const QString& text : wanted)
        QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" not in ") + texts.join('|')));
}

} // namespace

class TestSwedishDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QtSwedish::install(*QCoreApplication::instance()); }
    void printDialogAndPrinterProperties();
    void pageSetupDialog();
    void previewZoomWithDecimalComma();
    void qtFormatsDatesTheSwedishWay();
    void fileDialogDatesAndSizes();
};

void TestSwedishDialogs::printDialogAndPrinterProperties() {
    // The test machine has no printer: the PDF file is the destination, as on a fresh machine.
    QStringList printTexts, propertyTexts;
    whenShown<QPrintDialog>([&](QPrintDialog* d) {
        printTexts = textsOf(d);
        // Found by the object name that Qt gives the button in its own dialog.
        auto* properties = d->findChild<QPushButton*>(QStringLiteral("properties"));
        QVERIFY(properties && properties->isEnabled());
        // Armed before the click, because the click opens a second modal dialog and does not
        // return until that one closes. QDialog also matches the print dialog, hence the
        // comparison with d.
        whenShown<QDialog>([&, d](QDialog* p) {
            if (p == d) return;
            propertyTexts = textsOf(p);
            // The inner dialog is closed first, then the print dialog under it, so that both event
            // loops end and printSetup returns false.
            p->reject();
            d->reject();
        });
        properties->click();
    });
    WidgetDialogs dialogs;
    QPrinter printer;
    QVERIFY(!dialogs.printSetup(&printer));
    expectSwedish(printTexts, {"Skriv till fil (PDF)", "Lokal fil", "Skriv PDF-fil", "&Egenskaper"});
    expectSwedish(propertyTexts, {"Skrivaregenskaper", "Sida", "Jobbalternativ", "Avancerat", "Papper",
                                  "Bredd:", "Höjd:", "Orientering", "Marginaler", "Sidlayout",
                                  "Sidor per ark:", "Jobbstyrning", "Schemalagd utskrift:", "Försättsblad",
                                  "Skriv ut genast", "Kuvert DL", "Anpassad"});
}

// Opens Qt's dialog directly, without WidgetDialogs, so the Swedish texts here come from the
// installation alone.
void TestSwedishDialogs::pageSetupDialog() {
    QStringList texts;
    whenShown<QPageSetupDialog>([&](QPageSetupDialog* d) {
        texts = textsOf(d);
        d->reject();
    });
    QPrinter printer;
    QPageSetupDialog dialog(&printer);
    dialog.exec();
    expectSwedish(texts, {"Utskriftsformat", "Papper", "Orientering", "Stående", "Omvänt liggande",
                          "Marginaler", "Sidlayout", "Sidordning:", "Millimeter (mm)"});
}

void TestSwedishDialogs::previewZoomWithDecimalComma() {
    QStringList items;
    QString shown, chosen;
    double factor = 0;
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        auto* zoom = d->findChild<QComboBox*>();
        auto* preview = d->findChild<QPrintPreviewWidget*>();
        QVERIFY(zoom && preview);
        for (int i = 0; i < zoom->count(); ++i)
            items << zoom->itemText(i);
        // A factor that is not in the list and needs a decimal, to show how the dialog itself
        // writes it: 0.385 becomes "38,5 %".
        preview->setZoomFactor(0.385);
        // Makes the dialog renew its zoom text; the events are then run so that a delayed change
        // is done before the text is read.
        preview->updatePreview();
        QCoreApplication::processEvents();
        shown = zoom->lineEdit()->text();
        // Choosing a Swedish item zooms as the English one did.
        zoom->setCurrentIndex(items.indexOf(QStringLiteral("50 %")));
        // The item must be understood as a number despite its Swedish form: "50 %" has to give
        // 0.5.
        factor = preview->zoomFactor();
        chosen = zoom->lineEdit()->text();
        d->reject();
    });
    WidgetDialogs dialogs;
    QPrinter printer;
    dialogs.printPreview(&printer,
                         [](QPrinter* p) { QPainter(p).drawText(100, 100, QStringLiteral("Prov")); });
    QVERIFY2(items.contains(QStringLiteral("12,5 %")), qPrintable(items.join('|')));
    QCOMPARE(shown, QStringLiteral("38,5 %"));
    QCOMPARE(factor, 0.5);
    // The list item reads "50 %", but after the choice the dialog writes the factor back with one
    // decimal.
    QCOMPARE(chosen, QStringLiteral("50,0 %"));
}

void TestSwedishDialogs::qtFormatsDatesTheSwedishWay() {
    // The file dialog's "Date Modified" column is written with the default locale.
    const QDateTime when(QDate(2026, 12, 18), QTime(19, 2));
    // QLocale() is the application's default locale, so this checks what the installation set and
    // not the system's setting.
    QCOMPARE(QLocale().toString(when, QLocale::ShortFormat), QStringLiteral("2026-12-18 19:02"));
    QCOMPARE(QLocale().toString(when.date(), QStringLiteral("d MMM yyyy")), QStringLiteral("18 dec. 2026"));
}

void TestSwedishDialogs::fileDialogDatesAndSizes() {
    // The suite runs under LC_ALL=C.UTF-8, where Qt would write "18 Dec 2026 19:02:00" and "2.00 KiB".
    QTemporaryDir dir;
    QFile file(dir.filePath("Fonder.mdb"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    // Written out before the time is set; otherwise the data would reach the disk at close and
    // move the modification time to now.
    file.flush();
    QVERIFY(
        file.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(19, 2)), QFileDevice::FileModificationTime));
    file.close();
    QFile larger(dir.filePath("Större.mdb"));
    QVERIFY(larger.open(QIODevice::WriteOnly));
    // 1048565 bytes / 1024 = 1023.989, just under the step to MiB, which gives a long size text to
    // test the column width with.
    larger.write(QByteArray(1024 * 1024 - 11, 'x')); // "1 023,99 KiB"
    larger.close();
    QString date, size;
    QStringList cut;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        d->setViewMode(QFileDialog::Detail);
        auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        QAbstractItemModel* model = view->model();
        // The file model reads the folder in the background, so the rows appear only after a
        // while; the wait lets events run for up to two seconds.
        const bool listed = QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; }, 2000);
        // Closes the dialog so that openFileName can return; the date is then still empty and its
        // check fails.
        if (!listed) return d->reject();
        QModelIndex row = model->index(0, 0, view->rootIndex());
        // The sort order is not relied on: with two rows, if the first is not this file the second
        // is.
        if (row.data().toString() != QStringLiteral("Fonder.mdb"))
            row = model->index(1, 0, view->rootIndex());
        // Column 1 holds the size and column 3 the modification date; column 2, the file type, is
        // only included in the width check below.
        size = row.siblingAtColumn(1).data().toString();
        date = row.siblingAtColumn(3).data().toString();
        // Each column as wide as its texts ("1 023,99 KiB", "2026-12-18 19:02"), none cut.
        QCoreApplication::processEvents();
        // The item view draws a text with this margin on both sides, so a column needs the text's
        // width plus twice the margin to show it uncut.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            for (int column = 1; column <= 3; ++column) {
                const QString text = model->index(r, column, view->rootIndex()).data().toString();
                if (view->fontMetrics().horizontalAdvance(text) + margins > view->columnWidth(column))
                    cut << text;
            }
        d->reject();
    });
    WidgetDialogs dialogs;
    FileDialogOptions options;
    options.folder = dir.path();
    options.mustExist = true;
    QCOMPARE(dialogs.openFileName(options), QString());
    QCOMPARE(date, QStringLiteral("2026-12-18 19:02"));
    // The expected text is built with an explicit Swedish locale, which leaves the unit's spelling
    // to Qt; the next check makes sure that the decimal comma is really there.
    QCOMPARE(size, QLocale(QLocale::Swedish, QLocale::Sweden).formattedDataSize(2048));
    QVERIFY2(size.contains(QStringLiteral("2,00")), qPrintable(size));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
}

QTEST_MAIN(TestSwedishDialogs)
#include "tst_swedishdialogs.moc"
