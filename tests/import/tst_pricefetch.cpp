// "Hämta kurser" and "Kursadress...": each holding's new days fetched from its own web address,
// served here by a small HTTP server on the loopback interface.
#include "../prices/pricefixture.h"
#include "accessiblecontrols.h"
#include "nextdialog.h"

#include "import/priceaddress.h"
#include "import/pricefeed.h"
#include "model/fundfileops.h"
#include "prices/fundlist.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace PriceFixture;

namespace {

// Answers by path: price histories, a 404, a redirect to file:, one to itself, an answer that never comes,
// a 50 MB answer and one cut off after a tenth of what it announced.
class PriceServer : public QObject {
public:
    // The handlers are connected before listening starts, so no early connection is missed. Each
    // accepted socket gets its own readyRead handler, which passes the request to answer().
    PriceServer() {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        // With no port given, the system picks a free one, so test runs side by side do not
        // collide. url() reads the port back and therefore only works once this has run.
        server.listen(QHostAddress::LocalHost);
    }
    // The path is given without a leading slash, as in url("alfa"), because the format string
    // already has one and answer() cuts it off again.
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(path);
    }
    // Answers keyed by path without the slash. They are looked up before the fixed paths such as
    // "fil" or "ring", so an entry of the same name would win; only "sen" is tested earlier.
    QMap<QString, QByteArray> bodies;
    /// The answer to "sen", held until `ready` says it may go, and tried again by poke().
    QByteArray slowBody;
    // Asked when the request for "sen" arrives and again at each poke(). While it is unset or
    // gives false, the socket stays open and unanswered.
    std::function<bool()> ready;
    // std::exchange clears `held` before the answer goes out, so a later poke() finds nothing to
    // send and the same socket is never answered twice.
    void poke() {
        if (held && ready && ready()) send(std::exchange(held, nullptr), "200 OK", slowBody);
    }

private:
    // `extra` holds whole header lines, each with its own \r\n, since the blank line that ends the
    // headers is written straight after it. Content-Length is taken from the body, so the client
    // can tell a complete answer from one cut off.
    void send(QTcpSocket* s, const QByteArray& status, const QByteArray& body, const QByteArray& extra = {}) {
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/csv\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + body);
        // Qt closes the socket only after the bytes still queued have been written, so the answer
        // is not lost by closing here.
        s->disconnectFromHost();
    }
    void answer(QTcpSocket* s) {
        const QByteArray request = s->readAll();
        // Data that does not begin a GET request, such as a later piece of the same headers, is
        // passed over without an answer.
        if (!request.startsWith("GET /")) return;
        // The path runs from after "GET /" to the next space. For "GET /alfa HTTP/1.1" the space
        // is at 9, so 9 - 5 = 4 characters from position 5 give "alfa".
        const QString path = QString::fromLatin1(request.mid(5, request.indexOf(' ', 5) - 5));
        if (path == "sen") {
            held = s;
            // The condition may already hold when the request comes in; without this call the
            // answer would then wait for a poke() that might not come.
            return poke();
        }
        if (bodies.contains(path)) return send(s, "200 OK", bodies.value(path));
        if (path == "fil") return send(s, "302 Found", {}, "Location: file:///etc/passwd\r\n");
        if (path == "ring") return send(s, "302 Found", {}, "Location: /ring\r\n");
        // The socket is left open with nothing written, so only the client's own timeout or a
        // cancel ends the request.
        if (path == "tyst") return; // never answers
        if (path == "stor") {
            // 52428800 is 50 x 1024 x 1024, well over the 8 MB that the summary names as the
            // limit.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 52428800\r\n\r\n");
            // The count is shared because the lambda is copied into the connection and goes on
            // running after answer() has returned; both copies must add to the same total.
            auto sent = std::make_shared<qint64>(0);
            auto more = [s, sent] {
                // At most about 1 MB is queued at a time, and bytesWritten calls this again to
                // refill it. The loop ends when the client hangs up or after 800 blocks of 64 KB,
                // which is exactly the announced length.
                while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 1 << 20 &&
                       *sent < 52428800) {
                    s->write(QByteArray(64 * 1024, '1'));
                    *sent += 64 * 1024;
                }
            };
            // The socket is also the context object, so the connection ends with it and the lambda
            // cannot run on a deleted socket.
            connect(s, &QTcpSocket::bytesWritten, s, more);
            more();
            return;
        }
        if (path == "avbruten") {
            // 41 of the 1000 announced bytes. The first row is complete and the last breaks off
            // inside its price, so a reader that ignored the length would find prices to store
            // here.
            s->write(
                "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nDatum;Kurs\n2006-02-01;112,5\n2006-02-09;14");
            s->flush();
            s->disconnectFromHost();
            return;
        }
        // Also the answer to "saknas", which the tests use as a path that is not there.
        send(s, "404 Not Found", "saknas");
    }
    QTcpServer server;
    // Room for one waiting request: a second one for "sen" would take the place of the first.
    QTcpSocket* held = nullptr;
};

// Answers every request over TLS with a certificate of its own making, which nobody trusts.
class SelfSignedServer : public QObject {
public:
    // Makes a key and a certificate with the openssl program, then listens with them. If the
    // program cannot be run or fails, the constructor returns early and `ready` stays false, which
    // the test turns into a skip.
    explicit SelfSignedServer(const QString& folder) {
        const QString key = folder + "/nyckel.pem", cert = folder + "/cert.pem";
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                                  cert, "-days", "1", "-subj", "/CN=127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
        QFile keyFile(key), certFile(cert);
        keyFile.open(QIODevice::ReadOnly);
        certFile.open(QIODevice::ReadOnly);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        config.setLocalCertificate(QSslCertificate(certFile.readAll()));
        server.setSslConfiguration(config);
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    // A well-formed price for a day that Alfa lacks. If the client accepted the
                    // certificate, the point 38757:46 would turn up in the file and the test would
                    // fail.
                    const QByteArray body = "Datum;Kurs\n2006-02-09;145,5\n";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
        });
        ready = server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1/alfa").arg(server.serverPort()); }
    bool ready = false;

private:
    QSslServer server;
};

} // namespace

// Each test, and each data row, gets a new fund file, window and server from init(). The tests set
// what the server answers, store addresses, run the fetching through the window's own actions, and
// then compare the summary's lines and the points in the file. The holdings are Alfa 1, Beta 3,
// Gamma 7, Delta 12 and Epsilon 20.
class TestPriceFetch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addressIsEnteredOnTheHolding();
    void everyReasonInOneSummary();
    void layoutsAndChecksOfFetchedPrices();
    void aRefusedStoreNamesItsCause();
    void answersStoredAsTheyComeListedInHoldingsOrder();
    void fetchingCanBeCancelled();
    void progressShowsTheShareDone();
    void jumpAskedAtTheEnd_data();
    void jumpAskedAtTheEnd();
    void untrustedCertificateIsRefusedWithItsReason();

private:
    // Reads the points from the file itself and gives them as "day:per cent" in day order, so one
    // string comparison shows a missing, extra or changed point. "38700:0 38740:5" is 0 % on day
    // 38700 and 5 % on day 38740.
    QString points(int kontoId) const {
        QSqlQuery q(f->sql(path));
        q.prepare("SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord");
        q.addBindValue(kontoId);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString();
        return out.join(' ');
    }
    // Maps a holding's id to a path on the test server. The server must already be listening,
    // since its port becomes part of the stored address.
    void setAddresses(const QMap<int, QString>& paths) {
        for (auto it = paths.begin(); it != paths.end(); ++it)
            QVERIFY(w->document().setPriceAddress(it.key(), server->url(it.value())));
    }
    // Runs "Hämta kurser" to its summary and gives the summary's lines.
    QStringList fetch() {
        // The expected box is registered before the action is triggered, since boxes may appear
        // while the fetching runs. A test that expects a question before the summary must register
        // it before calling fetch().
        f->dialogs.expectMsgBox(Dialogs::Ok, "Hämta kurser:");
        const int shown = f->dialogs.shown.size();
        w->findChild<QAction*>("mnuFetch")->trigger();
        // The answers arrive through the event loop, which this wait keeps running. After 10 s
        // without a box the line "no summary" is returned, so that the caller's check fails with a
        // readable text.
        if (!QTest::qWaitFor([&] { return f->dialogs.shown.size() > shown; }, 10000)) return {"no summary"};
        return f->dialogs.shown.last().text.split("\r\n");
    }

    std::unique_ptr<WindowFixture> f;
    std::unique_ptr<PriceServer> server;
    QString path;
    // Borrowed from start() and not deleted here; cleanup() clears it once the fixture is gone.
    FrmVesk* w = nullptr;
};

void TestPriceFetch::init() {
    f = std::make_unique<WindowFixture>(Today);
    server = std::make_unique<PriceServer>();
    w = &start(*f, holdings(), &path);
    // Short enough that a silent address fails well within the 10 s that fetch() waits. Tests that
    // need a request to stay open raise it to 60000.
    w->findChild<PriceFeed*>("priceFeed")->setTimeout(500);
}

void TestPriceFetch::cleanup() {
    f.reset();
    server.reset();
    w = nullptr;
}

void TestPriceFetch::addressIsEnteredOnTheHolding() {
    // A file of the older kind, without addresses, is told how to give one.
    f->dialogs.expectMsgBox(Dialogs::Ok, "Inget innehav har någon kursadress.");
    w->findChild<QAction*>("mnuFetch")->trigger();

    chooseForEntry(*w, 7);
    // The answer to the dialog is set up before the action is triggered, because a modal dialog
    // holds up the trigger call until it is closed. The inner lambda runs later from a timer and
    // so keeps copies of the text and the button name.
    auto type = [this](const QString& text, const char* button) {
        onNextDialog([text, button](QDialog* d) {
            d->findChild<QLineEdit*>("txtKursadress")->setText(text);
            d->findChild<QPushButton*>(button)->click();
        });
        w->findChild<QAction*>("mnuAddress")->trigger();
    };
    f->dialogs.expectMsgBox(Dialogs::Ok, "måste vara en webbadress som börjar med http:// eller https://");
    type("file:///etc/passwd", "cmdSpara");
    // A refused address leaves the file as it was: not even the table for addresses has been made.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM sqlite_master WHERE name = 'KURSADRESS'").toInt(), 0);
    // Set up after the refused attempt, so it counts changes that were stored: 1 after the address
    // is saved, still 1 after the cancelled dialog, 2 after the address is emptied.
    QSignalSpy announced(&w->document(), &FundDocument::priceAddressChanged);
    // The query string and the quotes are there on purpose: they must come back unchanged from the
    // file, the dialog and the copy, which they would not if the address were pasted into SQL
    // text.
    type("https://fonder.example/gamma.csv?id=7&x='1'", "cmdSpara");
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().toInt(), 7);
    // "Hämta kurser" names how many holdings it will ask.
    QCOMPARE(w->findChild<QAction*>("mnuFetch")->text(), QString("&Hämta kurser (1 innehav)"));
    // The dialog shows the stored address; cancelled, it stores nothing.
    QString shown;
    onNextDialog([&shown](QDialog* d) {
        shown = d->findChild<QLineEdit*>("txtKursadress")->text();
        d->findChild<QLineEdit*>("txtKursadress")->setText("https://annan.example/");
        d->findChild<QPushButton*>("cmdAvbryt")->click();
    });
    w->findChild<QAction*>("mnuAddress")->trigger();
    QCOMPARE(shown, QString("https://fonder.example/gamma.csv?id=7&x='1'"));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(f->sqlValue(path, "SELECT Adress FROM KURSADRESS WHERE KontoId = 7").toString(),
             QString("https://fonder.example/gamma.csv?id=7&x='1'"));
    // A copy made with "Spara som.." keeps the address.
    const QString copy = f->appFolder() + "Kopia.mdb";
    QString why;
    QVERIFY2(w->document().saveCopyAs(copy, &why), qPrintable(why));
    QCOMPARE(f->sqlValue(copy, "SELECT Adress FROM KURSADRESS WHERE KontoId = 7").toString(),
             QString("https://fonder.example/gamma.csv?id=7&x='1'"));
    // The extra table must not stop the copy from being recognised as a fund file.
    QVERIFY2(FundDb::isFundFile(copy, &why), qPrintable(why));
    // An empty address takes the holding out of the fetching.
    type("", "cmdSpara");
    // Emptying the address removes the row instead of keeping an empty one.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM KURSADRESS").toInt(), 0);
    QCOMPARE(announced.count(), 2);
    f->expectNoOpenDialogs();
}

// Gives seven holdings seven different outcomes in one run, so that one failure is shown not to
// hide or stop another.
void TestPriceFetch::everyReasonInOneSummary() {
    server->bodies["alfa"] = "Datum;Kurs\n2006-01-09;112,5\n2006-02-09;145,5\n";
    setAddresses({{1, "alfa"}, {3, "tyst"}, {7, "saknas"}, {12, "fil"}, {20, "stor"}});
    // A file can bring an address that the address box would not take.
    f->runSql(path, {"INSERT INTO KURSADRESS VALUES (2, 'file:///etc/passwd')",
                     "INSERT INTO FONDDATA (KontoId, Fond, KursKr, StartData) VALUES (2, 'Zeta', 10, 'x')",
                     "INSERT INTO KURSADRESS VALUES (4, '" + server->url("ring") + "')",
                     "INSERT INTO FONDDATA (KontoId, Fond, KursKr, StartData) VALUES (4, 'Eta', 10, 'x')"});
    const QStringList summary = fetch();
    QVERIFY2(summary.contains("Zeta: kursadressen är ingen http- eller https-adress"),
             qPrintable(summary.join('\n')));
    // Only the day after Alfa's newest stored point (38740) is stored.
    QVERIFY2(summary.contains("Alfa: 1 dag sparad (2006-02-09 till 2006-02-09)"),
             qPrintable(summary.join('\n')));
    // The text says 20 s although init() set a shorter timeout; the wording does not follow the
    // value set.
    QVERIFY2(summary.contains("Beta: inget svar inom 20 s"), qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Gamma: adressen svarar med ett fel (HTTP 404)"),
             qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Delta: adressen leder vidare till något annat än http eller https (file)"),
             qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Epsilon: svaret är större än 8 MB"), qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Eta: adressen kan inte nås (den leder vidare i en ring)"),
             qPrintable(summary.join('\n')));
    // The answer also had 2006-01-09, day 38726, which lies before 38740 and is left out. 145,5
    // against the start price 100 is 45,5 %, stored as the whole number 46.
    QCOMPARE(points(1), QString("38700:0 38740:5 38757:46"));
    QCOMPARE(PriceFixture::field(*f, path, 1, "SenasteKurs").toString(), QString("Senaste : 145,50"));
    // The holdings whose fetch failed still have just their two points from the start.
    for (int id : {3, 7, 12, 20})
        QCOMPARE(points(id).split(' ').size(), 2);
    QVERIFY(!w->findChild<QProgressDialog*>("dlgHamtar"));
    f->expectNoOpenDialogs();
}

void TestPriceFetch::layoutsAndChecksOfFetchedPrices() {
    // A US layout, newest first; a rise beyond 1000 % for Beta (start 12,5); an answer cut off; old days.
    server->bodies["us"] = "Date,Close/Last\n02/09/2006,$145.50\n02/01/2006,$120.00\n01/23/2006,$130.00\n";
    // 200 against the start price 12,5 is a rise of 1500 %, beyond the limit of 1000 %. The
    // "sep=;" line must be skipped and not taken for the headings.
    server->bodies["hog"] = "sep=;\nDatum;Kurs\n2006-02-09;200\n";
    // Delta's answer holds only days it has, one of them a price the check would refuse: not new, it
    // is not named.
    server->bodies["gammal"] = "Datum;Kurs\n2006-01-02;0\n2006-01-03;52\n";
    setAddresses({{1, "us"}, {3, "hog"}, {7, "avbruten"}, {12, "gammal"}});
    const QStringList summary = fetch();
    QVERIFY2(summary.contains("Alfa: 2 dagar sparade (2006-02-01 till 2006-02-09)"),
             qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains(
                 "Beta: kurskontrollen godtog inte 1 kurs (0 eller lägre, eller mer än 1000 % ökning)"),
             qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Gamma: adressen kan inte nås (svaret bröts av)"),
             qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Delta: inga nya kurser"), qPrintable(summary.join('\n')));
    // 120 gives 20 and 145,5 gives 46. The row for 23 January falls on day 38740, which is already
    // stored, so its 130 does not replace the 5.
    QCOMPARE(points(1), QString("38700:0 38740:5 38749:20 38757:46"));
    QCOMPARE(points(3), QString("38700:0 38740:20"));
    QCOMPARE(points(7), QString("38700:0 38740:10"));
    f->expectNoOpenDialogs();
}

void TestPriceFetch::aRefusedStoreNamesItsCause() {
    // The file takes no write (as a read-only file): the summary says so after the holding's line.
    server->bodies["ny"] = "Datum;Kurs\n2006-02-09;11\n";
    setAddresses({{1, "ny"}});
    // SQLite then refuses writes on this connection while reading still works. It must come after
    // setAddresses(), which has to write.
    QVERIFY(QSqlQuery(w->document().db().db()).exec("PRAGMA query_only = 1"));
    const QStringList summary = fetch();
    QVERIFY2(summary.contains("Alfa: kurserna kunde inte sparas i fondfilen"),
             qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Ändringen kunde inte sparas: fondfilen kan bara läsas."),
             qPrintable(summary.join('\n')));
    QCOMPARE(points(1), QString("38700:0 38740:5"));
}

void TestPriceFetch::jumpAskedAtTheEnd_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // With No, only the questioned price is dropped: 40 and 41 against the start price 100 are
    // stored as -60 and -59, and day 38748 is missing.
    QTest::newRow("no") << int(Dialogs::No)
                        << "Alfa: 2 dagar sparade (2006-01-30 till 2006-02-01), 1 kurs som skulle "
                           "kontrolleras sparades inte"
                        << "38700:0 38740:5 38747:-60 38749:-59";
    // With Yes, the 130 is stored too, as 30 on day 38748.
    QTest::newRow("yes") << int(Dialogs::Yes) << "Alfa: 3 dagar sparade (2006-01-30 till 2006-02-01)"
                         << "38700:0 38740:5 38747:-60 38748:30 38749:-59";
}

void TestPriceFetch::jumpAskedAtTheEnd() {
    QFETCH(int, answer);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // Alfa's 130 after 40 is more than three times the price before; Gamma's new price is not.
    server->bodies["alfa"] = "Datum;Kurs\n2006-01-30;40\n2006-01-31;130\n2006-02-01;41\n";
    // 56 is 12 % over Gamma's start price of 50, only a little above its last point of 10 %, so no
    // question is asked about it.
    server->bodies["gamma"] = "Datum;Kurs\n2006-02-01;56\n";
    setAddresses({{1, "alfa"}, {7, "gamma"}});
    // Registered before fetch() adds the summary, as the question comes first. From 40 to 130 is a
    // rise of 225 %, over the limit of 200 %.
    f->dialogs.expectMsgBox(answer, "Kontrollera de hämtade kurserna !\r\nAlfa:\r\n   2006-01-31 130,00: mer "
                                    "än 200 % ökning sedan föregående kurs\r\nSka även dessa kurser sparas?");
    const QStringList summary = fetch();
    QVERIFY2(summary.contains(line), qPrintable(summary.join('\n')));
    QVERIFY2(summary.contains("Gamma: 1 dag sparad (2006-02-01 till 2006-02-01)"),
             qPrintable(summary.join('\n')));
    QCOMPARE(points(1), expected);
    QCOMPARE(points(7), QString("38700:0 38740:10 38749:12"));
    f->expectNoOpenDialogs();
}

void TestPriceFetch::answersStoredAsTheyComeListedInHoldingsOrder() {
    // Alfa's answer comes last, only once Gamma's and Delta's days are stored; Beta's is an error.
    w->findChild<PriceFeed*>("priceFeed")->setTimeout(60000);
    server->slowBody = "Datum;Kurs\n2006-02-09;145,5\n";
    server->bodies["gamma"] = "Datum;Kurs\n2006-02-01;56\n";
    server->bodies["delta"] = "Datum;Kurs\n2006-02-01;111\n";
    QVector<int> announced;
    // Alfa's answer is let go only when both the others have been announced as stored. If the
    // program stored everything at the end, Alfa would never be answered and fetch() would give up
    // after 10 s.
    server->ready = [&announced] { return announced.contains(7) && announced.contains(12); };
    // The id is added before poke() is called, so the second of the two announcements is itself
    // what releases Alfa's answer.
    connect(&w->document(), &FundDocument::pointsChanged, this, [&](int kontoId) {
        announced << kontoId;
        server->poke();
    });
    setAddresses({{1, "sen"}, {3, "saknas"}, {7, "gamma"}, {12, "delta"}});
    const QStringList summary = fetch();
    // Each holding is stored in a change of its own as its answer comes, and the summary keeps the
    // holdings' order whatever the order of the answers.
    QCOMPARE(announced.size(), 3);
    // Alfa was stored last, yet it stands first in the summary.
    QCOMPARE(announced.last(), 1);
    QCOMPARE(summary, QStringList({"Hämta kurser:", "Alfa: 1 dag sparad (2006-02-09 till 2006-02-09)",
                                   "Beta: adressen svarar med ett fel (HTTP 404)",
                                   "Gamma: 1 dag sparad (2006-02-01 till 2006-02-01)",
                                   "Delta: 1 dag sparad (2006-02-01 till 2006-02-01)"}));
    QCOMPARE(points(1), QString("38700:0 38740:5 38757:46"));
    QCOMPARE(points(3), QString("38700:0 38740:20"));
    QCOMPARE(points(7), QString("38700:0 38740:10 38749:12"));
    QCOMPARE(points(12), QString("38700:0 38740:10 38749:39"));
    f->expectNoOpenDialogs();
}

void TestPriceFetch::fetchingCanBeCancelled() {
    // Far longer than the test waits, so the cancel button and not the timeout is what ends the
    // request.
    w->findChild<PriceFeed*>("priceFeed")->setTimeout(60000);
    setAddresses({{3, "tyst"}});
    f->dialogs.expectMsgBox(Dialogs::Ok, "Beta: avbruten");
    w->findChild<QAction*>("mnuFetch")->trigger();
    // Looked up directly after the trigger, so the action must return while the fetching is still
    // going on.
    auto* progress = w->findChild<QProgressDialog*>("dlgHamtar");
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->findChild<QProgressBar*>()->text(), QString("0 %"));
    // A screen reader hears what the bar counts and what its button does.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(progress->findChild<QProgressBar*>());
    QCOMPARE(bar->text(QAccessible::Name), QString("Hämtade innehav"));
    QVERIFY(!bar->text(QAccessible::Description).isEmpty());
    QCOMPARE(AccessibleControls::unnamed(*progress), QStringList());
    progress->findChild<QPushButton*>()->click();
    QTRY_VERIFY(!f->dialogs.shown.isEmpty());
    // A cancelled holding keeps the points it had.
    QCOMPARE(points(3), QString("38700:0 38740:20"));
    f->expectNoOpenDialogs();
}

void TestPriceFetch::progressShowsTheShareDone() {
    // Six holdings, five of which answer at once and one never.
    w->findChild<PriceFeed*>("priceFeed")->setTimeout(60000);
    f->runSql(path, {"INSERT INTO FONDDATA (KontoId, Fond, KursKr, StartData) VALUES (2, 'Zeta', 10, 'x')"});
    setAddresses({{1, "saknas"}, {2, "saknas"}, {3, "tyst"}, {7, "saknas"}, {12, "saknas"}, {20, "saknas"}});
    f->dialogs.expectMsgBox(Dialogs::Ok, "Beta: avbruten");
    w->findChild<QAction*>("mnuFetch")->trigger();
    auto* progress = w->findChild<QProgressDialog*>("dlgHamtar");
    QVERIFY(progress);
    auto* bar = progress->findChild<QProgressBar*>();
    // No event loop has run since the trigger, so no answer can have been counted yet. Later 5 / 6
    // = 83,3 % is shown as 83 %, errors counting as done, and it stays there because Beta never
    // answers.
    QCOMPARE(bar->text(), QString("0 %"));
    // 5 of 6 done.
    QTRY_COMPARE(bar->text(), QString("83 %"));
    // Ends the one request still open, which brings up the summary with Beta as cancelled.
    progress->findChild<QPushButton*>()->click();
    QTRY_VERIFY(!f->dialogs.shown.isEmpty());
    f->expectNoOpenDialogs();
}

void TestPriceFetch::untrustedCertificateIsRefusedWithItsReason() {
    // Without TLS support or the openssl program the case cannot be set up, so it is skipped and
    // does not count as failed.
    if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
    QTemporaryDir folder;
    SelfSignedServer tls(folder.path());
    if (!tls.ready) QSKIP("no openssl to make a certificate");
    QVERIFY(w->document().setPriceAddress(1, tls.url()));
    const QStringList summary = fetch();
    // The answer behind the refused connection is never stored.
    QVERIFY2(summary.size() == 2 && summary[1].startsWith("Alfa: den säkra förbindelsen godtas inte"),
             qPrintable(summary.join('\n')));
    // The whole line is compared, so the reason must name the self-signed certificate and not just
    // say that the connection failed.
    QCOMPARE(summary[1],
             QString("Alfa: den säkra förbindelsen godtas inte (certifikatet är självsignerat och betros "
                     "inte)"));
    QCOMPARE(points(1), QString("38700:0 38740:5"));
    f->expectNoOpenDialogs();
}

// The test class is declared in a .cpp file, so the code that moc makes for its Q_OBJECT has to be
// included below it. The two server classes have no Q_OBJECT and need none.
QTEST_MAIN(TestPriceFetch)
#include "tst_pricefetch.moc"
