#include "csvtable.h"

#include <QFile>
#include <QStringDecoder>

#include <csv.h>

namespace CsvTable {

namespace {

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
};

void onField(void* data, size_t length, void* self) {
    auto* c = static_cast<Collector*>(self);
    const QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
    if (c->fields.isEmpty()) c->recordLine = c->line;
    c->fields << QString::fromUtf8(bytes).trimmed();
    c->line += int(bytes.count('\n')); // line breaks inside quotes
}

void onRecordEnd(int terminator, void* self) {
    auto* c = static_cast<Collector*>(self);
    while (!c->fields.isEmpty() && c->fields.last().isEmpty())
        c->fields.removeLast();
    if (!c->fields.isEmpty()) {
        if (c->table->records.size() >= MaxLines)
            c->tooMany = true;
        else
            c->table->records.append(Record{c->recordLine, c->fields});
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

// Text without a byte-order mark is UTF-8 when it decodes as such, else Western (Latin-1).
QString decode(const QByteArray& bytes, bool* binary) {
    *binary = false;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        const QString text = utf16(bytes.mid(2));
        *binary = utf16.hasError() || text.contains(QChar(0));
        return text;
    }
    if (bytes.contains('\0')) {
        *binary = true;
        return QString();
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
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
    for (const QString& line : text.left(64 * 1024).split(u'\n')) {
        if (line.contains(u'\t')) return '\t';
        if (line.contains(u';')) return ';';
        if (line.contains(u',')) return ',';
    }
    return ';';
}

} // namespace

Table parse(const QByteArray& bytes) {
    Table table;
    if (bytes.size() > MaxBytes) {
        table.error = Error::TooLarge;
        return table;
    }
    bool binary = false;
    const QString text = decode(bytes, &binary);
    if (binary || looksBinary(text)) {
        table.error = Error::Binary;
        return table;
    }
    if (text.trimmed().isEmpty()) {
        table.error = Error::Empty;
        return table;
    }
    table.delimiter = delimiterOf(text);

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
    csv_fini(&parser, onField, onRecordEnd, &collector);
    csv_free(&parser);
    if (collector.tooMany) table.error = Error::TooManyLines;
    if (table.error == Error::None && table.records.isEmpty()) table.error = Error::Empty;
    if (table.error != Error::None) table.records.clear();
    return table;
}

Table read(const QString& path) {
    QFile file(path);
    Table table;
    if (!file.open(QIODevice::ReadOnly)) {
        table.error = Error::Unreadable;
        return table;
    }
    // The size is checked before anything is read, so a huge file is never loaded.
    if (file.size() > MaxBytes) {
        table.error = Error::TooLarge;
        return table;
    }
    return parse(file.read(MaxBytes + 1));
}

} // namespace CsvTable
