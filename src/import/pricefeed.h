#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

/// Fetches price histories from the holdings' price addresses, one request each, all at once,
/// without blocking: http and https only (also after a redirect), no cookies, at most
/// CsvTable::MaxBytes of answer, TLS errors refused, and a time limit per request.
class PriceFeed : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Answered,
        Unreachable,
        TimedOut,
        TooLarge,
        TlsRefused,
        BadRedirect,
        HttpError,
        Cancelled
    };
    struct Answer {
        int id = 0;
        Outcome outcome = Outcome::Unreachable;
        QByteArray body;
        QString detail; // the reason as the network names it
    };
    /// How long a request may take from start to its last byte.
    static constexpr int TimeoutMs = 20000;

    explicit PriceFeed(QObject* parent = nullptr);
    ~PriceFeed() override;
    void setTimeout(int ms) { m_timeoutMs = ms; }
    /// Starts a request for each address (by holding id); `answered` comes once for each,
    /// then `finished`.
    void start(const QMap<int, QUrl>& addresses);
    /// Ends every request still running; each is answered as Cancelled.
    void cancel();
    bool isRunning() const { return !m_running.isEmpty(); }

signals:
    void answered(const PriceFeed::Answer& answer);
    void finished();

private:
    struct Request {
        int id = 0;
        QByteArray body;
        std::optional<Outcome> outcome; // decided before the reply ends: timeout, size, redirect, cancel
        QString detail;
        QSet<QUrl> visited; // the address and those redirected to, to tell a ring
    };
    void stop(QNetworkReply* reply, Outcome outcome, const QString& detail = QString());
    void onFinished(QNetworkReply* reply);

    QNetworkAccessManager m_network;
    QTimer m_deadline; // the time limit of the requests started together
    QHash<QNetworkReply*, Request> m_running;
    int m_timeoutMs = TimeoutMs;
};
