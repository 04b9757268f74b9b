#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace CommandLine {

namespace {

QString givenFile;

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

Result parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vesk Fonder: dagskurser och kurvor för fonderna i ditt premiepensionskonto."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FIL"),
                                 QStringLiteral("Fondfil som öppnas nu (startfilen ändras inte)."),
                                 QStringLiteral("[FIL]"));
    Result result;
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + QLatin1Char('\n'));
        return Result{true, 1, {}};
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText());
        return Result{true, 0, {}};
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return Result{true, 0, {}};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        print(stderr, QStringLiteral("Ange högst en fondfil.\n"));
        return Result{true, 1, {}};
    }
    if (!files.isEmpty()) result.fundFile = QFileInfo(files.first()).absoluteFilePath();
    return result;
}

void setFundFile(const QString& path) {
    givenFile = path;
}

QString takeFundFile() {
    QString path;
    path.swap(givenFile);
    return path;
}

QString refusalText(const QString& path, const QString& startPath, bool missing) {
    return QStringLiteral("Filen ") + path +
           (missing ? QStringLiteral("\r\nfinns inte.\r\n")
                    : QStringLiteral("\r\när ingen Fondfil och öppnas inte.\r\n")) +
           QStringLiteral("Programmet startar med ") + QFileInfo(startPath).fileName() + QStringLiteral(".");
}

} // namespace CommandLine
