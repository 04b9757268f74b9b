#include "csvtable.h"

#include <QFile>
#include <QStringDecoder>

#include <csv.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CsvTable {

namespace {

// libcsv's state while it is inside a field; with `quoted` set, inside an open quote.
constexpr int FieldBegun = 2;

// Only the blank is trimmed around fields, so that a tab stays a delimiter.
int isBlank(unsigned char c) {
    return c == ' ' ? 1 : 0;
}

struct Collector {
    Table* table = nullptr;
    QStringList fields;
    int line = 1;       // the line the parser is on
    int recordLine = 1; // where the current record started
    bool lastWasCr = false;
    bool tooMany = false;
    bool openAtEnd = false;     // the file ended inside a quote
    bool fieldEndsLine = false; // the last field ended with a line break inside its quote
};

void onField(void* data, size_t length, void* self) {
    auto* c = static_cast<Collector*>(self);
    const char* bytes = static_cast<const char*>(data);
    if (c->fields.isEmpty()) c->recordLine = c->line;
    c->fields << QString::fromUtf8(bytes, qsizetype(length)).trimmed();
    c->line += int(std::count(bytes, bytes + length, '\n')); // line breaks inside quotes
    c->fieldEndsLine = length > 0 && bytes[length - 1] == '\n';
}

// A field that spans lines which themselves hold the delimiter swallowed records into a quote.
bool swallowed(const QStringList& fields, char delimiter) {
    for (const QString& field : fields) {
        const qsizetype nl = field.indexOf(u'\n');
        if (nl >= 0 && field.indexOf(QLatin1Char(delimiter), nl) >= 0) return true;
    }
    return false;
}

void onRecordEnd(int terminator, void* self) {
    auto* c = static_cast<Collector*>(self);
    while (!c->fields.isEmpty() && c->fields.last().isEmpty())
        c->fields.removeLast();
    if (!c->fields.isEmpty()) {
        if (c->table->records.size() >= MaxLines) {
            c->tooMany = true;
        } else {
            const bool open = c->openAtEnd || swallowed(c->fields, c->table->delimiter);
            // A file that ends inside a quote ends on the line its last line break closes.
            const int last = c->openAtEnd && c->fieldEndsLine ? c->line - 1 : c->line;
            c->table->records.append(Record{c->recordLine, std::max(last, c->recordLine), open, c->fields});
        }
    }
    c->fields.clear();
    // Every CR or LF outside quotes comes here; a CR LF pair ends one line.
    if (terminator == CSV_CR) {
        ++c->line;
        c->lastWasCr = true;
    } else if (terminator == CSV_LF) {
        if (!c->lastWasCr) ++c->line;
        c->lastWasCr = false;
    }
    c->recordLine = c->line;
}

// The characters CP1252 puts where Latin-1 has control codes; 0 where it has none.
const char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString fromCp1252(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0 && Cp1252High[c.unicode() - 0x80])
            c = QChar(Cp1252High[c.unicode() - 0x80]);
    return text;
}

// Text in UTF-16 without a mark has a NUL beside nearly every ASCII character, always on one side.
std::optional<QStringDecoder::Encoding> utf16ByNuls(const QByteArray& bytes) {
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 8192) / 2;
    if (pairs < 2 || bytes.size() % 2 != 0) return std::nullopt;
    qsizetype evenNuls = 0, oddNuls = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        if (bytes[2 * i] == '\0') ++evenNuls;
        if (bytes[2 * i + 1] == '\0') ++oddNuls;
    }
    if (oddNuls * 10 >= pairs * 3 && evenNuls == 0) return QStringDecoder::Utf16LE;
    if (evenNuls * 10 >= pairs * 3 && oddNuls == 0) return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QString decodeUtf16(const QByteArray& bytes, QStringDecoder::Encoding encoding, bool* binary) {
    QStringDecoder utf16(encoding, QStringDecoder::Flag::Stateless);
    const QString text = utf16(bytes);
    *binary = utf16.hasError() || text.contains(QChar(0));
    return text;
}

// Control characters other than tab, line breaks and form feed mark a file that is no text.
bool looksBinary(const QString& text) {
    qsizetype controls = 0;
    for (QChar c : text)
        if (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') ++controls;
    return controls > 0 && controls * 100 >= text.size();
}

// The delimiter of the first line that holds one: a tab, else ";", else ",".
char delimiterOf(const QString& text) {
    for (const QStringView line : QStringView(text).left(64 * 1024).tokenize(u'\n')) {
        if (line.contains(u'\t')) return '\t';
        if (line.contains(u';')) return ';';
        if (line.contains(u',')) return ',';
    }
    return ';';
}

// The spreadsheet line "sep=X" names the separator; it is blanked, so line numbers stay the file's.
std::optional<char> takeSepLine(QString& text) {
    const qsizetype end = text.indexOf(u'\n');
    QString first = text.left(end < 0 ? text.size() : end).trimmed();
    if (first.size() >= 2 && first.startsWith(u'"') && first.endsWith(u'"'))
        first = first.mid(1, first.size() - 2);
    if (first.size() != 5 || !first.startsWith(QLatin1String("sep="), Qt::CaseInsensitive))
        return std::nullopt;
    const QChar sep = first[4];
    if (sep.unicode() >= 128 || sep.isLetterOrNumber() || sep == u'"' || sep == u' ') return std::nullopt;
    text.remove(0, end < 0 ? text.size() : end);
    return char(sep.unicode());
}

} // namespace

QString decode(const QByteArray& bytes, bool* binary) {
    *binary = false;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.mid(2),
                           bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           binary);
    if (const auto utf16 = utf16ByNuls(bytes)) return decodeUtf16(bytes, *utf16, binary);
    if (bytes.contains('\0')) {
        *binary = true;
        return QString();
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = fromCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

Table parse(const QByteArray& bytes) {
    Table table;
    if (bytes.size() > MaxBytes) {
        table.error = Error::TooLarge;
        return table;
    }
    bool binary = false;
    QString text = decode(bytes, &binary);
    if (!binary && !text.isEmpty() && text[0] == QChar(0xFEFF)) text.remove(0, 1);
    if (binary || looksBinary(text)) {
        table.error = Error::Binary;
        return table;
    }
    const auto sep = takeSepLine(text);
    if (text.trimmed().isEmpty()) {
        table.error = Error::Empty;
        return table;
    }
    table.delimiter = sep ? *sep : delimiterOf(text);

    const QByteArray utf8 = text.toUtf8();
    csv_parser parser;
    if (csv_init(&parser, CSV_REPALL_NL) != 0) {
        table.error = Error::Unreadable;
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(table.delimiter));
    csv_set_space_func(&parser, isBlank);
    Collector collector;
    collector.table = &table;
    const size_t done =
        csv_parse(&parser, utf8.constData(), size_t(utf8.size()), onField, onRecordEnd, &collector);
    if (done != size_t(utf8.size())) table.error = Error::Unreadable;
    collector.openAtEnd = parser.quoted && parser.pstate == FieldBegun;
    csv_fini(&parser, onField, onRecordEnd, &collector);
    csv_free(&parser);
    if (collector.tooMany) table.error = Error::TooManyLines;
    if (table.error == Error::None && table.records.isEmpty()) table.error = Error::Empty;
    if (table.error != Error::None) table.records.clear();
    return table;
}

Table read(const QString& path) {
    Table table;
    // Opened without waiting and checked by its handle, so a named pipe or a device never hangs the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        table.error = Error::Unreadable;
        return table;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        table.error = Error::NotAFile;
        return table;
    }
    // The size is checked before anything is read, so a huge file is never loaded.
    if (info.st_size > MaxBytes) {
        ::close(fd);
        table.error = Error::TooLarge;
        return table;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        table.error = Error::Unreadable;
        return table;
    }
    return parse(file.read(MaxBytes + 1));
}

} // namespace CsvTable
