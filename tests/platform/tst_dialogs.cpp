/*
 * Checks the Qt dialogs that WidgetDialogs opens and the queued answers that PresetDialogs gives
 * in their place. A WidgetDialogs call blocks while its dialog is open, so a test first arms
 * whenShown with a lambda and then makes the call. The lambda runs inside the dialog's event loop,
 * copies what is shown into the test's locals and closes the dialog; the checks on those locals
 * follow once the call has returned. The preset tests queue answers instead, ask through MsgBox or
 * Dialogs::instance(), and then read back what was recorded.
 */
#include "platform/ui/widgetdialogs.h"
#include "presetdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using Buttons = QList<int>;

namespace {

// Runs `act` on the first modal dialog of type T once it is shown.
template <typename T> void whenShown(std::function<void(T*)> act) {
    // The callable lives on the heap because it has to reschedule itself after whenShown has
    // returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll]() {
        // With no modal dialog, or one of another type, the cast gives null and the poll looks
        // again 10 ms later. Once act has run nothing is rescheduled, so a second dialog needs a
        // second whenShown call.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            act(d);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    // Nothing is looked at yet: the first poll runs when an event loop turns, here the one inside
    // the dialog call made next. Arming after that call would be too late, since it returns only
    // when the dialog is closed.
    QTimer::singleShot(0, *poll);
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
    // Qt's dialogs keep their own settings; they go here, not into the user's configuration.
    QTemporaryDir m_qtSettings;

private slots:
    void initTestCase() {
        QVERIFY(m_qtSettings.isValid());
        // Done before the first test opens a dialog, so the path is already redirected when a
        // dialog looks up its settings.
        qputenv("XDG_CONFIG_HOME", m_qtSettings.path().toUtf8());
    }
    // Qt Test pairs these two by name: the _data slot fills the table, and msgBoxCodes runs once
    // per row.
    void msgBoxCodes_data();
    void msgBoxCodes();
    void msgBoxTitle();
    void colorAsRgbNumber();
    void saveFileName();
    void printerDialogOffersAPdfFile();
    void previewShowsThePaintedPage();
    void presetAnswers();
    void presetRecordsUnexpected();
    void presetFailsTheTest();
};

// The codes are sums: 36 is Yes/No with a question icon, 292 = 36 + 256 moves the default to No,
// and 308 = 292 + 16 turns the icon into a warning. The answers are 1 for OK, 2 for Cancel, 6 for
// Yes and 7 for No, not QMessageBox's own button values.
void TestDialogs::msgBoxCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes,
              no = QMessageBox::No;
    QTest::newRow("0 OK only") << 0 << Buttons{ok} << int(QMessageBox::NoIcon) << ok << ok << 1;
    QTest::newRow("48 OK, warning") << 48 << Buttons{ok} << int(QMessageBox::Warning) << ok << ok << 1;
    QTest::newRow("33 OK/Cancel, cancel")
        << 33 << Buttons{ok, cancel} << int(QMessageBox::Question) << ok << cancel << 2;
    QTest::newRow("36 Yes/No, yes") << 36 << Buttons{yes, no} << int(QMessageBox::Question) << yes << yes
                                    << 6;
    QTest::newRow("292 No default") << 292 << Buttons{yes, no} << int(QMessageBox::Question) << no << no << 7;
    // Presses the button that is not the default, so an answer taken from the default would come
    // back as 7 instead of 6.
    QTest::newRow("308 warning, No default")
        << 308 << Buttons{yes, no} << int(QMessageBox::Warning) << no << yes << 6;
    QTest::newRow("324 information, No default")
        << 324 << Buttons{yes, no} << int(QMessageBox::Information) << no << no << 7;
}

void TestDialogs::msgBoxCodes() {
    QFETCH(int, code);
    QFETCH(Buttons, buttons);
    QFETCH(int, icon);
    QFETCH(int, defaultButton);
    QFETCH(int, press);
    QFETCH(int, answer);
    Buttons seen;
    // NoIcon is 0, so -1 keeps a box that was never read apart from one without an icon.
    int seenIcon = -1, seenDefault = -1;
    QString text;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            seen << box->standardButton(b);
        // Button order follows the platform's style, so both lists are sorted by value and only
        // their contents are compared.
        std::sort(seen.begin(), seen.end());
        seenIcon = box->icon();
        seenDefault = box->standardButton(box->defaultButton());
        text = box->text();
        // The click ends the box's event loop and lets msgBox return. It comes last, after the box
        // has been read.
        box->button(QMessageBox::StandardButton(press))->click();
    });
    WidgetDialogs dialogs;
    QCOMPARE(dialogs.msgBox(QStringLiteral("Rad 1\r\nRad 2"), code), answer);
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(seen, buttons);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenDefault, defaultButton);
    // The CR LF pair passed in has to reach the box as a single line feed.
    QCOMPARE(text, QStringLiteral("Rad 1\nRad 2"));
}

void TestDialogs::msgBoxTitle() {
    QStringList titles;
    // One lambda serves both boxes, but whenShown is armed anew before each call because it acts
    // once. The first call gives no title and so shows the default one.
    auto answer = [&](QMessageBox* box) {
        titles << box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    };
    WidgetDialogs dialogs;
    whenShown<QMessageBox>(answer);
    dialogs.msgBox(QStringLiteral("a"));
    whenShown<QMessageBox>(answer);
    dialogs.msgBox(QStringLiteral("b"), 0, QStringLiteral("Egen titel"));
    QCOMPARE(titles, (QStringList{"Kurvix", "Egen titel"}));
}

void TestDialogs::colorAsRgbNumber() {
    WidgetDialogs dialogs;
    QColor shownAt;
    QString title;
    whenShown<QColorDialog>([&](QColorDialog* d) {
        // Read before the new colour is set, so it holds the colour the dialog was opened with.
        shownAt = d->currentColor();
        title = d->windowTitle();
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    // Red in the low byte: 0x0000FF is pure red.
    QCOMPARE(dialogs.chooseColor(QStringLiteral("Plottingfärger"), 0x0000FF),
             std::optional<int>(10 + 20 * 256 + 30 * 65536));
    QCOMPARE(shownAt, QColor(255, 0, 0));
    QCOMPARE(title, QStringLiteral("Plottingfärger"));

    // A cancelled choice gives no value at all, which keeps it apart from 0, the number for black.
    whenShown<QColorDialog>([](QColorDialog* d) { d->reject(); });
    QCOMPARE(dialogs.chooseColor(QStringLiteral("Plottingfärger"), 0), std::nullopt);
}

void TestDialogs::saveFileName() {
    QTemporaryDir dir;
    FileDialogOptions options;
    options.title = QStringLiteral("  Skapa ny Fil");
    options.filter = QStringLiteral("Access97 mdb (*.mdb)");
    options.folder = dir.path();
    options.defaultSuffix = QStringLiteral("mdb");
    QString title;
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        // The name is given without an ending; the ".mdb" in the result comes from defaultSuffix.
        d->selectFile(QStringLiteral("Nyfil"));
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so QFileDialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
    });
    WidgetDialogs dialogs;
    QCOMPARE(dialogs.saveFileName(options), dir.path() + QStringLiteral("/Nyfil.mdb"));
    QCOMPARE(title, options.title);
    QCOMPARE(filters, QStringList{options.filter});

    // The same options serve for opening a file; cancelling gives an empty name.
    whenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    QCOMPARE(dialogs.openFileName(options), QString());
}

void TestDialogs::printerDialogOffersAPdfFile() {
    // The test machine has no printer installed, as a fresh one.
    QStringList destinations;
    // Starts as true so that the last check fails unless the dialog was read and had the option
    // off.
    bool selection = true;
    whenShown<QPrintDialog>([&](QPrintDialog* d) {
        // Gathers the items of the combo boxes found in the dialog, as the test does not depend on
        // which one lists the printers.
        for (const QComboBox* box : d->findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i)
                destinations << box->itemText(i);
        selection = d->testOption(QAbstractPrintDialog::PrintSelection);
        d->reject();
    });
    WidgetDialogs dialogs;
    QPrinter printer;
    QVERIFY(!dialogs.printSetup(&printer));
    QVERIFY2(destinations.contains(QStringLiteral("Print to File (PDF)")),
             qPrintable(destinations.join('|')));
    QVERIFY(!selection);
}

void TestDialogs::previewShowsThePaintedPage() {
    int pages = 0;
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        if (auto* preview = d->findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
        d->reject();
    });
    int painted = 0;
    WidgetDialogs dialogs;
    QPrinter printer;
    // The preview may ask for the page again, so the test requires at least one painting, not
    // exactly one. The painter never starts a new page, hence the single page expected.
    dialogs.printPreview(&printer, [&](QPrinter* p) {
        QPainter painter(p);
        painter.drawText(100, 100, QStringLiteral("Prov"));
        ++painted;
    });
    QVERIFY(painted > 0);
    QCOMPARE(pages, 1);
}

void TestDialogs::presetAnswers() {
    {
        // While it lives, the preset is what Dialogs::instance() returns; the inner block ends
        // that before the last two checks.
        PresetDialogs preset;
        QCOMPARE(&Dialogs::instance(), static_cast<Dialogs*>(&preset));
        // Message box answers are used in the order queued. This one accepts any text, while the
        // next requires "radera" to occur in the text shown.
        preset.expectMsgBox(Dialogs::No);
        preset.expectMsgBox(QStringLiteral("radera"), Dialogs::Yes);
        preset.setNextFileName(QStringLiteral("/tmp/a.mdb"));
        preset.setNextColor(255);
        preset.setNextPrintSetup(true);
        QCOMPARE(MsgBox(QStringLiteral("Spara?"), Dialogs::YesNoQuestion), int(Dialogs::No));
        QCOMPARE(MsgBox(QStringLiteral("Vill du radera?"), 308, QStringLiteral("T")), int(Dialogs::Yes));
        QCOMPARE(Dialogs::instance().openFileName({}), QStringLiteral("/tmp/a.mdb"));
        QCOMPARE(Dialogs::instance().chooseColor(QStringLiteral("Plottingfärger"), 0),
                 std::optional<int>(255));
        // The queued answer is enough here, so no printer is needed.
        QVERIFY(Dialogs::instance().printSetup(nullptr));
        QCOMPARE(preset.shown.size(), 2);
        QCOMPARE(preset.shown[1].text, QStringLiteral("Vill du radera?"));
        QCOMPARE(preset.shown[1].code, 308);
        QCOMPARE(preset.shown[1].title, QStringLiteral("T"));
        QCOMPARE(preset.colorTitles, QStringList{QStringLiteral("Plottingfärger")});
        QVERIFY(preset.unexpected.isEmpty());
        QVERIFY(preset.unused().isEmpty());
    }
    // Gone again: the silent stand-in answers without showing anything.
    QCOMPARE(MsgBox(QStringLiteral("x"), Dialogs::YesNoQuestion), int(Dialogs::Ok));
    QCOMPARE(Dialogs::instance().saveFileName({}), QString());
}

void TestDialogs::presetRecordsUnexpected() {
    PresetDialogs preset;
    // Strict mode would fail the test at the first unexpected question; without it the questions
    // are only recorded and can be counted.
    preset.setStrict(false);
    // The question below has another text. That uses up this expectation, as unused() no longer
    // lists it, and the record names the text that was awaited.
    preset.expectMsgBox(QStringLiteral("Felaktig"), Dialogs::Ok);
    preset.setNextPrintSetup(false);
    QCOMPARE(MsgBox(QStringLiteral("Annan text")), int(Dialogs::Ok));       // wrong text
    QCOMPARE(MsgBox(QStringLiteral("Ingen väntad"), 36), int(Dialogs::Ok)); // nothing queued
    QCOMPARE(preset.saveFileName({QStringLiteral("Spara"), {}, {}, {}, {}, false, false}), QString());
    QCOMPARE(preset.chooseColor(QStringLiteral("Färg"), 0), std::nullopt);
    // Two message boxes, one file name and one colour. The queued print setup was never asked for,
    // so it shows up in unused() instead.
    QCOMPARE(preset.unexpected.size(), 4);
    QVERIFY(preset.unexpected[0].contains(QStringLiteral("Felaktig")));
    QVERIFY(preset.unexpected[1].contains(QStringLiteral("Ingen väntad")));
    QCOMPARE(preset.unused(), QStringList{QStringLiteral("print setup cancel")});
    preset.clear();
    QVERIFY(preset.unexpected.isEmpty() && preset.unused().isEmpty());
}

void TestDialogs::presetFailsTheTest() {
    {
        PresetDialogs preset;
        // Applies to the next check made, which is the one inside the preset when MsgBox finds
        // nothing queued. Should no check follow, Qt Test reports that as a failure too.
        QEXPECT_FAIL("", "a box nobody expected fails the test where it comes", Continue);
        MsgBox(QStringLiteral("Ingen väntad"));
    }
    {
        PresetDialogs preset;
        preset.expectMsgBox(Dialogs::Yes);
        // The awaited failure comes from the preset's destructor at the closing brace, so this
        // must stand inside the block.
        QEXPECT_FAIL("", "an answer never asked for fails the test at the end", Continue);
    }
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
