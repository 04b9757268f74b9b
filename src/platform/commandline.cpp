/*
 * Decides from the arguments whether the program opens its window or only prints something, and
 * carries a given fund file to the code that opens it. isWindowRun() and parse() build their
 * parsers with the same setUp(), so they accept the same options; the first prints nothing, while
 * the second prints and sets the exit code. The file itself travels separately, through
 * setFundFile() and takeFundFile().
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace CommandLine {

namespace {

// Holds the path between setFundFile() and takeFundFile(). There is no lock around it, and a
// second set before the take replaces the first path.
QString givenFile;

void print(FILE* stream, const QString& text) {
    // Converted to the locale's encoding, since the terminal may not use UTF-8 and the texts hold
    // å, ä and ö.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Qt's own options, taken by QApplication before the program reads its arguments (but known here
// too, for --help beside them); listed by --help-all only.
void addQtOptions(QCommandLineParser& parser, bool listed) {
    const struct {
        const char* name;
        const char* value;
        const char* description;
    } options[] = {
        {"platform", "namn[:val]", "Fönstersystemets insticksmodul (xcb, wayland, offscreen ...)."},
        {"platformpluginpath", "sökväg", "Mappen med fönstersystemets insticksmoduler."},
        {"platformtheme", "tema", "Skrivbordets tema för Qt."},
        {"plugin", "modul", "Ytterligare insticksmodul att läsa in; kan anges flera gånger."},
        {"qwindowgeometry", "geometri",
         "Huvudfönstrets läge och storlek, som X11 skriver det: 100x100+50+50."},
        {"qwindowicon", "ikon", "Fönstrens ikon."},
        {"qwindowtitle", "titel", "Det första fönstrets titel."},
        {"reverse", nullptr, "Fönstret från höger till vänster (för felsökning)."},
        {"session", "session", "Återställer programmet från en tidigare session."},
        {"display", "värd:skärm", "X11: skärmen som fönstret visas på."},
        {"geometry", "geometri", "X11: huvudfönstrets läge och storlek."},
        {"style", "stil", "Gränssnittets stil, till exempel Fusion."},
        {"stylesheet", "fil", "En Qt-stilmall för programmets fönster."},
        {"widgetcount", nullptr, "Skriver vid avslut ut hur många gränssnittsobjekt som fanns kvar."},
    };
    for (const auto& o : options) {
        QCommandLineOption option(QString::fromLatin1(o.name), QString::fromUtf8(o.description));
        if (o.value) option.setValueName(QString::fromUtf8(o.value));
        // Hidden options are still parsed; without declaring them, an argument such as -style
        // would be an unknown option and parse() would end with an error.
        if (!listed) option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The program's options and its one file, in Swedish; Qt's own listed by --help-all only.
void setUp(QCommandLineParser& parser, const QStringList& arguments) {
    parser.setApplicationDescription(
        QStringLiteral("Vesk Fonder: dagskurser och kurvor för fonderna i ditt premiepensionskonto."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FIL"),
                                 QStringLiteral("Fondfil som öppnas nu (startfilen ändras inte)."),
                                 QStringLiteral("[FIL]"));
    // Qt's options are written with one dash (-style fusion), as Qt reads them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Looked up in the raw arguments because the options must be declared, hidden or not, before
    // the parser has read anything.
    addQtOptions(parser, arguments.contains(QStringLiteral("--help-all")));
}

} // namespace

bool isWindowRun(const QStringList& arguments) {
    QCommandLineParser parser;
    setUp(parser, arguments);
    // parse() only reports, whereas process() would print and end the program by itself. The
    // conditions mirror the early returns of parse() below, so a new option that only prints has
    // to be added in both places.
    return parser.parse(arguments) && !parser.isSet(QStringLiteral("help")) &&
           !parser.isSet(QStringLiteral("help-all")) && !parser.isSet(QStringLiteral("version")) &&
           parser.positionalArguments().size() <= 1;
}

Result parse(const QStringList& arguments) {
    QCommandLineParser parser;
    setUp(parser, arguments);
    const QString help = QStringLiteral("help");
    const QString version = QStringLiteral("version");
    Result result;
    // Errors come first: an unknown option beside --help gives the error and exit code 1, not the
    // help.
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + QStringLiteral("\nkurvix --help visar vad som kan anges.\n"));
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
    // Checked after help and version, so "--help a b" still prints the help and ends with 0.
    if (files.size() > 1) {
        print(stderr, QStringLiteral("Ange högst en fondfil.\nkurvix --help visar vad som kan anges.\n"));
        return Result{true, 1, {}};
    }
    // Made absolute against the current directory of this moment, so a later change of directory
    // does not matter. Whether the file exists is not checked here.
    if (!files.isEmpty()) result.fundFile = QFileInfo(files.first()).absoluteFilePath();
    return result;
}

void setFundFile(const QString& path) {
    givenFile = path;
}

QString takeFundFile() {
    QString path;
    // The swap leaves a null string behind, so a second call returns an empty path.
    path.swap(givenFile);
    return path;
}

// The refused file is shown with its full path, the start file by name only: "/a/b.x" appears as
// "b.x".
QString refusalText(const QString& path, const QString& startPath, bool missing) {
    return QStringLiteral("Filen ") + path +
           (missing ? QStringLiteral("\r\nfinns inte.\r\n")
                    : QStringLiteral("\r\när ingen Fondfil och öppnas inte.\r\n")) +
           QStringLiteral("Programmet startar med ") + QFileInfo(startPath).fileName() + QStringLiteral(".");
}

} // namespace CommandLine
