#include "jetfile.h"

#include "funddb.h"
#include "fundfileops.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// A Jet file starts with a page whose bytes 4 to 19 name the engine; byte 20 is its version,
// 0 for Jet 3 (Access 97) and 1 for Jet 4 (Access 2000 to 2003).
bool hasJetHead(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(21);
    if (head.size() < 21 || head.mid(4, 16) != QByteArray("Standard Jet DB\0", 16)) return false;
    const int version = static_cast<unsigned char>(head.at(20));
    return version == 0 || version == 1;
}

// Gives the original a second name: a hard link where the file system has them, else a copy
// synced before it takes the name. Either name is in its folder on the disk before it returns, so
// that the converted file never takes the original's place while the kept one could still be lost.
bool keep(const QString& path, const QString& kept) {
    std::error_code ec;
    std::filesystem::create_hard_link(QFile::encodeName(path).toStdString(),
                                      QFile::encodeName(kept).toStdString(), ec);
    if (ec) return FundFileOps::copyFile(path, kept);
    FundFileOps::syncFolder(QFileInfo(kept).absolutePath());
    return true;
}

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

} // namespace

namespace JetFile {

bool isJet(const QString& path) {
    return hasJetHead(path);
}

QString originalPath(const QString& path) {
    const QFileInfo info(FundFileOps::writeTarget(path));
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                         QStringLiteral(" (Access-original");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = stem + QLatin1Char(')') + suffix;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QLatin1Char(' ') + QString::number(n) + QLatin1Char(')') + suffix;
    return candidate;
}

} // namespace JetFile

JetConversion::JetConversion(const QString& path)
    : m_path(FundFileOps::writeTarget(path)), m_temp(FundFileOps::tempPathBeside(m_path)) {
    if (!JetFile::isJet(m_path)) {
        m_result.outcome = JetChild::Outcome::NoFundFile;
        m_result.detail = QStringLiteral("not a Jet 3 or Jet 4 file");
        return;
    }
    // The Access file is taken as any fund file in use: a second window is refused it.
    if (!m_lock.lock(m_path)) {
        m_inUse = true;
        m_result.outcome = JetChild::Outcome::Failed;
        return;
    }
    m_reading = std::make_unique<JetChild::Reading>(m_path, m_temp);
    // The new file is held from the moment it is complete, so that it is held when renamed into place.
    whenFinished(m_reading.get(), [this] {
        if (m_reading->result().outcome == JetChild::Outcome::Converted) m_newLock.lock(m_temp);
    });
}

JetConversion::~JetConversion() {
    m_reading.reset();
    if (!m_committed) {
        m_newLock.unlock();
        QFile::remove(m_temp);
    }
}

void JetConversion::whenFinished(QObject* context, const std::function<void()>& done) {
    if (!isRunning()) {
        done();
        return;
    }
    QObject::connect(m_reading.get(), &JetChild::Reading::finished, context, done);
}

void JetConversion::cancel() {
    if (m_reading) m_reading->cancel();
}

const JetChild::Result& JetConversion::result() const {
    if (!m_reading) return m_result;
    m_reading->wait();
    return m_reading->result();
}

QString JetConversion::refusal() const {
    if (m_inUse) return FundDb::refusalText(FundDb::Refusal::InUse);
    switch (outcome()) {
    case JetChild::Outcome::NoFundFile:
        return FundDb::refusalText(FundDb::Refusal::NoFundTables);
    case JetChild::Outcome::Damaged:
        return FundDb::refusalText(FundDb::Refusal::Damaged);
    case JetChild::Outcome::Converted:
    case JetChild::Outcome::Failed:
    case JetChild::Outcome::Cancelled:
        break;
    }
    return QString();
}

bool JetConversion::commit(QString* keptAs, QString* error) {
    if (!isReady()) return fail(error, QStringLiteral("nothing to convert: %1").arg(detail()));
    if (m_committed) return fail(error, QStringLiteral("already converted"));
    const QString kept = JetFile::originalPath(m_path);
    if (!keep(m_path, kept)) return fail(error, QStringLiteral("cannot keep the original as %1").arg(kept));
    if (!FundFileOps::replace(m_temp, m_path, error)) {
        QFile::remove(kept);
        return false;
    }
    m_committed = true;
    // The converted file stays held until the window opens it.
    m_newLock.passOn();
    if (keptAs) *keptAs = kept;
    return true;
}
