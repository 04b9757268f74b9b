#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

/// A text file of records as spreadsheets and price sources write it: fields between
/// ";", "," or tabs (or the separator a first line "sep=X" names), quoted where needed,
/// in UTF-8 or UTF-16 with or without a byte-order mark, or Western text (CP1252).
namespace CsvTable {

struct Record {
    int line = 0;           // the file's line the record starts on, from 1
    int lastLine = 0;       // the line it ends on; later than line when a quoted field holds line breaks
    bool openQuote = false; // a quote that was never closed, or closed only lines later, swallowed lines
    QStringList fields;
};

enum class Error { None, Empty, Binary, TooLarge, TooManyLines, Unreadable, NotAFile };

struct Table {
    Error error = Error::None;
    char delimiter = ';';
    QVector<Record> records; // blank lines left out; trailing empty fields dropped
};

/// The most bytes and lines a file may hold (far beyond a century of daily prices).
inline constexpr qint64 MaxBytes = 8 * 1024 * 1024;
inline constexpr int MaxLines = 40000;

/// Decodes and splits a file's bytes with libcsv.
Table parse(const QByteArray& bytes);
/// Reads and splits the file at path; Unreadable when it cannot be read, NotAFile for a
/// folder, a named pipe or a device, which are never opened for reading.
Table read(const QString& path);
/// The text of bytes in the file's encoding (a mark, the NUL pattern of UTF-16, UTF-8, else CP1252).
QString decode(const QByteArray& bytes, bool* binary);

} // namespace CsvTable
