// Start-up, the welcome phase, the activation and shutdown of the main window.
#include "app/frmvesk.h"
#include "app/screenfit.h"
#include "app/startup.h"
#include "diagram/ui/diagramview.h"
#include "platform/appsettings.h"
#include "platform/conversions.h"
#include "platform/ui/panel.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

// The row gives no KontoId: the tests count on the holdings getting 1, 2, 3 in the order they are
// inserted, and point() refers to them by that number. plottSkala is stored as given, in the form
// selection/top/bottom, so " 1./15/-10" selects row 1 with the range 15 to -10. The texts go in
// unescaped, so an apostrophe in one of them would break the statement.
QString holding(const QString& fond, const QString& plottSkala, double kurs = 100,
                const QString& fondNr = "111 111") {
    // The first arg() fills %1 and %2 together; the later calls each take the lowest number left,
    // %3 and then %4, so their order must follow the numbering. arg() writes a double with a
    // decimal point in any locale, as SQL needs.
    return QStringLiteral("INSERT INTO FONDDATA (Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, Namn, "
                          "\"PlottFärg\", SenasteKurs, PlottSkala) VALUES ('%1', '%2', '2005-01-03', 10, %3, "
                          "'Anna', 255, '0', '%4')")
        .arg(fond, fondNr)
        .arg(kurs)
        .arg(plottSkala);
}

// The values go in by position, without column names: fund number, day number, y and KontoId. The
// fund number is fixed to the default of holding(), so a holding given another number would not
// match its points.
QString point(int kontoId, const QDate& day, int y) {
    return QStringLiteral("INSERT INTO PLOTTDATA VALUES ('111 111', %1, %2, %3)")
        .arg(Conv::dayNumber(day))
        .arg(y)
        .arg(kontoId);
}

// Entry 0 of the list is lblMonth_1, the month at the left edge, and the last entry is
// lblMonth_12.
QStringList monthLabels(FrmVesk& w) {
    QStringList out;
    for (int k = 1; k <= 12; ++k)
        out << control<QLabel>(w, QStringLiteral("lblMonth_%1").arg(k))->text();
    return out;
}

// Reads the range from the file and not from the window, so the tests see what a start has stored
// there. An absent row or a NULL gives an empty string.
QString plottSkala(WindowFixture& f, const QString& path, int kontoId) {
    return f.sqlValue(path, "SELECT PlottSkala FROM FONDDATA WHERE KontoId = ?", {kontoId}).toString();
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison of
// two results means something only if the first one has content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each window test makes its own WindowFixture and writes the fund file and start settings before
// start(), because the window reads them while starting. start() brings the window past the
// welcome phase, while start(false) leaves it there. A slot ending in _data supplies the rows for
// the slot of the same name, which Qt Test runs once per row.
class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void noSettingOpensExample();
    void firstTemporariesAreNotedInTheirOwnFolder();
    void deletedStartFileFallsBackToExample();
    void startXSetsViewMode_data();
    void startXSetsViewMode();
    void monthWindowFollowsToday_data();
    void monthWindowFollowsToday();
    void screenRatio_data();
    void screenRatio();
    void frameFitsTheWorkArea_data();
    void frameFitsTheWorkArea();
    void welcomePhase();
    void ctrlQInTheWelcomeEndsTheProgram();
    void titleNamesTheFile();
    void fileWithoutHoldings();
    void oneHolding();
    void firstRowWithoutSlashFitsAllRanges();
    void damagedRangesDoNotEndTheProgram();
    void selectionNamingNoHoldingUsesAllScale();
    void lowScalesOfAllHoldingsShowTheFloor();
    void noFundFileIsRefusedUnchanged();
    void closingClosesTheFundFile();
    void closingWithTheFocusInTheBox();
};

void TestStartUp::noSettingOpensExample() {
    WindowFixture f(Today);
    FrmVesk& w = f.start();
    QCOMPARE(w.document().db().path(), f.appFolder() + "Tarka_exempel.mdb");
    QVERIFY(QFile::exists(f.appFolder() + "Db0.dat"));
    QVERIFY(w.document().db().isOpen());
    QVERIFY(ui(w).lstFonder->count() >= 5);
    // With no setting to begin with, opening the example must not create one. When a setting names
    // a file that is gone, the example's path is stored instead, see
    // deletedStartFileFallsBackToExample().
    QVERIFY(!AppSettings::value(AppSettings::StartPathKey).isValid());
    QVERIFY(!AppSettings::value(AppSettings::StartXKey).isValid());
    // The example's curves are on screen at once.
    QVERIFY(!ui(w).picDiagram->segments().isEmpty());
    f.expectNoOpenDialogs();
}

// The template and the example written at a first start are noted, so that a start killed while
// writing them leaves nothing a later start cannot clear, and noted in this program folder, not in
// the folder of a window that ran before.
void TestStartUp::firstTemporariesAreNotedInTheirOwnFolder() {
    QString earlierFolder;
    {
        // The inner block ends this fixture before the next one starts, in the same process.
        // Anything the program remembers from the first window would therefore still be there for
        // the second.
        WindowFixture earlier;
        earlier.start();
        earlierFolder = earlier.appFolder();
    }
    // The folder must be gone here, or the last check of this test would prove nothing: only then
    // does its return show that the later window wrote to it.
    QVERIFY(!QFileInfo::exists(earlierFolder));
    WindowFixture f;
    f.start();
    // The note is named after the process id, so each running program has its own.
    QFile note(f.appFolder() + ".Tillfälliga/" + QString::number(QCoreApplication::applicationPid()));
    QVERIFY(note.open(QIODevice::ReadOnly));
    // The paths in the note are percent-encoded and must be decoded before they can be compared
    // with the plain folder name.
    const QString noted = QUrl::fromPercentEncoding(note.readAll());
    // A temporary lies beside its target and is named after it, with a dot before and more after:
    // for Db0.dat the note must contain the folder followed by ".Db0.dat.". The varying end of the
    // name is left out of the comparison.
    for (const char* name : {"Db0.dat", "Tarka_exempel.mdb"})
        QVERIFY2(noted.contains(f.appFolder() + "." + name + "."), qPrintable(noted));
    QVERIFY2(!QFileInfo::exists(earlierFolder), "a later window wrote into an ended window's folder");
}

// Borta.mdb is never created. The view mode stored with it is dropped as well: 7 goes in, and both
// the setting and the window end at 1.
void TestStartUp::deletedStartFileFallsBackToExample() {
    WindowFixture f;
    f.setStartSettings(f.appFolder() + "Borta.mdb", "7");
    FrmVesk& w = f.start();
    const QString example = f.appFolder() + "Tarka_exempel.mdb";
    QCOMPARE(w.document().db().path(), example);
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), example);
    QCOMPARE(AppSettings::value(AppSettings::StartXKey).toString(), QString("1"));
    QCOMPARE(w.state().ViewMode, 1);
}

// Only 7 and 30 are taken over as they are; the other rows must all end in mode 1, day by day. The
// caption names the view the menu item would switch to, not the one shown.
void TestStartUp::startXSetsViewMode_data() {
    QTest::addColumn<QString>("startX");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("absent") << QString() << 1 << "Visa Vecka för Vecka";
    QTest::newRow("week") << "7" << 7 << "Visa Dag för Dag";
    QTest::newRow("month") << "30" << 30 << "Visa Dag för Dag";
    QTest::newRow("zero") << "0" << 1 << "Visa Vecka för Vecka";
    QTest::newRow("text") << "vecka" << 1 << "Visa Vecka för Vecka";
    QTest::newRow("negative") << "-7" << 1 << "Visa Vecka för Vecka";
    // 4294967295 is 2^32 - 1, too large for a signed 32-bit int. It must count as invalid and not
    // wrap round to another number.
    QTest::newRow("too large") << "4294967295" << 1 << "Visa Vecka för Vecka";
}

void TestStartUp::startXSetsViewMode() {
    QFETCH(QString, startX);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    WindowFixture f;
    const QString path = f.makeFundFile("Mina.mdb", {holding("A", " 1./15/-10")});
    f.setStartSettings(path, startX);
    FrmVesk& w = f.start();
    QCOMPARE(w.state().ViewMode, mode);
    // The '&' only marks the shortcut letter in the menu text, so it is removed before comparing.
    QCOMPARE(ui(w).mnuVeckor->text().remove('&'), caption);
    // In day mode the two items offer different views, week and month. In week or month mode both
    // offer the way back to days and share one caption.
    QCOMPARE(ui(w).mnuMonth->text().remove('&'), mode == 1 ? QString("Visa Månad för Månad") : caption);
}

// The twelve months end with the current month up to the 15th and with the next month from the
// 16th. So 15 February 2006 gives March 2005 to February 2006, and the 16th gives April 2005 to
// March 2006. The December and November rows cover the turn of the year, where both year labels
// may show the same year.
void TestStartUp::monthWindowFollowsToday_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("leftYear");
    QTest::addColumn<QString>("rightYear");
    QTest::addColumn<QDate>("leftEdge");
    QTest::newRow("10th") << QDate(2006, 2, 10) << "Mars"
                          << "Feb"
                          << "2005"
                          << "2006" << QDate(2005, 3, 1);
    QTest::newRow("15th") << QDate(2006, 2, 15) << "Mars"
                          << "Feb"
                          << "2005"
                          << "2006" << QDate(2005, 3, 1);
    QTest::newRow("16th") << QDate(2006, 2, 16) << "April"
                          << "Mars"
                          << "2005"
                          << "2006" << QDate(2005, 4, 1);
    QTest::newRow("10 December") << QDate(2006, 12, 10) << "Jan"
                                 << "Dec"
                                 << "2006"
                                 << "2006" << QDate(2006, 1, 1);
    QTest::newRow("16 December") << QDate(2006, 12, 16) << "Feb"
                                 << "Jan"
                                 << "2006"
                                 << "2007" << QDate(2006, 2, 1);
    QTest::newRow("16 November") << QDate(2006, 11, 16) << "Jan"
                                 << "Dec"
                                 << "2006"
                                 << "2006" << QDate(2006, 1, 1);
}

void TestStartUp::monthWindowFollowsToday() {
    QFETCH(QDate, today);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, leftYear);
    QFETCH(QString, rightYear);
    QFETCH(QDate, leftEdge);
    WindowFixture f(today);
    // Both points are placed relative to today, so they fall inside the twelve months shown in
    // every row and there is a curve segment to measure.
    const QString path =
        f.makeFundFile("Mina.mdb", {holding("A", " 1./30/-20"), point(1, today.addDays(-30), 0),
                                    point(1, today.addDays(-1), 12)});
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    const QStringList months = monthLabels(w);
    QCOMPARE(months.first(), first);
    QCOMPARE(months.last(), last);
    QCOMPARE(control<QLabel>(w, "lbLeftYear")->text(), leftYear);
    QCOMPARE(control<QLabel>(w, "lblRightYear")->text(), rightYear);
    QCOMPARE(shownLeftEdgeX(w), Conv::dayNumber(leftEdge));
    // The curve on screen is drawn at the left edge the labels show.
    const auto& segs = ui(w).picDiagram->segments();
    QVERIFY(!segs.isEmpty());
    // The curve's x counts from the left edge. On 10 February 2006 the last point is 9 February
    // 2006 and the edge 1 March 2005, so x must be the difference of their day numbers. A curve
    // drawn against another edge than the labels would fail here.
    QCOMPARE(segs.last().line.p2().x(), double(Conv::dayNumber(today.addDays(-1)) - shownLeftEdgeX(w)));
    // The label reads like "Fredag 24 Februari 2006", so word 1 is the day of the month. value(1)
    // gives an empty string if the label has no second word, and the comparison then fails without
    // a crash.
    QCOMPARE(ui(w).lblPanDatum->text().split(' ').value(1), QString::number(today.day()));
}

// Width and height are the window's size before room is taken for its frame; screenRatio() works
// out the reduction itself, since the frame's size depends on the platform.
void TestStartUp::screenRatio_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("fontFactor");
    QTest::newRow("laid-out width") << QSize(800, 600) << 800 << 572 << 1.0;
    // The font factor is not always the ratio itself: at ratio 0.8 the text is set to 0.78, while
    // at 1.2 the two agree.
    QTest::newRow("ratio 0.8") << QSize(640, 600) << 640 << 456 << 0.78;
    // A wide screen that is not tall enough: the height decides the ratio (1.2).
    QTest::newRow("wide and low") << QSize(1920, 686) << 960 << 686 << 1.2;
}

void TestStartUp::screenRatio() {
    QFETCH(QSize, screen);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, fontFactor);
    WindowFixture f;
    f.screen = screen;
    FrmVesk& w = f.start(false);
    // The window with the frame round it lies on the screen, at its top left: a window that with its
    // frame is larger than the screen is made that much smaller, its shape kept.
    const QRect frame = w.frameGeometry();
    QCOMPARE(frame.topLeft(), QPoint(0, 0));
    QVERIFY2(QRect(QPoint(0, 0), screen).contains(frame),
             qPrintable(QString("%1 x %2").arg(frame.width()).arg(frame.height())));
    // k is the largest factor, at most 1, at which the window and its frame fit the screen. With a
    // frame of 2 pixels on each side and a screen of 800 x 600, the width gives 796 / 800 = 0.995
    // and the height more than 1, so k is 0.995 and the window about 796 x 569.
    const double k = std::min({1.0, double(screen.width() - (frame.width() - w.width())) / width,
                               double(screen.height() - (frame.height() - w.height())) / height});
    // Two pixels are allowed for the rounding to whole pixels.
    QVERIFY2(qAbs(w.width() - width * k) <= 2, qPrintable(QString::number(w.width())));
    QVERIFY2(qAbs(w.height() - height * k) <= 2, qPrintable(QString::number(w.height())));
    // 8.25 points is the size at ratio 1, so the 0.78 row expects about 6.44 points.
    QVERIFY(qAbs(ui(w).txtValue->font().pointSizeF() - 8.25 * fontFactor) < 0.05);
    // On screens up to 800 wide the list of holdings has a fixed 9 points, whatever the font
    // factor is.
    if (screen.width() <= 800) QCOMPARE(ui(w).lstFonder->font().pointSizeF(), 9.0);
}

void TestStartUp::frameFitsTheWorkArea_data() {
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("inner");
    QTest::addColumn<QRect>("place");
    // 1920 x 1080 with a title bar of 20 pixels: the window is as high as the work area less the bar.
    QTest::newRow("title bar") << QRect(0, 0, 1920, 1080) << QMargins(1, 20, 1, 1) << QSize(1510, 1080)
                               << QRect(1, 20, 1480, 1059);
    // A panel of 48 pixels on the left: the frame starts right of it.
    QTest::newRow("panel left") << QRect(48, 0, 1872, 1080) << QMargins(1, 20, 1, 1) << QSize(1000, 700)
                                << QRect(49, 20, 1000, 700);
    // The width decides: 796 / 800 is 0.995, and 572 * 0.995 is 569.1, so the height becomes 569
    // although 572 would have fitted. The shape is kept.
    QTest::newRow("too wide") << QRect(0, 0, 800, 600) << QMargins(2, 2, 2, 2) << QSize(800, 572)
                              << QRect(2, 2, 796, 569);
    QTest::newRow("no frame") << QRect(0, 0, 800, 600) << QMargins() << QSize(800, 572)
                              << QRect(0, 0, 800, 572);
}

// Needs no window: innerPlace() gets the work area, the frame's margins and the wanted inner size,
// and returns the inner rectangle. Adding the margins back must give a rectangle inside the work
// area.
void TestStartUp::frameFitsTheWorkArea() {
    QFETCH(QRect, workArea);
    QFETCH(QMargins, frame);
    QFETCH(QSize, inner);
    QFETCH(QRect, place);
    const QRect got = ScreenFit::innerPlace(workArea, frame, inner);
    QCOMPARE(got, place);
    QVERIFY(workArea.contains(got.marginsAdded(frame)));
}

void TestStartUp::welcomePhase() {
    WindowFixture f;
    StartUp::setWelcomeDuration(3000); // the one test that starts the real welcome phase
    FrmVesk& w = f.start(false);
    QVERIFY(ui(w).panFirstShow->isVisible());
    QVERIFY(!ui(w).panDiagram->isVisible());
    QVERIFY(!ui(w).mnuArkiv->isEnabled());
    QVERIFY(!ui(w).mnuShow->isEnabled());
    QVERIFY(control<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(control<QTimer>(w, "Timer1")->interval(), 3000);
    // Esc in the welcome phase does no harm.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(control<QTimer>(w, "Timer1")->isActive());
    // The timer's own tick ends the phase; the test need not sit through all three seconds of it.
    control<QTimer>(w, "Timer1")->start(10);
    // A repeating QTimer stays active after a tick, so an inactive timer shows that the phase has
    // ended and not just that 10 ms have passed.
    QVERIFY(QTest::qWaitFor([&] { return !control<QTimer>(w, "Timer1")->isActive(); }, 5000));
    QVERIFY(!ui(w).panFirstShow->isVisible());
    for (Panel* p : {ui(w).panControl, ui(w).panRubrik, ui(w).panDiagram, ui(w).panListFonder})
        QVERIFY(p->isVisible());
    // Of the panels checked here, this one must stay hidden when the others appear.
    QVERIFY(!ui(w).panBasData->isVisible());
    QVERIFY(ui(w).mnuArkiv->isEnabled());
    QVERIFY(ui(w).mnuShow->isEnabled());
}

void TestStartUp::ctrlQInTheWelcomeEndsTheProgram() {
    WindowFixture f;
    StartUp::setWelcomeDuration(60000); // the welcome still shows when the key comes
    FrmVesk& w = f.start(false);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(ui(w).panFirstShow->isVisible());
    // The key has to work although this menu is disabled during the welcome.
    QVERIFY(!ui(w).mnuArkiv->isEnabled());
    // Pressed where the keyboard is, as a user does while the welcome shows.
    QWidget* focus = QApplication::focusWidget();
    // If no widget has the focus, the key goes to the window itself.
    QTest::keyClick(focus ? focus : &w, Qt::Key_Q, Qt::ControlModifier);
    // The window need not be closed when keyClick() returns, so the check is repeated while events
    // are processed.
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(!w.document().isOpen());
}

// The heading shows the file name without folder or extension. The window title is the same for
// every file, and other tests use it as the sign that the activation has run.
void TestStartUp::titleNamesTheFile() {
    WindowFixture f;
    const QString path = f.makeFundFile("Mina.mdb", {holding("A", " 1./15/-10")});
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Mina"));
    QCOMPARE(w.windowTitle(), QString("  Kurvix  "));
}

// The 24th is past the middle of the month, so the twelfth label is already March although the
// date shown is in February. Both must be right without any holding in the list.
void TestStartUp::fileWithoutHoldings() {
    WindowFixture f(QDate(2006, 2, 24));
    const QString path = f.makeFundFile("Tom.mdb");
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    QCOMPARE(ui(w).lstFonder->count(), 0);
    QCOMPARE(ui(w).lblPanDatum->text(), QString("Fredag 24 Februari 2006"));
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblMonth_%1").arg(12))->text(), QString("Mars"));
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Tom"));
    QCOMPARE(w.windowTitle(), QString("  Kurvix  "));
}

void TestStartUp::oneHolding() {
    WindowFixture f;
    const QString path =
        f.makeFundFile("En.mdb", {holding("Ensam", " 1./15/-10"), point(1, QDate(2006, 1, 2), 0),
                                  point(1, QDate(2006, 2, 1), 5)});
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    QCOMPARE(ui(w).lstFonder->count(), 1);
    QCOMPARE(ui(w).lstFonder->item(0)->text(), QString(" 1. Ensam"));
    QCOMPARE(ui(w).lstFonder->currentRow(), 0);
    // Id 0 comes first in the list also when no holding is selected, see
    // selectionNamingNoHoldingUsesAllScale(). The 1 comes from the selection " 1." in the first
    // row.
    QCOMPARE(w.document().curveIds(), (QVector<int>{0, 1}));
    QCOMPARE(shownScaleTop(w), 15);
    QCOMPARE(shownScaleBottom(w), -10);
}

// A first row without a slash has a selection but no range, and then the ranges of all holdings
// are fitted from their points. The expected ranges are multiples of 15/-10, the smallest that
// hold every point. Holding 1 has 37 and -12: 30 is too low, so 45/-30. Holding 2 has 10 and -45:
// -40 is not enough, so 75/-50. Holding 3 has only 0 and gets 15/-10.
void TestStartUp::firstRowWithoutSlashFitsAllRanges() {
    WindowFixture f;
    const QString path =
        f.makeFundFile("Ny.mdb", {holding("A", " 1. 2."), holding("B", ""), holding("C", ""),
                                  point(1, QDate(2006, 1, 2), 37), point(1, QDate(2006, 1, 3), -12),
                                  point(2, QDate(2006, 1, 2), 10), point(2, QDate(2006, 1, 3), -45),
                                  point(3, QDate(2006, 1, 2), 0)});
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    // The range is read from the file at each call, so the same lambda serves both before and
    // after the second start.
    const auto skala = [&](int id) { return plottSkala(f, path, id); };
    QCOMPARE(skala(1), QString(" 1. 2./45/-30"));
    QCOMPARE(skala(2), QString("75/-50"));
    QCOMPARE(skala(3), QString("15/-10"));
    // The common scale takes the highest top and the lowest bottom of all holdings, here both from
    // holding 2.
    QCOMPARE(w.state().AllScaleTop, 75);
    QCOMPARE(w.state().AllScaleBottom, -50);
    QCOMPARE(w.document().curveIds(), (QVector<int>{0, 1, 2}));
    QCOMPARE(shownScaleTop(w), 75);
    QCOMPARE(shownScaleBottom(w), -50);
    // The vertical labels count from the bottom: 1 is the lowest value and 6 the highest.
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString("75"));
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblVertical_%1").arg(1))->text(), QString("-50"));
    // A stored range is kept at the next start.
    f.runSql(path, {"UPDATE FONDDATA SET PlottSkala = '90/-60' WHERE KontoId = 3"});
    // The first window is closed before the second start, so that the new window reads the changed
    // range from the file.
    w.close();
    FrmVesk& again = f.start();
    // The only point of holding 3 is 0, which would be fitted to 15/-10. That 90/-60 remains shows
    // that the range was not fitted again: the first row now has its slash. The common top rises
    // from 75 to 90 with it.
    QCOMPARE(skala(3), QString("90/-60"));
    QCOMPARE(again.state().AllScaleTop, 90);
}

void TestStartUp::damagedRangesDoNotEndTheProgram() {
    WindowFixture f;
    const QString path = f.makeFundFile(
        "Trasig.mdb", {holding("A", " 1. 2./abc/x"), holding("B", "45/-30"), holding("C", "nonsens")});
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    QCOMPARE(w.windowTitle(), QString("  Kurvix  ")); // the activation has run
    QVERIFY(w.isVisible());
    // A damaged range is repaired without asking or telling the user.
    QVERIFY(f.dialogs.shown.isEmpty());
    // The damaged ranges are fitted again from the points; the first row keeps its selection.
    const auto skala = [&](int id) { return plottSkala(f, path, id); };
    QCOMPARE(skala(1), QString(" 1. 2./15/-10"));
    QCOMPARE(skala(2), QString("45/-30"));
    QCOMPARE(skala(3), QString("15/-10"));
    // The intact range of B, 45/-30, is wider than the two fitted ones and so decides the scale.
    QCOMPARE(shownScaleTop(w), 45);
    QCOMPARE(shownScaleBottom(w), -30);
    QCOMPARE(ui(w).lstFonder->currentRow(), 0);
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Trasig"));
}

// Nothing stands before the first slash, so no holding is selected and only id 0 is left. The
// scale then comes from the widest range, 60/-40 of B, and not from the 30/-20 in the first row.
void TestStartUp::selectionNamingNoHoldingUsesAllScale() {
    WindowFixture f;
    const QString path = f.makeFundFile("Urval.mdb", {holding("A", "/30/-20"), holding("B", "60/-40")});
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    QCOMPARE(w.document().curveIds(), (QVector<int>{0}));
    QCOMPARE(shownScaleTop(w), 60);
    QCOMPARE(shownScaleBottom(w), -40);
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString("60"));
}

void TestStartUp::lowScalesOfAllHoldingsShowTheFloor() {
    WindowFixture f;
    const QString path = f.makeFundFile("Låga.mdb", {holding("A", "/12/-8"), holding("B", "10/-6")});
    f.setStartSettings(path);
    FrmVesk& w = f.start();
    QCOMPARE(w.document().curveIds(), (QVector<int>{0}));
    // No scale below 15 over -10 for all holdings together.
    QCOMPARE(shownScaleTop(w), 15);
    QCOMPARE(shownScaleBottom(w), -10);
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblVertical_%1").arg(6))->text(), QString("15"));
    // The diagram itself must use the same floor as the labels, or the curves would not match the
    // numbers beside them.
    QCOMPARE(ui(w).picDiagram->scaleTop(), 15.0);
    QCOMPARE(ui(w).picDiagram->scaleBottom(), -10.0);
    // The holdings keep their own scales.
    QCOMPARE(f.sqlValue(path, "SELECT PlottSkala FROM FONDDATA WHERE Fond = 'B'").toString(),
             QString("10/-6"));
}

void TestStartUp::noFundFileIsRefusedUnchanged() {
    WindowFixture f;
    const QString text = f.appFolder() + "Inte.mdb";
    {
        // The block closes the file, and so writes it out, before its bytes are read for the
        // comparison.
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Det här är ingen fondfil.\n");
    }
    const QByteArray before = fileBytes(text);
    f.setStartSettings(text);
    // Said in Swedish, and the example is used for this run; the setting keeps the file.
    f.dialogs.expectMsgBox("Fondfilen kunde inte öppnas", Dialogs::Ok);
    FrmVesk& w = f.start();
    // The box must name the refused file, since the window goes on with another one.
    QVERIFY(f.dialogs.shown.last().text.contains(text));
    QCOMPARE(w.document().db().path(), f.appFolder() + "Tarka_exempel.mdb");
    QVERIFY(ui(w).lstFonder->count() >= 5);
    QCOMPARE(w.windowTitle(), QString("  Kurvix  ")); // the activation has run
    QCOMPARE(fileBytes(text), before);
    // Unlike a start file that is gone, whose setting is replaced by the example's path, a file
    // that exists but cannot be opened keeps its setting.
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), text);
}

void TestStartUp::closingClosesTheFundFile() {
    WindowFixture f;
    FrmVesk& w = f.start();
    QVERIFY(w.document().db().isOpen());
    ui(w).mnuAvbryt->trigger();
    // Checked directly after trigger(), without waiting: the file must be closed by the time the
    // menu action returns.
    QVERIFY(!w.document().db().isOpen());
    QVERIFY(!w.isVisible());
}

void TestStartUp::closingWithTheFocusInTheBox() {
    WindowFixture f;
    // The test owns this window itself, so that it can destroy it at a chosen moment. It must
    // therefore also do the start by hand: first the activation, then the end of the welcome.
    // Being declared after the fixture, the window goes first if a check fails early.
    auto w = std::make_unique<FrmVesk>(nullptr, f.screen);
    QVERIFY(waitForActivation(*w));
    fireWelcomeTimer(*w);
    // A widget gets the keyboard focus only in an active window, so the window is made active
    // before setFocus().
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    ui(*w).txtValue->setFocus();
    QVERIFY(ui(*w).txtValue->hasFocus());
    w.reset(); // the box loses its focus while the window goes: its handler must still be there
}

// Makes the main() that creates the QApplication and runs the slots. The .moc file must be
// included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
