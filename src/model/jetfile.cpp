#include "jetfile.h"

#include "fundcolumns.h"
#include "fundfile.h"
#include "fundfileops.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mdbtools.h>
#include <sqlite3.h>
#include <system_error>
#include <vector>

namespace {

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
        m_text.assign(m_columns.size(), QByteArray());
        m_lengths.assign(m_columns.size(), 0);
        // Numbers and dates are read from the page; only the rest is turned into text by mdbtools.
        for (size_t k = 0; k < m_columns.size(); ++k) {
            if (isFixedNumber(column(k)->col_type)) continue;
            m_text[k] = QByteArray(int(mdb->bind_size) + 1, '\0');
            mdb_bind_column(m_table, m_columns[k] + 1, m_text[k].data(), &m_lengths[k]);
        }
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
            mdb_crack_row(m_table, start, size, m_fields.data()) < int(m_table->num_cols))
            return fail(why,
                        QStringLiteral("a row of %1 cannot be read").arg(QString::fromUtf8(m_table->name)));
        for (size_t k = 0; k < m_columns.size(); ++k) {
            const int index = m_columns[k];
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, index));
            const MdbField& field = m_fields[size_t(index)];
            if (field.colnum != index || !value(col, field, k, &m_values[int(k)]))
                return fail(why,
                            QStringLiteral("a value of %1 cannot be read").arg(QString::fromUtf8(col->name)));
        }
        return true;
    }

    // A fixed-size value read from the page, inside the page only.
    template <typename T, typename R>
    bool fixed(const MdbField& field, int size, R (*read)(void*, int), T* out) const {
        if (field.start < 0 || field.siz < size || field.start + size > int(m_mdb->fmt->pg_size))
            return false;
        *out = static_cast<T>(read(m_mdb->pg_buf, field.start));
        return true;
    }

    // A whole number of the stored width T.
    template <typename T, typename R>
    bool whole(const MdbField& field, R (*read)(void*, int), QVariant* out) const {
        T v = 0;
        if (!fixed(field, int(sizeof(T)), read, &v)) return false;
        *out = qint64(v);
        return true;
    }

    static bool isFixedNumber(int type) {
        return type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT || type == MDB_FLOAT ||
               type == MDB_DOUBLE || type == MDB_DATETIME;
    }

    MdbColumn* column(size_t k) const {
        return static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, m_columns[k]));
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
            if (!fixed(field, 4, mdb_get_single, &v)) return false;
            *out = singleAsTyped(v);
            return true;
        }
        case MDB_DOUBLE: {
            double v = 0;
            if (!fixed(field, 8, mdb_get_double, &v)) return false;
            *out = v;
            return true;
        }
        case MDB_DATETIME: {
            double v = 0;
            if (!fixed(field, 8, mdb_get_double, &v)) return false;
            if (m_kinds[k] == Kind::Integer)
                *out = static_cast<qint64>(std::floor(v));
            else if (m_kinds[k] == Kind::Real)
                *out = v;
            else
                *out = dateText(v);
            return true;
        }
        case MDB_BYTE:
            return whole<quint8>(field, mdb_get_byte, out);
        case MDB_INT:
            return whole<qint16>(field, mdb_get_int16, out);
        case MDB_LONGINT:
            return whole<qint32>(field, mdb_get_int32, out);
        case MDB_MONEY:
        case MDB_NUMERIC:
            *out = text.toDouble();
            return true;
        default:
            *out = text; // UTF-8 as mdbtools decoded it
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

// A prepared insert on the new file, run once per row.
class Inserter {
public:
    Inserter(sqlite3* db, const QString& table, const QStringList& columns) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, FundColumns::quotedList(columns),
                                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_statement, nullptr);
    }
    ~Inserter() { sqlite3_finalize(m_statement); }
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    bool ready() const { return m_statement != nullptr; }
    Sink sink() {
        return [this](const QVector<QVariant>& values) {
            for (int i = 0; i < values.size(); ++i)
                bind(i + 1, values.at(i));
            const bool ok = sqlite3_step(m_statement) == SQLITE_DONE;
            sqlite3_reset(m_statement);
            return ok;
        };
    }

private:
    void bind(int index, const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            sqlite3_bind_int64(m_statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray& text = *static_cast<const QByteArray*>(value.constData());
            sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(m_statement, index);
        }
    }
    sqlite3_stmt* m_statement = nullptr;
};

bool run(sqlite3* db, const QByteArray& sql, QString* error) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
}

// The template's indexes on the price points (name, statement): built once after the rows, not row by row.
QList<QPair<QByteArray, QByteArray>> plottIndexes(sqlite3* db) {
    QList<QPair<QByteArray, QByteArray>> out;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PLOTTDATA' "
            "AND sql IS NOT NULL",
            -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            out.append({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))),
                        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)))});
    sqlite3_finalize(q);
    return out;
}

// Writes the new fund file: the template with every row of the Jet file, in one transaction.
bool writeConverted(const QString& jet, const QString& target, QString* error) {
    if (!FundFile::createTemplate(target, error)) return false;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    if (!ok) fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
    // A failed conversion throws the whole file away, so it needs no journal.
    ok = ok && run(db, "PRAGMA journal_mode = OFF", error) && run(db, "BEGIN", error);
    const auto indexes = ok ? plottIndexes(db) : QList<QPair<QByteArray, QByteArray>>();
    for (const auto& index : indexes)
        ok = ok && run(db, "DROP INDEX \"" + index.first + "\"", error);
    if (ok) {
        Inserter fond(db, QStringLiteral("FONDDATA"), FundColumns::fondData());
        Inserter plott(db, QStringLiteral("PLOTTDATA"), FundColumns::plottData());
        ok = fond.ready() && plott.ready();
        if (!ok) fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
        ok = ok && readFund(jet, fond.sink(), plott.sink(), error);
        if (!ok && sqlite3_errcode(db) != SQLITE_OK) fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    for (const auto& index : indexes)
        ok = ok && run(db, index.second, error);
    ok = ok && run(db, "COMMIT", error);
    sqlite3_close(db);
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
    const QFileInfo info(FundFileOps::writeTarget(path));
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                         QStringLiteral(" (Access-original");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = stem + QLatin1Char(')') + suffix;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QLatin1Char(' ') + QString::number(n) + QLatin1Char(')') + suffix;
    return candidate;
}

bool convert(const QString& linkOrPath, QString* keptAs, QString* error) {
    const QString path = FundFileOps::writeTarget(linkOrPath);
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
