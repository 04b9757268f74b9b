// The saver's actions beside their limits, each measured in the same run, at 10, 99 and 500
// holdings of 20 years, every holding with a holder of its own:
// - "Visa Alla" (Ctrl+A) from one curve shown, to the repainted diagram, beside one drawing of the
//   final picture from memory;
// - the totals of "Alla", beside one read of FONDDATA and the same sums;
// - choosing the first and the last line of the fund list (Home, End), beside the one-curve picture
//   with the holding's texts in plain labels and the same key in a plain list;
// - a typed price to the repainted diagram, beside the commit of that one point, its price as given
//   and the holding's latest figures on plain sqlite3, one redraw of its curve from memory and the
//   status bar's texts;
// - a pointer move of a Shift+drag, beside the readout's texts over the kept image;
// - opening a file (its check and its connection), beside the same lock and judging reads on plain
//   sqlite3;
// - "Kurs för annan dag" replacing a day's price, beside a read of the day's point, the commit of the
//   new one and its price as given on plain sqlite3, one redraw of its curve and the dialog's text.
// Where the program draws, its picture is compared with the limit's pixel for pixel.
// Run with QT_QPA_PLATFORM=offscreen; bench_actions <holdings> runs one file alone, bench_actions fetch
// "Hämta kurser" alone.

#include "app/frmvesk.h"
#include "benchhome.h"
#include "diagram/measurereadout.h"
#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "limitdrawing.h"
#include "model/funddb.h"
#include "model/pricerules.h"
#include "model/recordset.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/statusbar.h"
#include "report/accounttotals.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

using namespace LimitDrawing;

namespace {

const int Runs = 7;
const int Days = 7300;

// The limit's picture on the screen: the image, the grid's lines as the diagram draws them and,
// while measuring, the crosshair; two labels for a readout.
class LimitView : public QWidget {
public:
    LimitView(const QImage& image, const QWidget& diagram, const QLabel& x, const QLabel& y)
        : m_image(image), xLabel(new QLabel(this)), yLabel(new QLabel(this)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(diagram.size());
        xLabel->setGeometry(x.geometry().translated(-diagram.x(), -diagram.y()).intersected(rect()));
        yLabel->setGeometry(y.geometry().translated(-diagram.x(), -diagram.y()).intersected(rect()));
        xLabel->setFont(x.font());
        yLabel->setFont(y.font());
        xLabel->setAutoFillBackground(true);
        yLabel->setAutoFillBackground(true);
        show();
    }
    std::optional<QPointF> crosshair; // in pixels

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
        const double w = width(), h = height();
        LimitDrawing::drawGrid(painter, w, h);
        if (crosshair) {
            painter.drawLine(QLineF(crosshair->x(), 0, crosshair->x(), h));
            painter.drawLine(QLineF(0, crosshair->y(), w, crosshair->y()));
        }
    }

private:
    const QImage& m_image;

public:
    QLabel* const xLabel;
    QLabel* const yLabel;
};

// A plain label made like one of the window's: its font, alignment and frame, at the place given.
QLabel* labelLike(QWidget* parent, const QLabel& like, const QRect& at) {
    auto* label = new QLabel(parent);
    label->setGeometry(at);
    label->setFont(like.font());
    label->setAlignment(like.alignment());
    label->setFrameStyle(like.frameStyle());
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The texts the window shows of a chosen holding, in plain labels of the same fonts, sizes and
// frames at the same places in a window of the same size, and the fund list's lines in a plain list
// of the same size, font and colours.
class LimitTexts : public QWidget {
public:
    LimitTexts(const QWidget& window, const QVector<QLabel*>& shown, const QGroupBox& frame,
               const QLabel& swatch, const QListWidget& fundList)
        : swatch(copyOf(window, swatch)), caption(new QLabel(this)), list(new QListWidget(this)) {
        resize(window.size());
        this->swatch->setAutoFillBackground(true);
        for (QLabel* label : shown)
            labels << copyOf(window, *label);
        caption->setFont(frame.font());
        caption->setGeometry(
            QRect(frame.mapTo(&window, QPoint()), QSize(frame.width(), frame.fontMetrics().height())));
        list->setGeometry(QRect(fundList.mapTo(&window, QPoint()), fundList.size()));
        list->setFont(fundList.font());
        list->setPalette(fundList.palette());
        for (int i = 0; i < fundList.count(); ++i)
            list->addItem(fundList.item(i)->text());
        show();
    }
    /// What the window shows of one holding: its labels' texts, the frame's caption, the swatch's colour.
    struct Shown {
        QStringList texts;
        QString caption;
        QColor colour;
    };
    /// The holding's texts, and its line chosen by the same key (the first or the last), to the
    /// repainted labels and list.
    void choose(const Shown& holding, int line) {
        set(holding);
        QTest::keyClick(list, line == 0 ? Qt::Key_Home : Qt::Key_End);
        QCoreApplication::processEvents();
    }
    /// The texts and the swatch alone, to the repainted labels.
    void showTexts(const Shown& holding) {
        set(holding);
        QCoreApplication::processEvents();
    }
    /// The labels' texts and the caption.
    QStringList texts() const {
        QStringList shown;
        for (const QLabel* label : labels)
            shown << label->text();
        return shown << caption->text();
    }

private:
    void set(const Shown& holding) {
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(holding.texts[i]);
        caption->setText(holding.caption);
        if (swatch->palette().color(QPalette::Window) != holding.colour) {
            QPalette palette = swatch->palette();
            palette.setColor(QPalette::Window, holding.colour);
            swatch->setPalette(palette);
        }
    }
    QVector<QLabel*> labels;
    QLabel* copyOf(const QWidget& window, const QLabel& label) {
        return labelLike(this, label, QRect(label.mapTo(&window, QPoint()), label.size()));
    }
    QLabel* const swatch;
    QLabel* const caption;
    QListWidget* const list;
};

struct Ratio {
    QString action;
    double ratio;
};

class Actions {
public:
    Actions(QTextStream& out, FrmVesk& w, const QString& path)
        : out(out), w(w), c(w), path(path), image(c.picDiagram->image().size(), QImage::Format_RGB32),
          view(image, *c.picDiagram, *c.lblXCord, *c.lblYCord) {
        image.setDotsPerMeterX(c.picDiagram->image().dotsPerMeterX());
        image.setDotsPerMeterY(c.picDiagram->image().dotsPerMeterY());
        c.picDiagram->installEventFilter(&paints);
        ids = w.document().curveIds().mid(1);
        QVector<int> colors;
        Recordset& rs = w.document().basData().recordset();
        for (int id : std::as_const(ids)) {
            rs.findFirst(QStringLiteral("KontoId"), id);
            colors.append(rs.value(11).toInt());
        }
        curves = readCurves(path, ids, colors);
    }

    // Times the program's step and the limit's in turn, the order swapped every run, after an
    // untimed preparation; prints the medians and their ratio.
    double measure(const QString& action, const std::function<void(int)>& program,
                   const std::function<void(int)>& limit, const std::function<void(int)>& before = {}) {
        QVector<double> p, f;
        QElapsedTimer timer;
        for (int run = 0; run <= Runs; ++run) {
            auto timed = [&](const std::function<void(int)>& step) {
                timer.start();
                step(run);
                return timer.nsecsElapsed() / 1e6;
            };
            double tp = 0, tf = 0;
            if (before) before(run);
            if (run % 2 == 0) {
                tp = timed(program);
                settle();
                tf = timed(limit);
            } else {
                tf = timed(limit);
                if (before) before(run);
                tp = timed(program);
                settle();
            }
            if (run > 0) { // the first run warms the caches
                p.append(tp);
                f.append(tf);
            }
        }
        const double ratio = median(p) / median(f);
        out << QString::asprintf("%s: program %.2f ms; limit %.2f ms; ratio %.2f", qPrintable(action),
                                 median(p), median(f), ratio)
            << Qt::endl;
        ratios.append({action, ratio});
        return ratio;
    }

    /// The window on the curves that the program's last step left.
    struct Shown {
        int leftEdgeX, mode, top, bottom;
    } shown{};
    void settle() {
        shown = {w.state().LeftEdgeX, std::max(1, w.state().ViewMode), w.state().ScaleTop,
                 w.state().ScaleBottom};
    }
    /// The limit's picture of the curves given, in the window the program's step left.
    void drawLimit(const std::vector<Curve>& curves) {
        limitRedraw(curves, shown.leftEdgeX, shown.mode, shown.top, shown.bottom, image);
    }
    void comparePictures(const QString& what) {
        out << "  " << what << ": " << sameness(differing(c.picDiagram->image(), image)) << Qt::endl;
    }
    const Curve& curveOf(int id) const {
        return *std::find_if(curves.begin(), curves.end(), [id](const Curve& k) { return k.id == id; });
    }

    /// The program's step to the diagram on the screen: the drawing it asked for in this turn of the
    /// event loop, and the window's paint that follows it. Where the events did not paint the diagram,
    /// it is painted now, once: never a second time.
    void drawn() {
        paints.count = 0;
        QCoreApplication::processEvents();
        if (paints.count == 0) c.picDiagram->repaint();
    }
    // Counts the diagram's paints.
    struct PaintCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;

    /// The labels that show the chosen holding: the status bar's panels, the frame's figures and the
    /// swatch's number.
    QVector<QLabel*> holdingLabels() const {
        QVector<QLabel*> shown;
        for (int k = StatusBar::FundName; k <= StatusBar::Value; ++k)
            shown << c.staBar->panel(k);
        return shown << c.lblFraData << c.lblColorNr;
    }
    /// What the window shows now in those labels, the frame's caption and the swatch.
    LimitTexts::Shown shownNow() const {
        LimitTexts::Shown holding{
            {}, c.fraStartData->title(), c.shaPlottColor->palette().color(QPalette::Window)};
        for (QLabel* label : holdingLabels())
            holding.texts << label->text();
        return holding;
    }
    void sameTexts(const LimitTexts& texts) {
        const LimitTexts::Shown now = shownNow();
        out << "  the holding's texts: "
            << (now.texts + QStringList{now.caption} == texts.texts() ? "the same" : "differing") << Qt::endl;
    }

    void visaAlla() {
        // The texts the window shows of the first and the last holding, and with every curve shown.
        const int last = c.lstFonder->count() - 1;
        LimitTexts::Shown first, lastOne, all;
        for (LimitTexts::Shown* shown : {&first, &lastOne}) {
            c.lstFonder->setCurrentRow(shown == &first ? 0 : last);
            QCoreApplication::processEvents();
            *shown = shownNow();
        }
        c.mnuAll->trigger();
        QCoreApplication::processEvents();
        all = shownNow();
        // The window must also put away the chosen holding's texts: the limit sets the same texts
        // in plain labels. With the picture alone for a limit the program stood at 1.44, 1.11 and
        // 1.04 times it at 10, 99 and 500 holdings.
        LimitTexts texts(w, holdingLabels(), *c.fraStartData, *c.shaPlottColor, *c.lstFonder);
        measure(
            QStringLiteral("\"Visa Alla\" from one curve"),
            [&](int) {
                c.mnuAll->trigger();
                drawn();
            },
            [&](int) {
                drawLimit(curves);
                view.repaint();
                texts.showTexts(all);
            },
            [&](int run) {
                // One holding chosen, its curve alone shown, and its texts in the limit's labels.
                const bool firstLine = run % 2 == 0;
                c.lstFonder->setCurrentRow(firstLine ? 0 : last);
                QCoreApplication::processEvents();
                texts.showTexts(firstLine ? first : lastOne);
            });
        comparePictures(QStringLiteral("every curve"));
    }

    void totals() {
        c.mnuTotal->trigger();
        auto* list = w.findChild<QListWidget*>(QStringLiteral("lstTotal"));
        auto* label = w.findChild<QWidget*>(QStringLiteral("lblTotal"));
        // The limit's panel: the same list of names, in which "Alla" is chosen, as the window
        // shows it, and the label.
        QWidget limitPanel;
        limitPanel.resize(c.panTotal->size());
        QListWidget limitList(&limitPanel);
        limitList.setGeometry(list->geometry());
        limitList.setFont(list->font());
        for (int row = 0; row < list->count(); ++row)
            limitList.addItem(list->item(row)->text());
        QLabel limitLabel(&limitPanel);
        limitLabel.setGeometry(label->geometry());
        limitPanel.show();
        // A window not yet on the screen paints nothing.
        if (!QTest::qWaitForWindowExposed(&limitPanel)) out << "the limit's panel was not shown" << Qt::endl;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("totals"));
        db.setDatabaseName(path);
        db.open();
        const qint64 todayX = Conv::dayNumber(Clock::today());
        measure(
            QStringLiteral("totals \"Alla\", %1 holders").arg(list->count() - 1),
            [&](int) {
                list->setCurrentRow(list->count() - 1);
                label->repaint();
            },
            [&](int) {
                limitList.setCurrentRow(limitList.count() - 1);
                // One read of the holdings, grouped by holder, and the same sums.
                QSqlQuery q(db);
                q.setForwardOnly(true);
                q.exec(QStringLiteral("SELECT Namn, FondNr, KursKr, \"VärdeKr\", \"KursVärde\", SenasteKurs, "
                                      "\"BokförtDatum\", StartData FROM FONDDATA ORDER BY KontoId"));
                QHash<QString, QVector<AccountTotals::Row>> byHolder;
                QStringList order;
                while (q.next()) {
                    const QString name = q.value(0).toString().trimmed();
                    auto it = byHolder.find(name);
                    if (it == byHolder.end()) {
                        it = byHolder.insert(name, {});
                        order << name;
                    }
                    it->append({q.value(1).toString(), q.value(2), q.value(3), q.value(4),
                                q.value(5).toString(), q.value(6), q.value(7).toString()});
                }
                QVector<AccountTotals::Sums> sums;
                for (const QString& name : std::as_const(order))
                    sums << AccountTotals::holderSums(byHolder.value(name));
                limitLabel.setText(
                    AccountTotals::panelText(QStringLiteral("Alla"), AccountTotals::together(sums), todayX));
                limitLabel.repaint();
            },
            [&](int) {
                const QSignalBlocker quiet(list);
                list->setCurrentRow(-1);
                limitList.setCurrentRow(-1);
            });
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("totals"));
        c.panTotal->hide();
    }

    void chooseLine() {
        c.cmdFondList->click();
        const int last = c.lstFonder->count() - 1;
        // The texts the window shows of the first and the last holding, as the program shows them.
        LimitTexts::Shown first, lastOne;
        for (LimitTexts::Shown* holding : {&first, &lastOne}) {
            c.lstFonder->setCurrentRow(holding == &first ? 0 : last);
            QCoreApplication::processEvents();
            *holding = shownNow();
        }
        // The window must show the holding's texts and the list's chosen line as well as its curve:
        // the limit shows them in plain widgets. With the picture alone for a limit the program
        // stood at 3.8, 6.1 and 5.4 times it at 10, 99 and 500 holdings before its labels did
        // less, and at about 3.4, 4.7 and 4.9 times it after.
        LimitTexts texts(w, holdingLabels(), *c.fraStartData, *c.shaPlottColor, *c.lstFonder);
        measure(
            QStringLiteral("choosing a line of the fund list, Home and End"),
            [&](int run) {
                QTest::keyClick(c.lstFonder, run % 2 == 0 ? Qt::Key_End : Qt::Key_Home);
                drawn();
            },
            [&](int run) {
                const bool end = run % 2 == 0;
                drawLimit({curveOf(ids[end ? last : 0])});
                view.repaint();
                texts.choose(end ? lastOne : first, end ? last : 0);
            });
        comparePictures(QStringLiteral("the chosen holding's curve"));
        sameTexts(texts);
    }

    /// A copy of the file for a limit's writes, with the table of the prices as given that the
    /// program's file gets with its first price; open on plain sqlite3 with SQLite's own settings,
    /// which are the program's file connection's too (a rollback journal, synchronous FULL).
    sqlite3* floorCopy(const QString& floorPath) {
        QFile::remove(floorPath);
        QFile::copy(path, floorPath);
        sqlite3* floorDb = nullptr;
        sqlite3_open(QFile::encodeName(floorPath).constData(), &floorDb);
        sqlite3_exec(
            floorDb,
            "CREATE TABLE IF NOT EXISTS KURSER (KontoId INTEGER NOT NULL, XCord INTEGER NOT NULL, Kurs "
            "REAL NOT NULL, PRIMARY KEY (KontoId, XCord)) WITHOUT ROWID",
            nullptr, nullptr, nullptr);
        return floorDb;
    }
    /// A limit's point of a day, with its price as given, each statement prepared once.
    struct FloorPoint {
        explicit FloorPoint(sqlite3* db) {
            sqlite3_prepare_v2(db, "DELETE FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?", -1, &remove,
                               nullptr);
            sqlite3_prepare_v2(
                db, "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', ?, ?, ?)", -1,
                &insert, nullptr);
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO KURSER (KontoId, XCord, Kurs) VALUES (?, ?, ?)",
                               -1, &price, nullptr);
        }
        ~FloorPoint() {
            for (sqlite3_stmt* s : {remove, insert, price})
                sqlite3_finalize(s);
        }
        FloorPoint(const FloorPoint&) = delete;
        FloorPoint& operator=(const FloorPoint&) = delete;
        void store(int id, int day, int level, double given) {
            sqlite3_bind_int(remove, 1, id);
            sqlite3_bind_int(remove, 2, day);
            sqlite3_bind_int(insert, 1, day);
            sqlite3_bind_int(insert, 2, level);
            sqlite3_bind_int(insert, 3, id);
            sqlite3_bind_int(price, 1, id);
            sqlite3_bind_int(price, 2, day);
            sqlite3_bind_double(price, 3, given);
            for (sqlite3_stmt* s : {remove, insert, price}) {
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
        sqlite3_stmt *remove = nullptr, *insert = nullptr, *price = nullptr;
    };
    /// The limit's texts beside the diagram: labels made like the program's (its status bar's
    /// panels, or a dialog's line) and a box, cleared as the program clears the one typed in.
    struct FloorTexts {
        FloorTexts(const QVector<QLabel*>& like, const QLineEdit& box) {
            int x = 0;
            for (QLabel* l : like) {
                QLabel* label = labelLike(&panel, *l, QRect(x, 0, l->width(), l->height()));
                label->setText(l->text());
                x += l->width();
                labels << label;
            }
            edit = new QLineEdit(&panel);
            edit->setFont(box.font());
            edit->setGeometry(x, 0, box.width(), box.height());
            panel.resize(x + box.width(), std::max(box.height(), like.isEmpty() ? 0 : like[0]->height()));
            panel.show();
        }
        void show(const QStringList& texts) {
            for (int i = 0; i < labels.size() && i < texts.size(); ++i)
                labels[i]->setText(texts[i]);
            edit->clear();
            panel.repaint();
        }
        QWidget panel;
        QVector<QLabel*> labels;
        QLineEdit* edit = nullptr;
    };

    void typedPrice() {
        // The holding in the middle chosen, its curve alone shown.
        const int chosen = ids[ids.size() / 2];
        c.lstFonder->setCurrentRow(ids.size() / 2);
        QCoreApplication::processEvents();
        const Chosen holding = w.document().chosen();
        const QString floorPath = path + QStringLiteral(".floor.mdb");
        sqlite3* floorDb = floorCopy(floorPath);
        // The limit stores what the program must, not the point alone: the point, the price as given
        // and the holding's latest figures, in one transaction.
        auto point = std::make_unique<FloorPoint>(floorDb);
        sqlite3_stmt* latest = nullptr;
        sqlite3_prepare_v2(
            floorDb,
            "UPDATE FONDDATA SET SenasteDatum = ?, SenasteKurs = ?, Procent = ?, \"KursVärde\" = ? "
            "WHERE KontoId = ?",
            -1, &latest, nullptr);
        // And shows what the window must besides the diagram: the status bar's price, change and
        // value, the box cleared.
        FloorTexts texts({c.staBar->panel(StatusBar::LatestPrice), c.staBar->panel(StatusBar::Change),
                          c.staBar->panel(StatusBar::Value)},
                         *c.txtValue);
        Curve curve = curveOf(chosen);
        const int todayX = Conv::dayNumber(Clock::today());
        auto priceOf = [](int run) { return QStringLiteral("10,5%1").arg(run % 10); };
        measure(
            QStringLiteral("a typed price to the repainted diagram"),
            [&](int run) {
                c.txtValue->setText(priceOf(run));
                QTest::keyClick(c.txtValue, Qt::Key_Return);
                drawn();
            },
            [&](int run) {
                const double price = 10.5 + (run % 10) / 100.0;
                const int level = int(*PriceRules::changeSince(10.0f, float(price)));
                const QString latestText = PriceRules::latestText(PriceRules::priceText(price));
                const QString changeText = PriceRules::changeText(level);
                const QString valueText =
                    PriceRules::valueText(holding.fondNr, holding.sharesText, float(price)).value_or("-");
                sqlite3_exec(floorDb, "BEGIN", nullptr, nullptr, nullptr);
                point->store(chosen, todayX, level, price);
                const QByteArray l = latestText.toUtf8(), ch = changeText.toUtf8(), v = valueText.toUtf8();
                sqlite3_bind_int(latest, 1, todayX);
                sqlite3_bind_text(latest, 2, l.constData(), int(l.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(latest, 3, ch.constData(), int(ch.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(latest, 4, v.constData(), int(v.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(latest, 5, chosen);
                sqlite3_step(latest);
                sqlite3_reset(latest);
                sqlite3_exec(floorDb, "COMMIT", nullptr, nullptr, nullptr);
                if (curve.days.back() != todayX) {
                    curve.days.push_back(todayX);
                    curve.levels.push_back(level);
                }
                curve.levels.back() = level;
                drawLimit({curve});
                view.repaint();
                texts.show({latestText, changeText, valueText});
            });
        comparePictures(QStringLiteral("the holding's curve with its new price"));
        out << "  status bar: program \"" << c.staBar->text(StatusBar::LatestPrice) << "\" \""
            << c.staBar->text(StatusBar::Change) << "\" \"" << c.staBar->text(StatusBar::Value)
            << "\"; limit \"" << texts.labels[0]->text() << "\" \"" << texts.labels[1]->text() << "\" \""
            << texts.labels[2]->text() << "\"" << Qt::endl;
        point.reset();
        sqlite3_finalize(latest);
        sqlite3_close(floorDb);
        QFile::remove(floorPath);
        // The day's point is the floor's too from here on.
        curves[std::find_if(curves.begin(), curves.end(), [&](const Curve& k) { return k.id == chosen; }) -
               curves.begin()] = curve;
    }

    void shiftDrag() {
        DiagramView* pic = c.picDiagram;
        const QPoint from(pic->width() / 4, pic->height() / 2);
        QTest::mousePress(pic, Qt::LeftButton, Qt::ShiftModifier, from);
        // The kept image as the program keeps it, under the readout.
        image = pic->image().convertToFormat(QImage::Format_RGB32);
        auto toUser = [&](QPointF p) {
            return QPointF(p.x() * WindowDays / pic->width(),
                           w.state().ScaleTop -
                               p.y() * (w.state().ScaleTop - w.state().ScaleBottom) / pic->height());
        };
        const QPointF fromUser = toUser(from);
        auto at = [&](int run) { return QPoint(pic->width() / 2 + (run % 2) * 40, pic->height() / 3 + run); };
        // The diagram's year labels over the kept image, as the diagram shows them: the limit paints
        // them too.
        std::vector<std::unique_ptr<QLabel>> years;
        for (const char* name : {"lbLeftYear", "lblRightYear"}) {
            const auto* year = pic->findChild<QLabel*>(QLatin1String(name));
            auto& twin = years.emplace_back(std::make_unique<QLabel>(year->text(), &view));
            twin->setGeometry(year->geometry());
            twin->setFont(year->font());
            twin->setAlignment(year->alignment());
            twin->setVisible(year->isVisible());
        }
        view.xLabel->raise();
        view.yLabel->raise();
        const QRect xRoom = view.xLabel->geometry(), yRoom = view.yLabel->geometry();
        measure(
            QStringLiteral("Shift+drag, one pointer move"),
            [&](int run) {
                QMouseEvent move(QEvent::MouseMove, at(run), pic->mapToGlobal(at(run)), Qt::NoButton,
                                 Qt::LeftButton, Qt::ShiftModifier);
                QCoreApplication::sendEvent(pic, &move);
                // The readout's labels are the diagram's children: its repaint paints them.
                pic->repaint();
            },
            [&](int run) {
                const QPointF u = toUser(at(run));
                view.xLabel->setText(MeasureReadout::spanText(w.state().LeftEdgeX, fromUser.x(), u.x()));
                view.yLabel->setText(MeasureReadout::changeText(fromUser.x(), fromUser.y(), u.x(), u.y()));
                // Each text whole, as the window shows it: a label as wide as its text needs, the
                // left one growing to the right, the right one to the left.
                const int xWidth = std::max(xRoom.width(), view.xLabel->sizeHint().width());
                view.xLabel->setGeometry(xRoom.x(), xRoom.y(), xWidth, xRoom.height());
                const int yWidth = std::max(yRoom.width(), view.yLabel->sizeHint().width());
                view.yLabel->setGeometry(yRoom.right() + 1 - yWidth, yRoom.y(), yWidth, yRoom.height());
                view.crosshair = at(run);
                view.repaint();
            });
        view.xLabel->setGeometry(xRoom);
        view.yLabel->setGeometry(yRoom);
        out << "  readout: program \"" << c.lblXCord->text() << "\" \"" << c.lblYCord->text()
            << "\"; limit \"" << view.xLabel->text() << "\" \"" << view.yLabel->text() << "\"" << Qt::endl;
        QTest::mouseRelease(pic, Qt::LeftButton, Qt::ShiftModifier, at(Runs));
        view.crosshair.reset();
    }

    void openFile() {
        const QString copy = path + QStringLiteral(".open.mdb");
        QFile::remove(copy);
        QFile::copy(path, copy);
        const QByteArray name = QFile::encodeName(copy);
        // The limit does what the program must do to open the file safely, in the plainest way: the
        // lock on the byte that keeps a second window from writing, and in one read of plain sqlite3
        // the schema to judge the file by, the least and greatest ids (the least point id is the index
        // seek the limit made before), and the longest record of the holdings.
        auto step = [](sqlite3* db, const char* sql) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
            while (sqlite3_step(q) == SQLITE_ROW)
                sqlite3_column_text(q, 0);
            sqlite3_finalize(q);
        };
        // A fifth of a millisecond is timed ten times a run, so that one slow turn of the machine
        // weighs less.
        const int Opens = 10;
        measure(
            QStringLiteral("opening a file: its check and its connection, ten times"),
            [&](int) {
                for (int i = 0; i < Opens; ++i) {
                    if (FundDb::check(copy) != FundDb::Refusal::None)
                        out << "the copy was refused" << Qt::endl;
                    FundDb db;
                    db.open(copy);
                }
            },
            [&](int) {
                for (int i = 0; i < Opens; ++i) {
                    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
                    struct flock byte {};
                    byte.l_type = F_WRLCK;
                    byte.l_whence = SEEK_SET;
                    byte.l_start = 0x40000300;
                    byte.l_len = 1;
                    ::fcntl(fd, F_OFD_SETLK, &byte);
                    sqlite3* db = nullptr;
                    sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                    step(db, "BEGIN");
                    step(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
                    step(db,
                         "SELECT (SELECT min(KontoId) FROM FONDDATA), (SELECT max(KontoId) FROM FONDDATA), "
                         "(SELECT min(KontoId) FROM PLOTTDATA), (SELECT max(KontoId) FROM PLOTTDATA)");
                    step(db, "SELECT max(mx_payload) FROM dbstat('main', 1) WHERE name = 'FONDDATA'");
                    step(db, "COMMIT");
                    sqlite3_close(db);
                    ::close(fd);
                }
            });
        QFile::remove(copy);
    }

    // Answers the question whether to replace a day's price with yes, every other box with OK.
    class ReplacingDialogs : public Dialogs {
    public:
        int msgBox(const QString&, int buttons, const QString&) override {
            return buttons == YesNoQuestion ? Yes : Ok;
        }
        QString openFileName(const FileDialogOptions&) override { return {}; }
        QString saveFileName(const FileDialogOptions&) override { return {}; }
        std::optional<int> chooseColor(const QString&, int) override { return std::nullopt; }
        bool printSetup(QPrinter*) override { return false; }
    };

    void otherDay() {
        // The holding in the middle chosen, its curve alone shown, "Kurs för annan dag" open on it.
        const int chosen = ids[ids.size() / 2];
        c.lstFonder->setCurrentRow(ids.size() / 2);
        QCoreApplication::processEvents();
        w.findChild<QAction*>(QStringLiteral("mnuOtherDay"))->trigger();
        QCoreApplication::processEvents();
        auto* dialog = w.findChild<QDialog*>(QStringLiteral("dlgOtherDay"));
        auto* dayBox = dialog->findChild<QLineEdit*>(QStringLiteral("txtDay"));
        auto* priceBox = dialog->findChild<QLineEdit*>(QStringLiteral("txtPrice"));
        auto* stored = dialog->findChild<QLabel*>(QStringLiteral("lblStored"));
        Dialogs& quiet = Dialogs::instance();
        ReplacingDialogs replacing;
        Dialogs::setInstance(&replacing);
        // A day in the window shown, which has its point.
        const int day = Conv::dayNumber(Clock::today()) - 10;
        const QString dayText = Conv::isoDate(Conv::dateOfDayNumber(day));
        const QString floorPath = path + QStringLiteral(".floor.mdb");
        sqlite3* floorDb = floorCopy(floorPath);
        // The limit reads the day's point for the question, and stores what the program must: the
        // point and the price as given (a later day keeps the holding's latest figures).
        sqlite3_stmt* onDay = nullptr;
        sqlite3_prepare_v2(floorDb, "SELECT YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?", -1, &onDay,
                           nullptr);
        auto point = std::make_unique<FloorPoint>(floorDb);
        // And shows what the dialog must: what was stored, the price box cleared.
        FloorTexts texts({stored}, *priceBox);
        Curve curve = curveOf(chosen);
        const auto at = std::lower_bound(curve.days.begin(), curve.days.end(), day) - curve.days.begin();
        auto priceOf = [](int run) { return QStringLiteral("10,4%1").arg(run % 10); };
        measure(
            QStringLiteral("\"Kurs för annan dag\" replacing a day"),
            [&](int run) {
                dayBox->setText(dayText);
                priceBox->setText(priceOf(run));
                QTest::keyClick(priceBox, Qt::Key_Return);
                drawn();
            },
            [&](int run) {
                const double price = 10.4 + (run % 10) / 100.0;
                const int level = int(*PriceRules::changeSince(10.0f, float(price)));
                sqlite3_bind_int(onDay, 1, chosen);
                sqlite3_bind_int(onDay, 2, day);
                const bool had = sqlite3_step(onDay) == SQLITE_ROW;
                sqlite3_reset(onDay);
                if (!had) out << "the limit found no point on the day" << Qt::endl;
                sqlite3_exec(floorDb, "BEGIN", nullptr, nullptr, nullptr);
                point->store(chosen, day, level, price);
                sqlite3_exec(floorDb, "COMMIT", nullptr, nullptr, nullptr);
                curve.levels[at] = level;
                drawLimit({curve});
                view.repaint();
                texts.show({QStringLiteral("Sparad: ") + dayText + QStringLiteral("  ") +
                            PriceRules::priceText(price) + QStringLiteral("  (") +
                            PriceRules::changeText(level) + QStringLiteral(")")});
            });
        comparePictures(QStringLiteral("the holding's curve with the day's new price"));
        out << "  stored: program \"" << stored->text() << "\"; limit \"" << texts.labels[0]->text() << "\""
            << Qt::endl;
        Dialogs::setInstance(&quiet);
        dialog->reject();
        point.reset();
        sqlite3_finalize(onDay);
        sqlite3_close(floorDb);
        QFile::remove(floorPath);
        curves[std::find_if(curves.begin(), curves.end(), [&](const Curve& k) { return k.id == chosen; }) -
               curves.begin()] = curve;
    }

    QTextStream& out;
    FrmVesk& w;
    const WindowControls c;
    const QString path;
    QVector<int> ids;
    std::vector<Curve> curves;
    QImage image;
    LimitView view;
    QVector<Ratio> ratios;
};

// Answers each path with its body, over HTTP on the loopback interface.
class PriceServer : public QObject {
public:
    PriceServer() {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        server.listen(QHostAddress::LocalHost);
    }
    QString url(int id) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(id);
    }
    QHash<QString, QByteArray> bodies;

private:
    void answer(QTcpSocket* s) {
        const QByteArray request = s->readAll();
        if (!request.startsWith("GET /")) return;
        const QByteArray body =
            bodies.value(QString::fromLatin1(request.mid(5, request.indexOf(' ', 5) - 5)));
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    QTcpServer server;
};

// "Hämta kurser" for every holding, each answer with 30 new days, from the menu to its summary,
// beside the same answers fetched from the same server with a plain QNetworkAccessManager (the
// bytes must come over the network for both), each parsed minimally as it comes and its days stored
// with one prepared INSERT, each day's price as it was given with another into the exact prices'
// table (rows the file must get from both), and the holding's latest figures with one UPDATE, a
// transaction per holding, on plain sqlite3, and shows its count on a plain bar as the window must.
// Before, the limit was the stores alone without the exact prices, and then without the bar; its
// stores are still printed beside it.
Ratio fetch(QTextStream& out, int holdings) {
    const int NewDays = 30, FetchRuns = 9;
    BenchHome home;
    // The stored points end early enough for every run's new days to lie before today.
    const QDate today = Clock::today();
    QString error;
    if (!BigFile::make(home.path, today.addDays(-NewDays * FetchRuns), holdings, Days, &error)) {
        out << "fund file: " << error << Qt::endl;
        return {};
    }
    AppSettings::setValue(AppSettings::StartPathKey, home.path);
    AppSettings::setValue(AppSettings::StartXKey, QStringLiteral("1"));
    const QString floorPath = home.path + QStringLiteral(".floor.mdb");
    QFile::copy(home.path, floorPath);
    const auto window = home.startWindow();
    FrmVesk& w = *window;
    PriceServer server;
    for (int id = 1; id <= holdings; ++id)
        w.document().setPriceAddress(id, server.url(id));
    auto* mnuFetch = w.findChild<QAction*>(QStringLiteral("mnuFetch"));

    sqlite3* floorDb = nullptr;
    sqlite3_open(QFile::encodeName(floorPath).constData(), &floorDb);
    // Each price is also kept as it was given, in the program's table of exact prices.
    sqlite3_exec(floorDb,
                 "CREATE TABLE IF NOT EXISTS KURSER (KontoId INTEGER NOT NULL, XCord INTEGER NOT NULL, "
                 "Kurs REAL NOT NULL, PRIMARY KEY (KontoId, XCord)) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr, *latest = nullptr, *exact = nullptr;
    sqlite3_prepare_v2(floorDb,
                       "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', ?, ?, ?)",
                       -1, &insert, nullptr);
    sqlite3_prepare_v2(floorDb, "INSERT INTO KURSER (KontoId, XCord, Kurs) VALUES (?, ?, ?)", -1, &exact,
                       nullptr);
    sqlite3_prepare_v2(floorDb, "UPDATE FONDDATA SET SenasteDatum = ?, SenasteKurs = ? WHERE KontoId = ?", -1,
                       &latest, nullptr);

    // The window must show how many holdings are done while the answers come: the limit shows the
    // count on a plain bar as large as the program's, set at most once in a picture of the screen.
    QProgressBar limitBar;
    limitBar.setRange(0, holdings);
    limitBar.setFormat(QStringLiteral("%p %"));
    QTimer countTimer;
    countTimer.setSingleShot(true);
    QElapsedTimer counted;
    int answered = 0;
    QObject::connect(&countTimer, &QTimer::timeout, &limitBar, [&] {
        counted.start();
        limitBar.setValue(answered);
    });
    QSize barSize(300, 23);

    QVector<double> program, floor, stores;
    QElapsedTimer timer;
    const int firstNew = Conv::dayNumber(today) - NewDays * FetchRuns;
    for (int run = 0; run < FetchRuns; ++run) {
        // Each run's answers: the next 30 days, a little above the start price of 10.
        for (int id = 1; id <= holdings; ++id) {
            QByteArray body = "Datum;Kurs\n";
            for (int d = 0; d < NewDays; ++d)
                body += Conv::dateOfDayNumber(firstNew + run * NewDays + d).toString(Qt::ISODate).toLatin1() +
                        ';' + Conv::formatFixed(10.0 + ((id + d) % 5) / 10.0, 2).toLatin1() + '\n';
            server.bodies.insert(QString::number(id), body);
        }
        auto runProgram = [&] {
            timer.start();
            mnuFetch->trigger();
            if (const auto* bar = w.findChild<QProgressBar*>(QStringLiteral("prgHamtar")))
                barSize = bar->size();
            while (!mnuFetch->isEnabled() && timer.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            QCoreApplication::processEvents();
            return timer.nsecsElapsed() / 1e6;
        };
        int stored = 0;
        qint64 storing = 0;
        auto runLimit = [&] {
            // The limit asks the same server for the same answers, as many at once as the program (the
            // network's own six a host), and stores each as it comes.
            timer.start();
            answered = 0;
            limitBar.resize(barSize);
            limitBar.setValue(0);
            limitBar.show();
            counted.start();
            const qreal rate = limitBar.screen() ? limitBar.screen()->refreshRate() : 0;
            const qint64 frameMs = rate >= 1 ? qint64(1000 / rate) : 16;
            QNetworkAccessManager network;
            for (int id = 1; id <= holdings; ++id) {
                QNetworkReply* reply = network.get(QNetworkRequest(QUrl(server.url(id))));
                QObject::connect(reply, &QNetworkReply::finished, &network, [&, reply, id] {
                    reply->deleteLater();
                    ++answered;
                    QElapsedTimer store;
                    store.start();
                    const QList<QByteArray> lines = reply->readAll().split('\n');
                    sqlite3_exec(floorDb, "BEGIN", nullptr, nullptr, nullptr);
                    int lastDay = 0;
                    QByteArray lastPrice;
                    for (qsizetype i = 1; i < lines.size(); ++i) {
                        const QList<QByteArray> fields = lines[i].split(';');
                        if (fields.size() < 2) continue;
                        lastDay =
                            Conv::dayNumber(QDate::fromString(QString::fromLatin1(fields[0]), Qt::ISODate));
                        lastPrice = fields[1];
                        const float price = QByteArray(fields[1]).replace(',', '.').toFloat();
                        sqlite3_bind_int(insert, 1, lastDay);
                        sqlite3_bind_int(insert, 2, int(*PriceRules::changeSince(10.0f, price)));
                        sqlite3_bind_int(insert, 3, id);
                        if (sqlite3_step(insert) == SQLITE_DONE) ++stored;
                        sqlite3_reset(insert);
                        sqlite3_bind_int(exact, 1, id);
                        sqlite3_bind_int(exact, 2, lastDay);
                        sqlite3_bind_double(exact, 3, QByteArray(fields[1]).replace(',', '.').toDouble());
                        sqlite3_step(exact);
                        sqlite3_reset(exact);
                    }
                    sqlite3_bind_int(latest, 1, lastDay);
                    sqlite3_bind_text(latest, 2, lastPrice.constData(), int(lastPrice.size()),
                                      SQLITE_TRANSIENT);
                    sqlite3_bind_int(latest, 3, id);
                    sqlite3_step(latest);
                    sqlite3_reset(latest);
                    sqlite3_exec(floorDb, "COMMIT", nullptr, nullptr, nullptr);
                    storing += store.nsecsElapsed();
                    if (!countTimer.isActive())
                        countTimer.start(int(std::clamp<qint64>(frameMs - counted.elapsed(), 0, frameMs)));
                });
            }
            while (answered < holdings && timer.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            countTimer.stop();
            limitBar.hide();
            return timer.nsecsElapsed() / 1e6;
        };
        // The order swapped every run, as the other actions do.
        double p = 0, f = 0;
        if (run % 2 == 0) {
            p = runProgram();
            f = runLimit();
        } else {
            f = runLimit();
            p = runProgram();
        }
        if (stored != holdings * NewDays) out << "the limit stored " << stored << " days" << Qt::endl;
        if (run > 0) {
            program.append(p);
            floor.append(f);
            stores.append(storing / 1e6);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(latest);
    sqlite3_finalize(exact);
    sqlite3_close(floorDb);
    const qint64 points = rowCount(home.path, QStringLiteral("PLOTTDATA"));
    out << "==== \"Hämta kurser\", " << holdings << " holdings of " << Days / 365 << " years, " << NewDays
        << " new days each: " << (points - qint64(holdings) * Days) / holdings << " new days stored each"
        << Qt::endl;
    const Ratio r{QStringLiteral("\"Hämta kurser\""), median(program) / median(floor)};
    out << QString::asprintf("%s: program %.2f ms; limit %.2f ms; ratio %.2f", qPrintable(r.action),
                             median(program), median(floor), r.ratio)
        << Qt::endl;
    out << QString::asprintf("  the limit's stores alone: %.2f ms; the program's ratio to them %.2f",
                             median(stores), median(program) / median(stores))
        << Qt::endl;
    w.close();
    return r;
}

// Every holding its own holder, so that the totals of "Alla" add up as many holders as holdings.
bool holderPerHolding(const QString& path) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holders"));
        db.setDatabaseName(path);
        ok =
            db.open() && QSqlQuery(db).exec(QStringLiteral("UPDATE FONDDATA SET Namn = 'Ägare ' || KontoId"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holders"));
    return ok;
}

QVector<Ratio> oneFile(QTextStream& out, int holdings) {
    BenchHome home;
    if (!home.makeFile(out, holdings, Days) || !holderPerHolding(home.path)) return {};
    out << "==== " << holdings << " holdings of " << Days / 365 << " years, each of its own holder"
        << Qt::endl;
    const auto window = home.startWindow();
    Actions a(out, *window, home.path);
    if (a.ids.size() != holdings) {
        out << "the window chose " << a.ids.size() << " curves, not " << holdings << Qt::endl;
        return {};
    }
    a.visaAlla();
    a.totals();
    a.chooseLine();
    a.typedPrice();
    a.shiftDrag();
    a.openFile();
    a.otherDay();
    window->close();
    return a.ratios;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QVector<int> sizes = {10, 99, 500};
    const bool fetchAlone = argc == 2 && QByteArray(argv[1]) == "fetch";
    if (fetchAlone) {
        const Ratio fetched = fetch(out, 99);
        return fetched.action.isEmpty() ? 1 : 0;
    }
    if (argc == 2) sizes = {QByteArray(argv[1]).toInt()};
    QVector<QVector<Ratio>> all;
    for (int holdings : std::as_const(sizes)) {
        all << oneFile(out, holdings);
        if (all.last().isEmpty()) return 1;
    }
    const Ratio fetched = argc == 2 ? Ratio{} : fetch(out, 99);
    out << "== the ratios to the limit (goal: within 1.2)" << Qt::endl;
    QString head = QStringLiteral("| action |"), rule = QStringLiteral("|---|");
    for (int holdings : std::as_const(sizes)) {
        head += QStringLiteral(" %1 holdings |").arg(holdings);
        rule += QStringLiteral("---|");
    }
    out << head << Qt::endl << rule << Qt::endl;
    for (int i = 0; i < all.first().size(); ++i) {
        QString row = QStringLiteral("| ") + all.first()[i].action.section(QLatin1Char(','), 0, 0) + " |";
        for (const QVector<Ratio>& r : std::as_const(all))
            row += QString::asprintf(" %.2f |", r.value(i).ratio);
        out << row << Qt::endl;
    }
    if (!fetched.action.isEmpty())
        out << QString::asprintf("| %s, 99 holdings | %.2f |", qPrintable(fetched.action), fetched.ratio)
            << Qt::endl;
    return 0;
}
