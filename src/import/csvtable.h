#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

/// A text file of records as spreadsheets and price sources write it: fields between
/// ";", "," or tabs, quoted where needed, in UTF-8, UTF-16 with its mark, or Western text.
namespace CsvTable {

struct Record {
    int line = 0; // the file's line the record starts on, from 1
    QStringList fields;
};

enum class Error { None, Empty, Binary, TooLarge, TooManyLines, Unreadable };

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
/// Reads and splits the file at path; Unreadable when it cannot be read.
Table read(const QString& path);

} // namespace CsvTable
