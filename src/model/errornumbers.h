#pragma once

class QSqlError;

/// The error numbers the program shows in its messages ("3021  i dtaBasData") and
/// writes in its log lines. A failing SQLite call gives SQLite's own result code; the
/// program's own checks give the numbers below, each with what it means.
namespace ErrorNumber {

enum : int {
    DivisionByZero = 11,      // a scale whose top is its bottom
    TypeMismatch = 13,        // a stored value is not of the kind it must be
    FileNotFound = 53,        // a file the program needs is missing
    NoObject = 91,            // there is nothing to work on (no fund file open): a drawing ends silently
    InvalidPicture = 481,     // a picture file that cannot be read
    PrinterError = 482,       // the printer (or PDF file) cannot be drawn on
    UpdateWithoutEdit = 3020, // a row was written without being opened for editing
    NoCurrentRecord = 3021,   // the recordset has no current row
    UnknownColumn = 3070,     // a search names a column the recordset does not have
    NoSuchPosition = 3265,    // a column position beyond the row
    NotOpen = 3420,           // the fund file is not open
};

/// The number of a database error: SQLite's result code, or Qt's error type when the
/// driver gave none.
int of(const QSqlError& error);

} // namespace ErrorNumber
