#pragma once

#include <QString>
#include <QStringList>

/// The program's command line: --help, --version and a fund file to open for this run.
namespace CommandLine {

struct Result {
    bool exit = false; // help, version or an error was printed; the program ends with exitCode
    int exitCode = 0;
    QString fundFile; // absolute path, empty when none was given
};

/// Reads the arguments (the program's name first) in Swedish; prints help, the version
/// or what is wrong with them.
Result parse(const QStringList& arguments);
/// Whether the arguments start the window: right, and asking for no text (help, version) instead.
/// Read before the application is made, so that what is only printed never needs a display.
bool isWindowRun(const QStringList& arguments);

/// The fund file given for this run; taking it leaves none, so it is used once.
void setFundFile(const QString& path);
QString takeFundFile();

/// The refusal of a file that is no fund file (or, missing, does not exist), naming the file
/// the program starts on instead.
QString refusalText(const QString& path, const QString& startPath, bool missing = false);

} // namespace CommandLine
