// The three export commands of the "Arkiv" menu, driven in the real window.
#include "../import/nextdialog.h"
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "import/csvtable.h"
#include "model/fundfile.h"
#include "platform/conversions.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// %1 is the holding's id, %2 its name, %3 the start price and %4 the curve choice with its scale.
// The price goes into the SQL as a bare number, so a fraction would need a decimal point.
const QString Holding = QStringLiteral(
    "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, SenasteKurs, "
    "PlottSkala, StartData) VALUES (%1, '%2', '123 456', '2005-01-03', 10, %3, 'Senaste : 0', '%4', 'x')");

// Two holdings under the same fund number, so that only KontoId tells their price points apart.
QStringList fundFile() {
    QStringList s{Holding.arg(1).arg("Alfa", "100", " 1. 2./15/-10"),
                  Holding.arg(2).arg("Beta", "50", "/15/-10")};
    // Beta gets one point a day from 2005-01-03. The changes cycle through -2 to 4 per cent, which
    // stays inside the 15/-10 scale.
    for (int i = 0; i < 20; ++i)
        s << QStringLiteral(
                 "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', %1, %2, 2)")
                 .arg(38355 + i)
                 .arg(i % 7 - 2);
    // Alfa's only point falls on Beta's first day. An export that picked points by fund number
    // alone would give Beta 21 prices instead of 20.
    s << "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', 38355, 0, 1)";
    return s;
}

// Finds a command by its object name and runs it as the menu would. A failed QVERIFY returns from
// this helper only: the test is marked as failed, but its caller goes on with the next line.
void trigger(FrmVesk& w, const char* name) {
    auto* action = w.findChild<QAction*>(QLatin1String(name));
    QVERIFY2(action, name);
    QVERIFY(action->isEnabled());
    action->trigger();
}

} // namespace

// Each test builds its own WindowFixture, so no window or file is shared between them. Where a
// command asks something, the file name and the expected message are queued before it is
// triggered, and expectNoOpenDialogs() follows.
class TestExports : public QObject {
    Q_OBJECT
private slots:
    void menuHoldsTheCommands();
    void chosenHoldingsPrices();
    void pricesNeedAChosenHolding();
    void registerOfTheFile();
    void registerValueAsTheGridShowsIt();
    void pricesReadBackChangeNothing_data();
    void pricesReadBackChangeNothing();
    void diagramAsShown();
    void cancelWritesNothing();
};

void TestExports::menuHoldsTheCommands() {
    WindowFixture f;
    FrmVesk& w = f.start();
    QStringList captions;
    // The ampersand that marks a caption's shortcut letter is dropped, so the letter may move
    // without breaking the test.
    for (const QAction* a : w.findChild<QMenu*>("mnuArkiv")->actions())
        captions << a->text().remove('&');
    for (const char* caption : {"Exportera kurser...", "Exportera register...", "Spara diagram som bild..."})
        QVERIFY2(captions.contains(QLatin1String(caption)), caption);
}

void TestExports::chosenHoldingsPrices() {
    WindowFixture f;
    const QString file = f.makeFundFile("Fonder.mdb", fundFile());
    f.setStartSettings(file);
    FrmVesk& w = f.start();
    // Rows count from 0 and ids from 1, so row 1 is the holding with KontoId 2.
    ui(w).lstFonder->setCurrentRow(1); // Beta
    const QString out = f.appFolder() + "Beta kurser.csv";
    f.dialogs.setNextFileName(out);
    f.dialogs.expectMsgBox("20 kurser har sparats", Dialogs::Ok);
    trigger(w, "mnuExportPrices");
    f.expectNoOpenDialogs();
    // This is the name the dialog proposed, made from the holding's name, and not the path given
    // as the answer.
    QCOMPARE(f.dialogs.fileDialogs.last().fileName, QStringLiteral("Beta kurser.csv"));

    QFile csv(out);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const CsvTable::Table table = CsvTable::parse(bytes);
    // One heading and Beta's 20 points.
    QCOMPARE(table.records.size(), 21);
    QCOMPARE(table.records[0].fields, (QStringList{"Datum", "Kurs", "Förändring %"}));
    // The price is the start price moved by the change: 50 less 2 % is 49.
    QCOMPARE(table.records[1].fields, (QStringList{"2005-01-03", "49", "-2"}));
    // The last point has i = 19: 19 % 7 - 2 = 3, so 50 plus 3 % is 51,5, on day 38374.
    QCOMPARE(table.records[20].fields, (QStringList{"2005-01-22", "51,5", "3"}));
}

void TestExports::pricesNeedAChosenHolding() {
    WindowFixture f;
    const QString file = f.makeFundFile("Fonder.mdb", fundFile());
    f.setStartSettings(file);
    FrmVesk& w = f.start();
    QTest::mouseClick(control(w, "imgGrafNr"), Qt::LeftButton); // the list now chooses curves
    f.dialogs.expectMsgBox("Välj först ett innehav", Dialogs::Ok);
    trigger(w, "mnuExportPrices");
    f.expectNoOpenDialogs();
    // The command must stop at the message, before it asks for a file name.
    QVERIFY(f.dialogs.fileDialogs.isEmpty());
}

void TestExports::registerOfTheFile() {
    WindowFixture f;
    const QString file = f.makeFundFile("Fonder.mdb", fundFile());
    f.setStartSettings(file);
    FrmVesk& w = f.start();
    const QString out = f.appFolder() + "register.csv";
    f.dialogs.setNextFileName(out);
    f.dialogs.expectMsgBox("Registret med 2 innehav har sparats", Dialogs::Ok);
    trigger(w, "mnuExportRegister");
    f.expectNoOpenDialogs();
    // The proposed name comes from the fund file's base name, while the answer above is a
    // different name.
    QCOMPARE(f.dialogs.fileDialogs.last().fileName, QStringLiteral("Fonder register.csv"));
    const CsvTable::Table table = CsvTable::read(out);
    QCOMPARE(table.records.size(), 3);
    QCOMPARE(table.records[1].fields.mid(0, 3), (QStringList{"1", "Alfa", "123 456"}));
    QCOMPARE(table.records[2].fields.mid(0, 3), (QStringList{"2", "Beta", "123 456"}));
}

void TestExports::registerValueAsTheGridShowsIt() {
    // The example file: holding 2 has booked an annual statement, so the value it keeps is its start value.
    WindowFixture f;
    FrmVesk& w = f.start();
    const QString file = w.document().path();
    const QString out = f.appFolder() + "register.csv";
    f.dialogs.setNextFileName(out);
    f.dialogs.expectMsgBox("Registret med 6 innehav har sparats", Dialogs::Ok);
    trigger(w, "mnuExportRegister");
    f.expectNoOpenDialogs();
    const CsvTable::Table table = CsvTable::read(out);
    QCOMPARE(table.records.size(), 7);
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton); // the holdings grid
    QCoreApplication::processEvents();
    auto* view = w.findChild<QTableView*>("DBGrid");
    QVERIFY(view && view->model());
    const QAbstractItemModel* grid = view->model();
    // Reads both sides as numbers, so that a difference in formatting alone does not count. Text
    // that is no number becomes -1.
    auto number = [](const QString& text) {
        double value = 0;
        return Conv::toNumber(text, &value) ? value : -1.0;
    };
    for (int row = 0; row < 6; ++row) {
        const QString shown = grid->index(row, Col::VardeKr).data().toString();
        // Without this check two unreadable texts would both become -1 and pass as equal.
        QVERIFY2(number(shown) > 0, qPrintable(shown));
        // Record 0 is the heading, so grid row 0 belongs to record 1. Field 6 is the value column.
        QCOMPARE(number(table.records[row + 1].fields[6]), number(shown));
    }
    // Proves that the comparison above can tell the two apart: if the stored value equalled the
    // grid's, a register that merely copied the column would pass too.
    const double kept = f.sqlValue(file, "SELECT \"VärdeKr\" FROM FONDDATA WHERE KontoId = 2").toDouble();
    QVERIFY(kept != number(grid->index(1, Col::VardeKr).data().toString()));
}

void TestExports::pricesReadBackChangeNothing_data() {
    QTest::addColumn<int>("row");
    // Holding 2 has booked an annual statement; holding 6 has no fund number.
    for (int row = 0; row < 6; ++row)
        QTest::addRow("holding %d", row + 1) << row;
}

void TestExports::pricesReadBackChangeNothing() {
    QFETCH(int, row);
    WindowFixture f;
    FrmVesk& w = f.start();
    const QString file = w.document().path();
    ui(w).lstFonder->setCurrentRow(row);
    // Taken after the row is chosen, so that anything the choice itself stores is already part of
    // the picture.
    const QString before = PriceFixture::tables(f, file);

    const QString out = f.appFolder() + "kurser.csv";
    f.dialogs.setNextFileName(out);
    // No count in the text, since the number of prices may differ between holdings.
    f.dialogs.expectMsgBox("kurser har sparats", Dialogs::Ok);
    trigger(w, "mnuExportPrices");
    // The click on the import button has to be arranged before the import command is triggered, as
    // must the file name: the same file that was just written.
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>("cmdImportera")->click(); });
    f.dialogs.setNextFileName(out);
    trigger(w, "mnuImport");
    f.expectNoOpenDialogs();
    QVERIFY(!f.dialogs.fileDialogs.isEmpty());
    QCOMPARE(PriceFixture::tables(f, file), before);
}

void TestExports::diagramAsShown() {
    WindowFixture f;
    const QString file = f.makeFundFile("Fonder.mdb", fundFile());
    f.setStartSettings(file);
    FrmVesk& w = f.start();
    ui(w).lstFonder->setCurrentRow(1);
    const QString out = f.appFolder() + "diagram.png";
    f.dialogs.setNextFileName(out);
    f.dialogs.expectMsgBox("Diagrammet har sparats", Dialogs::Ok);
    trigger(w, "mnuSaveDiagram");
    f.expectNoOpenDialogs();
    QImage saved;
    QVERIFY(saved.load(out, "PNG"));
    QWidget* panel = control(w, "panDiagram");
    QCOMPARE(saved.size(), panel->grab().size());
    // The panel is grabbed again after saving. Both pictures are brought to one format first,
    // because QImage compares pictures of different formats as unequal.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             panel->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestExports::cancelWritesNothing() {
    WindowFixture f;
    const QString file = f.makeFundFile("Fonder.mdb", fundFile());
    f.setStartSettings(file);
    FrmVesk& w = f.start();
    // Listed once the window is up, so that files made at the start do not count as written by the
    // commands.
    const QStringList before = QDir(f.appFolder()).entryList(QDir::Files);
    for (const char* command : {"mnuExportRegister", "mnuSaveDiagram"}) {
        // An empty file name stands for a cancelled dialog. No message is queued either, as
        // nothing was saved.
        f.dialogs.setNextFileName(QString());
        trigger(w, command);
    }
    f.expectNoOpenDialogs();
    QCOMPARE(QDir(f.appFolder()).entryList(QDir::Files), before);
}

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
