// A price by each road (typed, an earlier day, imported, fetched) reaches the fund file by one
// function: the same point, latest figures, scale and announcements whichever road it came by.
#include "../prices/pricefixture.h"
#include "nextdialog.h"

#include "document/funddocument.h"
#include "import/pricefeed.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

using namespace PriceFixture;

namespace {

// Answers every request with the same price history.
class OneAnswer : public QObject {
public:
    // The body is copied into both lambdas, so the caller's bytes may go. One signal can stand for
    // several waiting connections, hence the loop, and the requested path is not looked at:
    // holdings 7 and 12 get the same text.
    explicit OneAnswer(const QByteArray& body) {
        connect(&server, &QTcpServer::newConnection, this, [this, body] {
            while (QTcpSocket* s = server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [s, body] {
                    s->readAll();
                    // Content-Length counts bytes and must match the body, or the client cannot
                    // tell where it ends; the close announced here is carried out by
                    // disconnectFromHost() once the pending bytes are written.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
        });
        // No port is given, so the system picks a free one; url() can name it only after this
        // call.
        server.listen(QHostAddress::LocalHost);
    }
    QString url(int id) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(id);
    }

private:
    QTcpServer server;
};

// Today's price of Gamma (holding 7: start 50, 10 shares, scale 15/-10, points on 38700 and 38740).
const char* const History = "Datum;Kurs\n2006-02-10;60\n";

} // namespace

class TestPriceRoads : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyRoadStoresAlike_data();
    void everyRoadStoresAlike();
    void fetchAnnouncesEveryHoldingThatGotPrices();

private:
    void typed() { enterPrice(*w, "60"); }
    // Works the dialog by keys as a user would: Tab leaves the day field before the price is
    // typed, Return in the price field enters it, and Escape closes the dialog, since cleanup()
    // accepts no open one.
    void earlierDay() {
        QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
        auto* dialog = w->findChild<QDialog*>("dlgOtherDay");
        QVERIFY(dialog && dialog->isVisible());
        auto* day = control<QLineEdit>(*dialog, "txtDay");
        day->selectAll();
        QTest::keyClicks(day, "2006-02-10");
        QTest::keyClick(day, Qt::Key_Tab);
        QTest::keyClicks(control<QLineEdit>(*dialog, "txtPrice"), "60");
        QTest::keyClick(control<QLineEdit>(*dialog, "txtPrice"), Qt::Key_Return);
        QTest::keyClick(day, Qt::Key_Escape);
    }
    void imported() {
        const QString file = f->appFolder() + "kurser.csv";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(History);
        out.close();
        // The click and the file name are lined up before the action, since trigger() runs the
        // connected slots before it returns.
        onNextDialog([](QDialog* d) { d->findChild<QPushButton*>("cmdImportera")->click(); });
        f->dialogs.setNextFileName(file);
        w->findChild<QAction*>("mnuImport")->trigger();
    }
    // "Hämta kurser" to its summary.
    void fetched(const QList<int>& ids) {
        for (int id : ids)
            QVERIFY(w->document().setPriceAddress(id, server->url(id)));
        f->dialogs.expectMsgBox(Dialogs::Ok, "Hämta kurser:");
        // The number of boxes shown is taken before the action, and the wait ends when it grows.
        // Waiting also runs the event loop, without which the server in this same thread could not
        // answer.
        const qsizetype shown = f->dialogs.shown.size();
        w->findChild<QAction*>("mnuFetch")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f->dialogs.shown.size() > shown, 10000);
    }

    std::unique_ptr<WindowFixture> f;
    std::unique_ptr<OneAnswer> server;
    QString path;
    FrmVesk* w = nullptr;
};

void TestPriceRoads::init() {
    f = std::make_unique<WindowFixture>(Today);
    server = std::make_unique<OneAnswer>(History);
    w = &start(*f, holdings(), &path);
    chooseForEntry(*w, 7);
}

// The window fixture goes before the server, so the addresses set in the document are served for
// as long as the window lives; w is a plain pointer and is cleared afterwards.
void TestPriceRoads::cleanup() {
    f->expectNoOpenDialogs();
    f.reset();
    server.reset();
    w = nullptr;
}

void TestPriceRoads::everyRoadStoresAlike_data() {
    QTest::addColumn<QString>("road");
    for (const char* road : {"typed", "earlier day", "imported", "fetched"})
        QTest::newRow(road) << QString(road);
}

void TestPriceRoads::everyRoadStoresAlike() {
    QFETCH(QString, road);
    FundDocument& doc = w->document();
    // The spies are made before the road is taken, so they count its announcements in full; for
    // the fetched road that includes setPriceAddress(), which must therefore add none.
    QSignalSpy holdingsSaid(&doc, &FundDocument::holdingsChanged);
    QSignalSpy pointsSaid(&doc, &FundDocument::pointsChanged);
    if (road == "typed") typed();
    if (road == "earlier day") earlierDay();
    if (road == "imported") imported();
    if (road == "fetched") fetched({7});

    // The day's point, the latest figures of the newest day, and the scale widened for 20 %.
    QCOMPARE(
        f->sqlValue(path, "SELECT group_concat(XCord || ':' || YCord, ' ') FROM PLOTTDATA WHERE KontoId = 7")
            .toString(),
        QString("38700:0 38740:10 38758:20"));
    // From the start price 50, 60 is (60 - 50) / 50 = 20 %, and 10 shares are worth 600. As 20
    // lies above the old upper limit 15, the scale 15/-10 becomes 30/-20.
    QCOMPARE(f->sqlValue(
                  path, "SELECT SenasteDatum || '|' || SenasteKurs || '|' || Procent || '|' || \"KursVärde\" "
                        "|| '|' || PlottSkala FROM FONDDATA WHERE KontoId = 7")
                 .toString(),
             QString("38758|Senaste : 60,00|20 %|600|30/-20"));
    // The holding as the document keeps it, and the screen, follow.
    QCOMPARE(doc.chosen().scale, (PlotRange{30, -20}));
    QCOMPARE(doc.chosen().latestPriceText, QString("Senaste : 60,00"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 60,00"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::Change), QString("20 %"));
    // Announced once, the holdings and this holding's points.
    QCOMPARE(holdingsSaid.count(), 1);
    QCOMPARE(pointsSaid.count(), 1);
    QCOMPARE(pointsSaid.at(0).at(0).toInt(), 7);
}

void TestPriceRoads::fetchAnnouncesEveryHoldingThatGotPrices() {
    // Gamma is chosen; Delta (holding 12) gets prices too and is announced as well.
    QSignalSpy holdingsSaid(&w->document(), &FundDocument::holdingsChanged);
    QSignalSpy pointsSaid(&w->document(), &FundDocument::pointsChanged);
    fetched({7, 12});
    // One announcement of the holdings for each of the two that got prices.
    QCOMPARE(holdingsSaid.count(), 2);
    QList<int> ids;
    for (const QList<QVariant>& said : pointsSaid)
        ids << said.at(0).toInt();
    // The replies may come in either order, so the ids are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int>{7, 12}));
    QCOMPARE(PriceFixture::field(*f, path, 12, "SenasteDatum").toInt(), TodayX);
}

QTEST_MAIN(TestPriceRoads)
#include "tst_priceroads.moc"
