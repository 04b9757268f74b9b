/*
 * Checks what choosing a holding in the fund list does to the status bar, the start-data labels,
 * the title and the diagram, and how keys, damaged rows and long lists fare. init() starts a
 * window before each test and keeps the fund file's path, so a check can read the row itself and
 * compare it with what the window shows. Some tests change the file by SQL while the window is
 * open, and the change shows once the line is chosen. Setting the row that is already current is
 * no change, so a test has to come from another line.
 */
#include "pricefixture.h"

#include "diagram/ui/diagramview.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "tools/formatlongdate.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <memory>

using namespace PriceFixture;

class TestFundList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choosingShowsTheHolding_data();
    void choosingShowsTheHolding();
    void choosingAgainShowsWhatWasWrittenSince();
    void arrowKeysInTheList();
    void enterInTheListGoesToThePriceBox();
    void theListShownAtStartOrAfterOpenTakesTheKeys();
    void listButtonOpensAndCloses();
    void damagedFileEndsTheProgram_data();
    void damagedFileEndsTheProgram();
    void markupInTheFileIsShownAsItStands();
    void theScreenShowsEachHoldingChosenAsAFreshPaint();
    void longListReachesItsEnd_data();
    void longListReachesItsEnd();

private:
    // Reads one column of the holding's row from the file, past the window. The column name is put
    // in double quotes because some names hold letters outside ASCII, such as PlottFärg; the id is
    // bound as a parameter.
    QVariant field(int kontoId, const QString& column) const {
        return f->sqlValue(path, "SELECT \"" + column + "\" FROM FONDDATA WHERE KontoId = ?", {kontoId});
    }

    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

// Qt Test calls this before each test function and again before each data row, so no row sees what
// another one chose or wrote. start() also fills in path.
void TestFundList::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings(), &path);
}

void TestFundList::cleanup() {
    f.reset();
    w = nullptr;
}

// The nine items follow the label numbers given in the test, which leave out 5, so the sixth item
// belongs to label 6. A price such as 12,50 among the items stands as 12,5 in startPrice, without
// the trailing zero.
void TestFundList::choosingShowsTheHolding_data() {
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items"); // lblFraData 0-4 and 6-9
    QTest::addColumn<QString>("startPrice");
    QTest::addColumn<QStringList>("latest"); // panels 4, 5, 6
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    const QStringList noPrice{"Senaste :", "%", "-"};
    // The first row's scale comes after its curve selection.
    QTest::newRow("first row, no price yet")
        << 1 << " 1. Alfa" << QStringList{"123 456", "2005-03-01", "10,0000", "1000", "50", "", "", "", ""}
        << "100" << noPrice << 30 << -20;
    QTest::newRow("a single share keeps the decimals of its value")
        << 3 << " 3. Beta" << QStringList{"999 999", "2005-06-01", "1,0000", "12,50", "10", "", "", "", ""}
        << "12,5" << noPrice << 45 << -30;
    // The start price is 500 / 10 shares = 50. The latest price 55 is (55 - 50) / 50 = 10 % above
    // it, and 10 shares are worth 550.
    QTest::newRow("stored latest figures")
        << 7 << " 7. Gamma" << QStringList{"222 333", "2005-04-01", "10,0000", "500", "20", "", "", "", ""}
        << "50" << QStringList{"Senaste : 55,00", "10 %", "550"} << 15 << -10;
    // The start price comes from the first start data, 8000 / 100 shares = 80, so 88 is a rise of
    // 10 %. The value is counted with today's shares instead: 120 * 88 = 10560.
    QTest::newRow("booked annual statement: first start data above, today's below")
        << 12 << "12. Delta" << QStringList{"444 555",    "2004-01-10", "100,0000", "8000", "",
                                            "2006-01-15", "120,0000",   "10800",    "40"}
        << "80" << QStringList{"Senaste : 88,00", "10 %", "10560"} << 30 << -20;
}

void TestFundList::choosingShowsTheHolding() {
    QFETCH(int, kontoId);
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QFETCH(QString, startPrice);
    QFETCH(QStringList, latest);
    QFETCH(int, top);
    QFETCH(int, bottom);

    // Another line first, so that choosing this one is a change.
    ui(*w).lstFonder->setCurrentRow(kontoId == 20 ? 0 : rowOf(*w, 20));
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, kontoId));
    settleDiagram();

    QCOMPARE(ui(*w).lstFonder->currentItem()->text(), line);
    QVERIFY(w->state().oneHoldingShown);
    QCOMPARE(ui(*w).staBar->text(2), field(kontoId, "Fond").toString());
    QCOMPARE(ui(*w).fraStartData->title(), "StartData " + line + "  " + field(kontoId, "Namn").toString());
    QCOMPARE(ui(*w).staBar->tag(3), startPrice);
    QCOMPARE(ui(*w).staBar->text(3), "Startkurs : " + startPrice);
    // Label 5 has no expected text here, so positions maps the running index to the label's
    // number: items[5] is compared with lblFraData[6].
    const QList<int> positions{0, 1, 2, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < positions.size(); ++i)
        QCOMPARE(ui(*w).lblFraData[positions[i]]->text(), items[i]);
    QCOMPARE(ui(*w).staBar->text(4), latest[0]);
    QCOMPARE(ui(*w).staBar->text(5), latest[1]);
    QCOMPARE(ui(*w).staBar->text(6), latest[2]);
    QCOMPARE(w->windowTitle(),
             "   Kurvix  " + field(kontoId, "Fond").toString() + " Senaste uppdatering    " +
                 FormatLongDate(Conv::dateOfDayNumber(field(kontoId, "SenasteDatum").toInt())));

    // The holding's colour on the swatch, and its curve alone on its own scale.
    const int rgb = field(kontoId, "PlottFärg").toInt();
    // The colour is one number with red in the lowest byte, green in the next and blue above it:
    // 255 is pure red and 16711680 pure blue. The order is the reverse of QRgb's, so the number
    // cannot be given to QColor as it is.
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    QCOMPARE(ui(*w).shaPlottColor->palette().color(QPalette::Window), colour);
    QCOMPARE(ui(*w).lblColorNr->text(), QString::number(kontoId));
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, kontoId}));
    QCOMPARE(w->document().chosen().scale.top, top);
    QCOMPARE(w->document().chosen().scale.bottom, bottom);
    QCOMPARE(shownScaleTop(*w), top);
    QCOMPARE(shownScaleBottom(*w), bottom);
    QCOMPARE(control<QLabel>(*w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString::number(top));
    // The loop below would pass without a single check if nothing were drawn, so segments must
    // exist first.
    QVERIFY(!ui(*w).picDiagram->segments().isEmpty());
    for (const DiagramView::Segment& segment : ui(*w).picDiagram->segments())
        QCOMPARE(segment.rgb, rgb);
}

// Walks one holding through three prices: 55 from holdings(), 60 written by SQL and 66 typed in
// the box. Each time the list is led over holding 3, because choosing the current line again would
// be no change.
void TestFundList::choosingAgainShowsWhatWasWrittenSince() {
    const int kontoId = 7;
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, kontoId));
    settleDiagram();
    QCOMPARE(ui(*w).staBar->text(4), QString("Senaste : 55,00"));

    // Another program writes the holding's latest price; choosing the line again shows it.
    {
        QSqlQuery q(f->sql(path));
        QVERIFY(q.exec("UPDATE FONDDATA SET SenasteKurs = 'Senaste : 60,00' WHERE KontoId = 7"));
    }
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, 3));
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, kontoId));
    settleDiagram();
    QCOMPARE(ui(*w).staBar->text(4), QString("Senaste : 60,00"));

    // So is a price this program stores, and the other holdings stay as the file holds them.
    ui(*w).txtValue->setText("66");
    QTest::keyClick(ui(*w).txtValue, Qt::Key_Return);
    settleDiagram();
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, 3));
    settleDiagram();
    QCOMPARE(ui(*w).staBar->text(2), field(3, "Fond").toString());
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, kontoId));
    settleDiagram();
    QCOMPARE(ui(*w).staBar->text(4), QString("Senaste : 66,00"));
    QCOMPARE(field(kontoId, "SenasteKurs").toString(), QString("Senaste : 66,00"));
}

void TestFundList::arrowKeysInTheList() {
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, 3));
    ui(*w).lstFonder->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).lstFonder));

    QTest::keyClick(ui(*w).lstFonder, Qt::Key_Down);
    QCOMPARE(ui(*w).lstFonder->currentRow(), rowOf(*w, 7));
    QCOMPARE(ui(*w).staBar->text(2), QString("Gamma"));
    QCOMPARE(w->document().curveIds(), (QVector<int>{0, 7}));

    // Left and right move the diagram's time window, not the selection.
    const int leftEdge = shownLeftEdgeX(*w);
    QTest::keyClick(ui(*w).lstFonder, Qt::Key_Left);
    QCOMPARE(ui(*w).lstFonder->currentRow(), rowOf(*w, 7));
    QVERIFY(shownLeftEdgeX(*w) < leftEdge);

    QTest::mouseClick(ui(*w).cmdFondList, Qt::LeftButton); // the scroll closed the list; open it again
    // The list gets the focus before the spy is connected, so that the spy records nothing but the
    // change caused by the Right key.
    ui(*w).lstFonder->setFocus();
    // The scroll closing the list hands the keys straight to the diagram, through no button.
    QVector<QWidget*> focused;
    const auto spy = QObject::connect(qApp, &QApplication::focusChanged,
                                      [&](QWidget*, QWidget* now) { focused.append(now); });
    QTest::keyClick(ui(*w).lstFonder, Qt::Key_Right);
    // The slot writes to a local vector by reference and has no receiver object to end it, so it
    // is disconnected before that vector goes out of scope.
    QObject::disconnect(spy);
    QCOMPARE(ui(*w).lstFonder->currentRow(), rowOf(*w, 7));
    QCOMPARE(shownLeftEdgeX(*w), leftEdge);
    QCOMPARE(focused, (QVector<QWidget*>{ui(*w).picDiagram}));
}

void TestFundList::enterInTheListGoesToThePriceBox() {
    QVERIFY(ui(*w).panListFonder->isVisible());
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, 7));
    ui(*w).lstFonder->setFocus();
    QTest::keyClick(ui(*w).lstFonder, Qt::Key_Return);

    QVERIFY(ui(*w).panListFonder->isVisible());
    QCOMPARE(ui(*w).panListFonder->caption(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).txtValue));
    QVERIFY(ui(*w).cmdFondList->isEnabled());
    QVERIFY(shownListMode(*w) != ListMode::ChoosingColour);
    QCOMPARE(ui(*w).staBar->text(2), QString("Gamma"));
}

void TestFundList::theListShownAtStartOrAfterOpenTakesTheKeys() {
    // The list shows with its first line chosen: the arrows move on from it and Enter goes
    // to the price box, with no click in the list first.
    const auto arrowAndEnter = [this] {
        QVERIFY(ui(*w).panListFonder->isVisible());
        QCOMPARE(ui(*w).lstFonder->currentRow(), 0);
        QTest::keyClick(keyTarget(*w), Qt::Key_Down);
        QCOMPARE(ui(*w).lstFonder->currentRow(), 1);
        // A line is a two-character number, a full stop, a blank and the name, so the name begins
        // at index 4: " 3. Beta" gives Beta.
        QCOMPARE(ui(*w).staBar->text(2), ui(*w).lstFonder->item(1)->text().mid(4));
        QTest::keyClick(keyTarget(*w), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).txtValue));
    };
    arrowAndEnter();
    const QString other = f->makeFundFile(QStringLiteral("Andra.mdb"), holdings());
    f->dialogs.setNextFileName(other);
    ui(*w).mnuOpen->trigger();
    QCOMPARE(w->document().db().path(), other);
    arrowAndEnter();
}

void TestFundList::listButtonOpensAndCloses() {
    QVERIFY(ui(*w).panListFonder->isVisible());
    QTest::keyClick(keyTarget(*w), Qt::Key_F11);
    QVERIFY(!ui(*w).panListFonder->isVisible());
    QVERIFY(ui(*w).imgColor->isVisible());
    QVERIFY(ui(*w).imgGrafNr->isVisible());

    ui(*w).txtValue->setText("12");
    QTest::keyClick(keyTarget(*w), Qt::Key_F11);
    QVERIFY(ui(*w).panListFonder->isVisible());
    QCOMPARE(ui(*w).panListFonder->caption(), QString("Ny DagsKurs för..."));
    QCOMPARE(ui(*w).lstFonder->palette().color(QPalette::Text), QColor(128, 255, 128));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).lstFonder));
    QCOMPARE(ui(*w).txtValue->text(), QString());
    QCOMPARE(ui(*w).staBar->text(2), QString("Fond")); // the fund information is cleared
    QVERIFY(!ui(*w).imgColor->isVisible());
    QVERIFY(!ui(*w).imgGrafNr->isVisible());

    QTest::mouseClick(ui(*w).cmdFondList, Qt::LeftButton);
    QVERIFY(!ui(*w).panListFonder->isVisible());
}

void TestFundList::markupInTheFileIsShownAsItStands() {
    // Rendered as markup the heading would make the panel tall, the picture would be read.
    const QString fund = QStringLiteral("<h1>Stor</h1><img src=\"/dev/zero\">");
    // The fund text holds no single quote, so it can stand inside the SQL literal unescaped.
    f->runSql(path, {QStringLiteral("UPDATE FONDDATA SET Fond = '%1', FondNr = '<b>1</b>', "
                                    "\"KursVärde\" = '<h1>9</h1>' WHERE KontoId = 7")
                         .arg(fund)});
    ui(*w).lstFonder->setCurrentRow(rowOf(*w, 7));
    QLabel* name = ui(*w).staBar->panel(StatusBar::FundName);
    QCOMPARE(name->text(), fund);
    QCOMPARE(ui(*w).lblFraData[0]->text(), QString("<b>1</b>"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::Value), QString("<h1>9</h1>"));
    // A label with plain text in the same font gives the height of one line. A rendered heading
    // would need more, and 2 pixels are allowed for small differences between the labels.
    QLabel plain;
    plain.setFont(name->font());
    plain.setText(QStringLiteral("Stor"));
    for (QLabel* label : {name, ui(*w).lblFraData[0], ui(*w).staBar->panel(StatusBar::Value)})
        QVERIFY2(label->sizeHint().height() <= plain.sizeHint().height() + 2, qPrintable(label->text()));
}

void TestFundList::theScreenShowsEachHoldingChosenAsAFreshPaint() {
    // Only what changes is repainted: the status bar's panel, the start-data frame's caption. What
    // the screen shows is what the window paints afresh, whether the name grew or shrank.
    const QString fund = QStringLiteral("Fond med ett namn långt nog att inte rymmas i sin panel");
    f->runSql(path, {QStringLiteral("UPDATE FONDDATA SET Fond = '%1' WHERE KontoId = 7").arg(fund)});
    QLabel* name = ui(*w).staBar->panel(StatusBar::FundName);
    const QRect place = name->geometry();
    // Holding 7 has the long name and holding 3 a short one, so the panel sees the text grow and
    // then shrink again.
    for (int kontoId : {3, 7, 3}) {
        ui(*w).lstFonder->setCurrentRow(rowOf(*w, kontoId));
        settleDiagram();
        // Pending paint events are delivered here, so that the screen holds the repainted parts
        // before it is grabbed.
        QCoreApplication::processEvents();
        QCOMPARE(name->text(), field(kontoId, "Fond").toString());
        QCOMPARE(name->geometry(), place);
        // grabWindow() copies what stands on the screen, while w->grab() below makes the widgets
        // paint themselves anew. A part that was not repainted after the change shows as a
        // difference.
        const QImage onScreen = w->screen()->grabWindow(w->winId()).toImage();
        QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32),
                 w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

// damage is the SET part of an UPDATE, and logged is the log line's text up to the date that
// follows it directly.
void TestFundList::damagedFileEndsTheProgram_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("logged");

    QTest::newRow("scale without a slash") << "PlottSkala = '45'"
                                           << "Felaktig PlottSkala ListFonder_Click";
    QTest::newRow("scale that is no number") << "PlottSkala = 'a/b'"
                                             << "Felaktig PlottSkala ListFonder_Click";
    QTest::newRow("start data of the wrong shape") << "StartData = '2004-01-10¶100¶'"
                                                   << "Felaktig StartData ListFonder_Click";
}

// The choice is queued with a zero timer because exit() has an effect only while the event loop
// runs; exec() then returns the exit code to the test.
void TestFundList::damagedFileEndsTheProgram() {
    QFETCH(QString, damage);
    QFETCH(QString, logged);

    f->runSql(path, {"UPDATE FONDDATA SET " + damage + " WHERE KontoId = 20"});
    f->dialogs.expectMsgBox("Allvarligt DataBasFel i ListFonder index", Dialogs::Ok);
    // Chosen while the program runs: it ends, with the code of a failure.
    QTimer::singleShot(0, w, [this] { ui(*w).lstFonder->setCurrentRow(rowOf(*w, 20)); });
    // If the program did not end by itself, exec() would never return; after 5 seconds the guard
    // ends it with 99, which differs from the 1 expected.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    QCOMPARE(QApplication::exec(), 1);

    f->expectNoOpenDialogs();
    QCOMPARE(f->dialogs.shown.last().code, int(Dialogs::OkOnly));
    QVERIFY(!w->isVisible());
    QCOMPARE(ui(*w).lstFonder->currentRow(), 0);
    QFile log(f->appFolder() + "FonderLogg.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(logged + "2006-02-10"));
}

void TestFundList::longListReachesItsEnd_data() {
    QTest::addColumn<QSize>("screen");
    for (const QSize& size :
         {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)})
        QTest::newRow(qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height()))) << size;
}

void TestFundList::longListReachesItsEnd() {
    QFETCH(QSize, screen);
    QStringList statements;
    // The first arg() fills both %1 places with the id and the second fills %2 with the scale. Row
    // 1 also carries a curve selection in front: " 1./30/-20" against "30/-20" for the others.
    for (int id = 1; id <= 101; ++id)
        statements << QStringLiteral(
                          "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, "
                          "KursKr, Namn, SenasteKurs, PlottSkala, StartData) VALUES (%1, 'Fond nummer "
                          "%1', '123 456', '2005-03-01', 10, 100, 'Anna', '0', '%2', 'x')")
                          .arg(id)
                          .arg(id == 1 ? " 1./30/-20" : "30/-20");
    // The fixture from init() is replaced, and with it the window that w points to, so w has to be
    // set again before use. The screen size is given before start(), which builds the window.
    f = std::make_unique<WindowFixture>(Today);
    f->screen = screen;
    w = &start(*f, statements, &path);
    QListWidget* list = ui(*w).lstFonder;
    Panel* panel = ui(*w).panListFonder;
    QVERIFY(panel->isVisible());
    QCOMPARE(list->count(), 101);

    // The list lies inside its panel, and the panel inside the window.
    QVERIFY2(
        panel->rect().contains(list->geometry()),
        qPrintable(
            QString("list %1 in panel of height %2").arg(list->geometry().bottom()).arg(panel->height())));
    QVERIFY(panel->parentWidget()->rect().contains(panel->geometry()));

    // End shows the last line.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentRow(), 100);
    // The scroll caused by End is processed first, since visualItemRect() gives the place in the
    // viewport at the moment of the call.
    QApplication::processEvents();
    const QRect last = list->visualItemRect(list->item(100));
    QVERIFY2(list->viewport()->rect().contains(last), qPrintable(QString::number(last.bottom())));

    // Every line can be clicked: the last one, and the one before it, by the mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(99)).center());
    QCOMPARE(list->currentRow(), 99);
    // Rows count from 0 and the ids from 1, so row 99 holds fund number 100.
    QCOMPARE(ui(*w).staBar->text(2), QString("Fond nummer 100"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, last.center());
    QCOMPARE(list->currentRow(), 100);
    QCOMPARE(ui(*w).staBar->text(2), QString("Fond nummer 101"));
}

QTEST_MAIN(TestFundList)
#include "tst_fundlist.moc"
