// The example file's printed report: one page, and its totals the same as the totals panel's,
// holder by holder and for "Alla".
#include "reportfixture.h"

#include "platform/ui/panel.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ReportFixture;

namespace {

// The figures of a text in order, a number as its value and "–" as it stands.
QStringList figuresOf(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("–|-?\\d+(?:,\\d+)?"));
    QStringList figures;
    for (auto m = figure.globalMatch(text); m.hasNext();) {
        const QString hit = m.next().captured();
        figures << (hit == "–" ? hit : QString::number(QString(hit).replace(',', '.').toDouble(), 'f', 2));
    }
    return figures;
}

// The pages of a PDF file as pdftotext lays them out.
QStringList pagesOf(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
}

} // namespace

class TestExampleReport : public QObject {
    Q_OBJECT
private slots:
    void printedTotalsAreThePanelsOnOnePage();
};

void TestExampleReport::printedTotalsAreThePanelsOnOnePage() {
    WindowFixture f(Today);
    FrmVesk& w = f.startActive(); // no start file: the example
    QTemporaryDir out;
    const QString pdf = out.filePath("exempel.pdf");
    f.dialogs.setNextPrintSetup(true, pdf);
    ui(w).mnuPrint->trigger();
    QStringList pages = pagesOf(pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = pdfLines(pdf);
    const int heading = lines.indexOf("Total Summa för konto :");
    QVERIFY2(heading > 0, qPrintable(lines.join('\n')));

    // Ctrl+T, each name clicked in turn: its figures are those printed under its name.
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    auto* holders = w.findChild<QListWidget*>("lstTotal");
    auto* totals = w.findChild<QLabel*>("lblTotal");
    QVERIFY(ui(w).panTotal->isVisible());
    QCOMPARE(holders->count(), 4);
    QStringList blocks = lines.mid(heading + 1);
    for (int row = 0; row < holders->count(); ++row) {
        const QString name = holders->item(row)->text();
        QTest::mouseClick(holders->viewport(), Qt::LeftButton, {},
                          holders->visualItemRect(holders->item(row)).center());
        QVERIFY(totals->text().startsWith(name + '\n'));
        const QString panel = totals->text().mid(name.size());
        // A holder's block runs from the line that starts with the name to the next name.
        QVERIFY2(!blocks.isEmpty() && blocks.first().startsWith(name + ' '), qPrintable(blocks.join('\n')));
        QString printed = blocks.takeFirst().mid(name.size());
        while (!blocks.isEmpty() && !blocks.first().startsWith(holders->item(qMin(row + 1, 3))->text() + ' '))
            printed += '\n' + blocks.takeFirst();
        QCOMPARE(figuresOf(printed), figuresOf(panel));
        QVERIFY2(printed.contains("Startvärde") && printed.contains("Senaste Totalvärde") &&
                     printed.contains("Förändring") && printed.contains("Avkastning per år"),
                 qPrintable(printed));
    }
    QVERIFY(blocks.isEmpty());
    // Cilla's whole account, as the screen shows it: 250000 kr at the start, its latest price now.
    QTest::mouseClick(holders->viewport(), Qt::LeftButton, {},
                      holders->visualItemRect(holders->item(2)).center());
    QVERIFY2(!totals->text().contains("\n0,00   kr"), qPrintable(totals->text()));
    QVERIFY(lines.contains("Cilla Tarka Startvärde 250000 kr"));
    f.expectNoOpenDialogs();
}

QTEST_MAIN(TestExampleReport)
#include "tst_examplereport.moc"
