/*
 * Fetches several web addresses at once and reports one answer for each, then that all are done. A
 * request lives in m_running under its reply from the moment it is sent until it finishes. The
 * signal handlers only collect the body and details or stop the reply with an outcome; the finish
 * handler alone takes the request out, settles its outcome and sends the answer. One deadline
 * covers all requests.
 */
#include "pricefeed.h"

#include "csvtable.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <algorithm>

namespace {

// Why a secure connection is not accepted, as a Swedish user reads it.
QString tlsReason(const QSslError& error) {
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
        return QStringLiteral("certifikatet är självsignerat och betros inte");
    case QSslError::CertificateExpired:
        return QStringLiteral("certifikatet har gått ut");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("certifikatet gäller inte ännu");
    case QSslError::HostNameMismatch:
        return QStringLiteral("certifikatet gäller inte för den här adressen");
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::UnableToGetIssuerCertificate:
        return QStringLiteral("certifikatets utfärdare är okänd");
    case QSslError::CertificateRevoked:
        return QStringLiteral("certifikatet är återkallat");
    default:
        return error.errorString();
    }
}

// The most redirects followed for one address.
constexpr int MaxRedirects = 5;

// Keeps no cookie and sends none.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The network's reason in Swedish where it is a common one.
QString networkErrorText(QNetworkReply* reply) {
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("anslutningen vägrades");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("svaret bröts av");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("servern finns inte");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("anslutningen tog för lång tid");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("inget nätverk");
    default:
        return reply->errorString();
    }
}

// What the reply has come with, up to one byte more than an answer may hold with the body so far: no
// more is kept than is there, whatever the limit.
QByteArray readUpToLimit(QNetworkReply* reply, const QByteArray& body) {
    // The one byte over the limit is what shows an answer to be too large: a body of exactly
    // MaxBytes passes, one of MaxBytes + 1 does not. Once that byte is in, the count is 0 and
    // nothing more is read.
    return reply->read(std::min<qint64>(reply->bytesAvailable(), CsvTable::MaxBytes + 1 - body.size()));
}

} // namespace

PriceFeed::PriceFeed(QObject* parent) : QObject(parent) {
    m_network.setCookieJar(new NoCookies(&m_network));
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // A copy of the keys, because stopping a reply finishes it at once and that removes it
        // from m_running during the loop.
        const auto replies = m_running.keys();
        for (QNetworkReply* reply : replies)
            stop(reply, Outcome::TimedOut);
    });
}

PriceFeed::~PriceFeed() {
    const auto replies = m_running.keys();
    // Emptied and disconnected before the abort, which would otherwise call onFinished and send
    // answers from an object being destroyed.
    m_running.clear();
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void PriceFeed::start(const QMap<int, QUrl>& addresses) {
    for (auto it = addresses.begin(); it != addresses.end(); ++it) {
        const QUrl url = it.value();
        // An empty url has no scheme and ends here too. Its answer goes out before start returns,
        // so receivers must be connected beforehand.
        if (!isWebScheme(url)) {
            emit answered(Answer{it.key(), Outcome::BadRedirect, {}, QString()});
            continue;
        }
        QNetworkRequest request(url);
        // Under this policy Qt waits at each redirect until redirectAllowed is emitted, which lets
        // the handler below refuse it before anything is sent to the new address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(MaxRedirects);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kurvix"));
        QNetworkReply* reply = m_network.get(request);
        // The first address counts as visited, so a redirect back to it is a ring. Fragments are
        // dropped because they are not sent to the server: two addresses differing only there are
        // the same request.
        m_running.insert(
            reply, Request{it.key(), {}, std::nullopt, QString(), {url.adjusted(QUrl::RemoveFragment)}});

        connect(reply, &QNetworkReply::redirected, this, [this, reply, url](const QUrl& to) {
            // Only to http or https, and never from https down to plain http.
            const bool downgrade = url.scheme().toLower() == QLatin1String("https") &&
                                   to.scheme().toLower() != QLatin1String("https");
            auto it = m_running.find(reply);
            if (it == m_running.end()) return;
            const QUrl next = to.adjusted(QUrl::RemoveFragment);
            // Both checks come before the insert, or every redirect would look like a ring. The
            // set holds the first address and the earlier redirects: 5 entries at the fifth
            // redirect, which passes, and 6 at the sixth, which is refused.
            const bool ring = it->visited.contains(next);
            const bool tooMany = it->visited.size() > MaxRedirects;
            it->visited.insert(next);
            // Stopping ends the reply at once: nothing of its request is touched after.
            if (!isWebScheme(to) || downgrade)
                stop(reply, Outcome::BadRedirect, to.scheme());
            else if (ring)
                stop(reply, Outcome::Unreachable, QStringLiteral("den leder vidare i en ring"));
            else if (tooMany)
                stop(reply, Outcome::Unreachable, QStringLiteral("för många omdirigeringar"));
            else
                emit reply->redirectAllowed();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            // Refuses an answer by its stated length before the body is loaded; one that states no
            // length is caught by the count in readyRead.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > CsvTable::MaxBytes) stop(reply, Outcome::TooLarge);
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            auto it = m_running.find(reply);
            if (it == m_running.end()) return;
            it->body += readUpToLimit(reply, it->body);
            if (it->body.size() > CsvTable::MaxBytes) stop(reply, Outcome::TooLarge);
        });
        // Nothing here tells Qt to ignore the errors, so the connection still fails. The reasons
        // are only kept, and a detail without a set outcome is how onFinished knows a refused
        // certificate.
        connect(reply, &QNetworkReply::sslErrors, this, [this, reply](const QList<QSslError>& errors) {
            QStringList reasons;
            for (const QSslError& e : errors)
                reasons << tlsReason(e);
            auto it = m_running.find(reply);
            if (it != m_running.end()) it->detail = reasons.join(QStringLiteral("; "));
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    }
    // Every request starts now, so one time limit ends those still running.
    if (!m_running.isEmpty()) m_deadline.start(m_timeoutMs);
    // Reached with nothing running when the map was empty or held no web address; no reply will
    // then finish to send this signal.
    if (m_running.isEmpty()) emit finished();
}

// Each request still running is answered as Cancelled, through the same path as one that ended by
// itself.
void PriceFeed::cancel() {
    const auto replies = m_running.keys();
    for (QNetworkReply* reply : replies)
        stop(reply, Outcome::Cancelled);
}

// The first outcome stands: a later stop of the same reply does nothing. It must be stored before
// the abort, since onFinished runs inside that call and erases the entry, after which `it` must
// not be used.
void PriceFeed::stop(QNetworkReply* reply, Outcome outcome, const QString& detail) {
    auto it = m_running.find(reply);
    if (it == m_running.end() || it->outcome) return;
    it->outcome = outcome;
    if (!detail.isEmpty()) it->detail = detail;
    reply->abort();
}

void PriceFeed::onFinished(QNetworkReply* reply) {
    auto it = m_running.find(reply);
    if (it == m_running.end()) return;
    // Copied out before the erase, which ends the entry's life.
    Request request = *it;
    m_running.erase(it);
    // Not deleted directly, as the reply is still sending the signal that led here and is read
    // further below.
    reply->deleteLater();
    if (m_running.isEmpty()) m_deadline.stop();

    Answer answer{request.id, Outcome::Answered, {}, request.detail};
    // 0 when no HTTP answer came, as when the server was not found; the status checks below let
    // that through to the network error.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The stored outcome goes first, because an aborted reply reports an error of its own that
    // would hide why it was stopped.
    if (request.outcome) {
        answer.outcome = *request.outcome;
    } else if (reply->error() == QNetworkReply::SslHandshakeFailedError || !request.detail.isEmpty()) {
        answer.outcome = Outcome::TlsRefused;
        if (answer.detail.isEmpty()) answer.detail = reply->errorString();
    } else if (status >= 300 && status < 400) {
        // Qt follows no redirect to a scheme it does not fetch; it is refused here like the others.
        answer.outcome = Outcome::BadRedirect;
        answer.detail = QUrl(QString::fromUtf8(reply->rawHeader("Location"))).scheme();
    } else if (status >= 400 || (status > 0 && status < 200)) {
        answer.outcome = Outcome::HttpError;
        answer.detail = QStringLiteral("HTTP %1").arg(status);
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.outcome = Outcome::Unreachable;
        answer.detail = networkErrorText(reply);
    } else {
        // Picks up bytes that came after the last readyRead. With 5000 bytes announced and 3200
        // here in the end, the answer counts as cut off.
        request.body += readUpToLimit(reply, request.body);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An answer shorter than it said it would be was cut off on the way.
        if (length.isValid() && request.body.size() < length.toLongLong()) {
            answer.outcome = Outcome::Unreachable;
            answer.detail = QStringLiteral("svaret bröts av");
        } else if (request.body.size() > CsvTable::MaxBytes) {
            answer.outcome = Outcome::TooLarge;
        } else {
            // Set only for a whole answer within the limit; with every other outcome the body
            // stays empty.
            answer.body = request.body;
        }
    }
    // Taken before the answer goes out: its handler may let the other replies end meanwhile.
    const bool last = m_running.isEmpty();
    emit answered(answer);
    if (last) emit finished();
}
