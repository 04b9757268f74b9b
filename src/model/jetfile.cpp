#include "jetfile.h"

#include "fundcolumns.h"
#include "fundfile.h"
#include "fundfileops.h"

#include <QAtomicInt>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mdbtools.h>
#include <system_error>
#include <vector>

namespace {

QAtomicInt connectionCounter;

bool fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}

// What a column of the program's tables holds, so that Jet dates land in the right form.
enum class Kind { Integer, Real, Text };

const Kind FondKinds[] = {Kind::Integer, Kind::Text,    Kind::Text, Kind::Text, Kind::Real, Kind::Real,
                          Kind::Real,    Kind::Integer, Kind::Text, Kind::Text, Kind::Text, Kind::Integer,
                          Kind::Integer, Kind::Text,    Kind::Text, Kind::Text, Kind::Text, Kind::Text};
const Kind PlottKinds[] = {Kind::Text, Kind::Integer, Kind::Integer, Kind::Integer};

// A Jet file starts with a page whose bytes 4 to 19 name the engine; byte 20 is its version.
int jetVersion(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = file.read(21);
    if (head.size() < 21 || head.mid(4, 16) != QByteArray("Standard Jet DB\0", 16)) return -1;
    const int version = static_cast<unsigned char>(head.at(20));
    return version == MDB_VER_JET3 || version == MDB_VER_JET4 ? version : -1;
}

// mdbtools takes its character sets from the environment when a file is opened: text
// comes out as UTF-8 and Jet 3 text is read as Western, whatever the user has set.
class CharsetGuard {
public:
    CharsetGuard() : m_iconv(save("MDB_ICONV", "UTF-8")), m_jet3(save("MDB_JET3_CHARSET", "CP1252")) {}
    ~CharsetGuard() {
        restore("MDB_ICONV", m_iconv);
        restore("MDB_JET3_CHARSET", m_jet3);
    }
    CharsetGuard(const CharsetGuard&) = delete;
    CharsetGuard& operator=(const CharsetGuard&) = delete;

private:
    static QByteArray save(const char* name, const char* value) {
        QByteArray old = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
        qputenv(name, value);
        return old;
    }
    static void restore(const char* name, const QByteArray& old) {
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
    QByteArray m_iconv, m_jet3;
};

// The number a single-precision value was typed as: 101.37f gives 101.37, not 101.37000274658203.
double singleAsTyped(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double out = value;
    std::from_chars(text, written.ptr, out);
    return out;
}

// A Jet date: whole days since 30 December 1899, the fraction's size the time of day.
QString dateText(double serial) {
    double whole = 0;
    const double fraction = std::fabs(std::modf(serial, &whole));
    if (!std::isfinite(serial) || std::fabs(whole) > 3e6) return QString();
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    int seconds = static_cast<int>(std::lround(fraction * 86400.0));
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds = 0;
    }
    const QString day = date.toString(Qt::ISODate);
    return seconds == 0 ? day : day + QLatin1Char(' ') + QTime(0, 0).addSecs(seconds).toString(Qt::ISODate);
}

// One table of a Jet file, its columns found by name and read row by row.
class JetTable {
public:
    JetTable() = default;
    ~JetTable() {
        if (m_table) mdb_free_tabledef(m_table);
    }
    JetTable(const JetTable&) = delete;
    JetTable& operator=(const JetTable&) = delete;

    bool open(MdbHandle* mdb, const QString& name, const QStringList& columns, const Kind* kinds,
              QString* why) {
        m_mdb = mdb;
        m_kinds = kinds;
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE &&
                QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0) {
                m_table = mdb_read_table(entry);
                break;
            }
        }
        if (!m_table) return fail(why, QStringLiteral("no table %1").arg(name));
        if (!mdb_read_columns(m_table) || m_table->num_cols > MDB_MAX_COLS)
            return fail(why, QStringLiteral("the columns of %1 cannot be read").arg(name));
        m_fields.resize(m_table->num_cols);
        for (const QString& column : columns) {
            int found = -1;
            for (unsigned i = 0; i < m_table->num_cols; ++i) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
                if (QString::fromUtf8(col->name).compare(column, Qt::CaseInsensitive) == 0) found = int(i);
            }
            if (found < 0) return fail(why, QStringLiteral("no column %1 in %2").arg(column, name));
            m_columns.push_back(found);
        }
        m_text.assign(m_columns.size(), QByteArray(int(mdb->bind_size) + 1, '\0'));
        m_lengths.assign(m_columns.size(), 0);
        for (size_t k = 0; k < m_columns.size(); ++k)
            mdb_bind_column(m_table, m_columns[k] + 1, m_text[k].data(), &m_lengths[k]);
        m_values.resize(int(m_columns.size()));
        return mdb_rewind_table(m_table) == 0 || fail(why, QStringLiteral("%1 cannot be read").arg(name));
    }

    /// Reads every row into sink (may be empty); false when a row cannot be read or rows are missing.
    bool readAll(const std::function<bool(const QVector<QVariant>&)>& sink, QString* why) {
        unsigned rows = 0;
        while (mdb_fetch_row(m_table)) {
            ++rows;
            if (!readRow(why)) return false;
            if (sink && !sink(m_values))
                return fail(why, QStringLiteral("row %1 cannot be written").arg(rows));
        }
        // A table whose pages end early (a truncated file) gives fewer rows than it counts.
        if (rows < m_table->num_rows)
            return fail(why, QStringLiteral("%1 of %2 rows of %3 readable")
                                 .arg(rows)
                                 .arg(m_table->num_rows)
                                 .arg(QString::fromUtf8(m_table->name)));
        return true;
    }

private:
    bool readRow(QString* why) {
        // The null marks and places of the row just read, as mdbtools finds them on its page.
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(m_mdb, int(m_table->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(m_table, start, size, m_fields.data()) < int(m_columns.size()))
            return fail(why,
                        QStringLiteral("a row of %1 cannot be read").arg(QString::fromUtf8(m_table->name)));
        for (size_t k = 0; k < m_columns.size(); ++k) {
            const int index = m_columns[k];
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, index));
            if (!value(col, m_fields[size_t(index)], k, &m_values[int(k)]))
                return fail(why,
                            QStringLiteral("a value of %1 cannot be read").arg(QString::fromUtf8(col->name)));
        }
        return true;
    }

    // A fixed-size value read from the page, inside the page only.
    template <typename T> bool fixed(const MdbField& field, T (*read)(void*, int), T* out) const {
        if (field.start < 0 || field.start + int(sizeof(T)) > int(m_mdb->fmt->pg_size)) return false;
        *out = read(m_mdb->pg_buf, field.start);
        return true;
    }

    bool value(MdbColumn* col, const MdbField& field, size_t k, QVariant* out) const {
        const int length = std::clamp(m_lengths[k], 0, int(m_mdb->bind_size));
        const QByteArray text = QByteArray(m_text[k].constData(), length);
        // A yes/no value lives in the row's null marks: its text is all there is.
        if (col->col_type == MDB_BOOL) {
            *out = text.toInt();
            return true;
        }
        if (field.is_null) {
            *out = QVariant();
            return true;
        }
        switch (col->col_type) {
        case MDB_FLOAT: {
            float v = 0;
            if (!fixed<float>(field, mdb_get_single, &v)) return false;
            *out = singleAsTyped(v);
            return true;
        }
        case MDB_DOUBLE: {
            double v = 0;
            if (!fixed<double>(field, mdb_get_double, &v)) return false;
            *out = v;
            return true;
        }
        case MDB_DATETIME: {
            double v = 0;
            if (!fixed<double>(field, mdb_get_double, &v)) return false;
            if (m_kinds[k] == Kind::Integer)
                *out = static_cast<qint64>(std::floor(v));
            else if (m_kinds[k] == Kind::Real)
                *out = v;
            else
                *out = dateText(v);
            return true;
        }
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
            *out = text.toLongLong();
            return true;
        case MDB_MONEY:
        case MDB_NUMERIC:
            *out = text.toDouble();
            return true;
        default:
            *out = QString::fromUtf8(text);
            return true;
        }
    }

    MdbHandle* m_mdb = nullptr;
    MdbTableDef* m_table = nullptr;
    const Kind* m_kinds = nullptr;
    std::vector<int> m_columns; // per wanted column: its index among the table's columns
    std::vector<QByteArray> m_text;
    std::vector<int> m_lengths;
    std::vector<MdbField> m_fields;
    QVector<QVariant> m_values;
};

using Sink = std::function<bool(const QVector<QVariant>&)>;

// Reads both tables of a Jet fund file into the sinks (empty sinks: only checks that all can be read).
bool readFund(const QString& path, const Sink& fond, const Sink& plott, QString* why) {
    if (jetVersion(path) < 0) return fail(why, QStringLiteral("not a Jet 3 or Jet 4 file: %1").arg(path));
    MdbHandle* mdb = nullptr;
    {
        CharsetGuard charsets;
        mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    }
    if (!mdb) return fail(why, QStringLiteral("cannot open %1").arg(path));
    bool ok = mdb_read_catalog(mdb, MDB_TABLE) != nullptr;
    if (!ok) fail(why, QStringLiteral("no catalogue in %1").arg(path));
    {
        JetTable fondData, plottData;
        ok = ok && fondData.open(mdb, QStringLiteral("FONDDATA"), FundColumns::fondData(), FondKinds, why) &&
             plottData.open(mdb, QStringLiteral("PLOTTDATA"), FundColumns::plottData(), PlottKinds, why) &&
             fondData.readAll(fond, why) && plottData.readAll(plott, why);
    }
    mdb_close(mdb);
    return ok;
}

// Binds a row's values and runs the prepared insert.
Sink inserter(QSqlQuery& query) {
    return [&query](const QVector<QVariant>& values) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        return query.exec();
    };
}

// Writes the new fund file: the template with every row of the Jet file.
bool writeConverted(const QString& jet, const QString& target, QString* error) {
    if (!FundFile::createTemplate(target, error)) return false;
    const QString name = QStringLiteral("vesk_jet_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(target);
        if (db.open() && db.transaction()) {
            QSqlQuery fond(db), plott(db);
            const QStringList f = FundColumns::fondData(), p = FundColumns::plottData();
            ok = fond.prepare(QStringLiteral("INSERT INTO FONDDATA (%1) VALUES (%2)")
                                  .arg(FundColumns::quotedList(f), QStringList(f.size(), "?").join(','))) &&
                 plott.prepare(QStringLiteral("INSERT INTO PLOTTDATA (%1) VALUES (%2)")
                                   .arg(FundColumns::quotedList(p), QStringList(p.size(), "?").join(',')));
            ok = ok && readFund(jet, inserter(fond), inserter(plott), error);
            if (!ok && fond.lastError().isValid()) fail(error, fond.lastError().text());
            if (!ok && plott.lastError().isValid()) fail(error, plott.lastError().text());
            fond.finish();
            plott.finish();
            if (ok && !db.commit()) ok = fail(error, db.lastError().text());
            if (!ok) db.rollback();
        } else {
            fail(error, db.lastError().text());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Gives the original a second name: a hard link where the file system has them, else a copy.
bool keep(const QString& path, const QString& kept) {
    std::error_code ec;
    std::filesystem::create_hard_link(QFile::encodeName(path).toStdString(),
                                      QFile::encodeName(kept).toStdString(), ec);
    return !ec || QFile::copy(path, kept);
}

} // namespace

namespace JetFile {

bool isJet(const QString& path) {
    return jetVersion(path) >= 0;
}

bool isFundFile(const QString& path, QString* why) {
    return readFund(path, Sink(), Sink(), why);
}

QString originalPath(const QString& path) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                         QStringLiteral(" (Access-original");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = stem + QLatin1Char(')') + suffix;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QLatin1Char(' ') + QString::number(n) + QLatin1Char(')') + suffix;
    return candidate;
}

bool convert(const QString& path, QString* keptAs, QString* error) {
    const QString temp = FundFileOps::tempPathBeside(path);
    if (!writeConverted(path, temp, error)) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        return false;
    }
    const QString kept = originalPath(path);
    if (!keep(path, kept)) {
        QFile::remove(temp);
        return fail(error, QStringLiteral("cannot keep the original as %1").arg(kept));
    }
    if (!FundFileOps::replace(temp, path, error)) {
        QFile::remove(temp);
        QFile::remove(kept);
        return false;
    }
    if (keptAs) *keptAs = kept;
    return true;
}

} // namespace JetFile
