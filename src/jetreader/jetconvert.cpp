#include "jetconvert.h"

#include "model/fundcolumns.h"
#include "model/fundfile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <mdbtools.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using JetConvert::Outcome;

// Why reading or writing stopped: the kind for the parent, the words for the log.
struct Problem {
    Outcome outcome = Outcome::Converted;
    QString detail;
};

bool fail(Problem* why, Outcome outcome, const QString& text) {
    why->outcome = outcome;
    why->detail = text;
    return false;
}

bool damaged(Problem* why, const QString& text) {
    return fail(why, Outcome::Damaged, text);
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

    /// The catalogue's entry of the table name, or null.
    static MdbCatalogEntry* find(MdbHandle* mdb, const QString& name) {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE &&
                QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0)
                return entry;
        }
        return nullptr;
    }

    bool open(MdbHandle* mdb, MdbCatalogEntry* entry, const QStringList& columns, const Kind* kinds,
              Problem* why) {
        m_mdb = mdb;
        m_kinds = kinds;
        const QString name = QString::fromUtf8(entry->object_name);
        m_table = mdb_read_table(entry);
        // The catalogue names the table: a definition that cannot be read is damage.
        if (!m_table) return damaged(why, QStringLiteral("the definition of %1 cannot be read").arg(name));
        if (!mdb_read_columns(m_table) || m_table->num_cols > MDB_MAX_COLS)
            return damaged(why, QStringLiteral("the columns of %1 cannot be read").arg(name));
        m_fields.resize(m_table->num_cols);
        for (const QString& column : columns) {
            int found = -1;
            for (unsigned i = 0; i < m_table->num_cols; ++i) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
                if (QString::fromUtf8(col->name).compare(column, Qt::CaseInsensitive) == 0) found = int(i);
            }
            // The catalogue names the fund tables: a column that cannot be found was lost to damage.
            if (found < 0) return damaged(why, QStringLiteral("no column %1 in %2").arg(column, name));
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, found));
            if (col->col_num < 0 || col->col_num >= int(m_table->num_cols))
                return damaged(why, QStringLiteral("the definition of %1 in %2 is broken").arg(column, name));
            if (column.compare(QLatin1String("KontoId"), Qt::CaseInsensitive) == 0)
                m_id = int(m_columns.size());
            m_columns.push_back(found);
        }
        m_text.assign(m_columns.size(), QByteArray());
        m_lengths.assign(m_columns.size(), 0);
        m_withBytes.assign(m_columns.size(), 0);
        m_withText.assign(m_columns.size(), 0);
        // Numbers and dates are read from the page; only the rest is turned into text by mdbtools.
        for (size_t k = 0; k < m_columns.size(); ++k) {
            if (isFixedNumber(column(k)->col_type)) continue;
            m_text[k] = QByteArray(int(mdb->bind_size) + 1, '\0');
            mdb_bind_column(m_table, m_columns[k] + 1, m_text[k].data(), &m_lengths[k]);
        }
        m_values.resize(int(m_columns.size()));
        return mdb_rewind_table(m_table) == 0 || damaged(why, QStringLiteral("%1 cannot be read").arg(name));
    }

    /// Reads every row into sink (may be empty); false when a row cannot be read, rows are
    /// missing or more than counted, or a text column lost all its text.
    bool readAll(const std::function<bool(const QVector<QVariant>&)>& sink, Problem* why) {
        const QString name = QString::fromUtf8(m_table->name);
        unsigned rows = 0;
        while (mdb_fetch_row(m_table)) {
            // A raised row count on a data page invents rows that the table never held.
            if (++rows > m_table->num_rows)
                return damaged(why, QStringLiteral("%1 holds more rows than the %2 it counts")
                                        .arg(name)
                                        .arg(m_table->num_rows));
            if (!readRow(why)) return false;
            if (sink && !sink(m_values))
                return fail(why, Outcome::Failed, QStringLiteral("row %1 cannot be written").arg(rows));
        }
        // A table whose pages end early (a truncated file) gives fewer rows than it counts.
        if (rows < m_table->num_rows)
            return damaged(
                why,
                QStringLiteral("%1 of %2 rows of %3 readable").arg(rows).arg(m_table->num_rows).arg(name));
        // A damaged column offset reads every value of a text column as empty, though the rows hold bytes.
        for (size_t k = 0; k < m_columns.size(); ++k)
            if (m_withBytes[k] > 0 && m_withText[k] == 0)
                return damaged(why, QStringLiteral("the text of %1 in %2 cannot be read")
                                        .arg(QString::fromUtf8(column(k)->name), name));
        return true;
    }

private:
    bool readRow(Problem* why) {
        // The null marks and places of the row just read, as mdbtools finds them on its page.
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(m_mdb, int(m_table->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(m_table, start, size, m_fields.data()) < int(m_table->num_cols))
            return damaged(
                why, QStringLiteral("a row of %1 cannot be read").arg(QString::fromUtf8(m_table->name)));
        // The number of columns the row itself says it holds.
        const int rowColumns = m_mdb->f->jet_version == MDB_VER_JET3
                                   ? static_cast<unsigned char*>(m_mdb->pg_buf)[start]
                                   : mdb_get_int16(m_mdb->pg_buf, start);
        for (size_t k = 0; k < m_columns.size(); ++k) {
            const int index = m_columns[k];
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, index));
            const MdbField& field = m_fields[size_t(index)];
            // A column the row holds but whose value has no place in it: a damaged column definition.
            if (col->col_type != MDB_BOOL && !field.value && col->col_num < rowColumns)
                return damaged(why, QStringLiteral("a value of %1 has no place in its row")
                                        .arg(QString::fromUtf8(col->name)));
            if (field.colnum != index || !value(col, field, k, &m_values[int(k)]))
                return damaged(
                    why, QStringLiteral("a value of %1 cannot be read").arg(QString::fromUtf8(col->name)));
            if (col->col_type == MDB_TEXT && !field.is_null && field.siz > 0) {
                ++m_withBytes[k];
                if (m_lengths[k] > 0) ++m_withText[k];
            }
        }
        // Every holding and price point carries its holding's id; a row without one lost it.
        if (m_id >= 0 && m_values.at(m_id).isNull())
            return damaged(
                why, QStringLiteral("a row of %1 without its KontoId").arg(QString::fromUtf8(m_table->name)));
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
            // A date beyond any calendar comes from bytes that hold no date.
            return m_kinds[k] != Kind::Text || !out->toString().isEmpty();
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
    int m_id = -1;              // the wanted column KontoId, by its place among them
    std::vector<QByteArray> m_text;
    std::vector<int> m_lengths;
    std::vector<MdbField> m_fields;
    std::vector<unsigned> m_withBytes, m_withText; // per text column: rows with bytes, rows with text
    QVector<QVariant> m_values;
};

using Sink = std::function<bool(const QVector<QVariant>&)>;

// A Jet fund file open with mdbtools: its catalogue read and both tables found.
class JetFund {
public:
    JetFund() = default;
    ~JetFund() {
        m_fondData.reset();
        m_plottData.reset();
        if (m_mdb) mdb_close(m_mdb);
    }
    JetFund(const JetFund&) = delete;
    JetFund& operator=(const JetFund&) = delete;

    bool open(const QString& path, Problem* why) {
        if (jetVersion(path) < 0)
            return fail(why, Outcome::NoFundFile, QStringLiteral("not a Jet 3 or Jet 4 file: %1").arg(path));
        {
            CharsetGuard charsets;
            m_mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        }
        // The header says Jet: a file that mdbtools cannot open or whose catalogue is unreadable is broken.
        if (!m_mdb) return damaged(why, QStringLiteral("cannot open %1").arg(path));
        if (!mdb_read_catalog(m_mdb, MDB_TABLE))
            return damaged(why, QStringLiteral("no catalogue in %1").arg(path));
        // Every Jet database lists its own catalogue table; a catalogue without it was cut short.
        if (!JetTable::find(m_mdb, QStringLiteral("MSysObjects")))
            return damaged(why, QStringLiteral("the catalogue of %1 cannot be read").arg(path));
        MdbCatalogEntry* fond = JetTable::find(m_mdb, QStringLiteral("FONDDATA"));
        MdbCatalogEntry* plott = JetTable::find(m_mdb, QStringLiteral("PLOTTDATA"));
        if (!fond || !plott)
            return fail(why, Outcome::NoFundFile,
                        QStringLiteral("no FONDDATA and PLOTTDATA in %1").arg(path));
        m_fondData = std::make_unique<JetTable>();
        m_plottData = std::make_unique<JetTable>();
        return m_fondData->open(m_mdb, fond, FundColumns::fondData(), FondKinds, why) &&
               m_plottData->open(m_mdb, plott, FundColumns::plottData(), PlottKinds, why);
    }

    bool readAll(const Sink& fond, const Sink& plott, Problem* why) {
        return m_fondData->readAll(fond, why) && m_plottData->readAll(plott, why);
    }

private:
    MdbHandle* m_mdb = nullptr;
    std::unique_ptr<JetTable> m_fondData, m_plottData;
};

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

bool run(sqlite3* db, const QByteArray& sql, Problem* why) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return fail(why, Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(db)));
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

// Every price point belongs to a holding of the file: one whose id names none was read from a
// damaged row (an id with a flipped bit), and would leave its holding a point short.
bool everyPointHasItsHolding(sqlite3* db, Problem* why) {
    sqlite3_stmt* q = nullptr;
    qint64 strays = -1;
    if (sqlite3_prepare_v2(
            db, "SELECT count(*) FROM PLOTTDATA WHERE KontoId NOT IN (SELECT KontoId FROM FONDDATA)", -1, &q,
            nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        strays = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    if (strays < 0) return fail(why, Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(db)));
    if (strays > 0) return damaged(why, QStringLiteral("%1 price points of no holding").arg(strays));
    return true;
}

// Writes the new fund file: the template with every row of the Jet file, in one transaction.
bool writeConverted(JetFund& jet, const QString& target, Problem* why) {
    QString error;
    if (!FundFile::createTemplate(target, &error)) return fail(why, Outcome::Failed, error);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    if (!ok) fail(why, Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(db)));
    // A failed conversion throws the whole file away, so it needs no journal.
    ok = ok && run(db, "PRAGMA journal_mode = OFF", why) && run(db, "BEGIN", why);
    const auto indexes = ok ? plottIndexes(db) : QList<QPair<QByteArray, QByteArray>>();
    for (const auto& index : indexes)
        ok = ok && run(db, "DROP INDEX \"" + index.first + "\"", why);
    if (ok) {
        Inserter fond(db, QStringLiteral("FONDDATA"), FundColumns::fondData());
        Inserter plott(db, QStringLiteral("PLOTTDATA"), FundColumns::plottData());
        ok = fond.ready() && plott.ready();
        if (!ok) fail(why, Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(db)));
        ok = ok && jet.readAll(fond.sink(), plott.sink(), why);
        // A row that the new file's rules refuse (an id twice, text as an id) says the Access file is
        // damaged.
        const int code = sqlite3_errcode(db);
        if (!ok && why->outcome == Outcome::Failed && code != SQLITE_OK)
            fail(why,
                 code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH ? Outcome::Damaged : Outcome::Failed,
                 QString::fromUtf8(sqlite3_errmsg(db)));
    }
    for (const auto& index : indexes)
        ok = ok && run(db, index.second, why);
    ok = ok && everyPointHasItsHolding(db, why);
    ok = ok && run(db, "COMMIT", why);
    sqlite3_close(db);
    return ok;
}

} // namespace

namespace JetConvert {

Outcome writeFundFile(const QString& jetPath, const QString& target, QString* detail) {
    Problem why;
    bool ok = false;
    {
        JetFund jet;
        // The file is recognised before anything is written, so a foreign file costs no write.
        ok = jet.open(jetPath, &why) && writeConverted(jet, target, &why);
    }
    if (!ok) {
        QFile::remove(target);
        if (why.outcome == Outcome::Converted) why.outcome = Outcome::Failed;
    }
    if (detail) *detail = why.detail;
    return ok ? Outcome::Converted : why.outcome;
}

} // namespace JetConvert
