#include "qtswedish.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace {

struct Text {
    const char* context;
    const char* source;
    const char* swedish;
};

// What qt_sv.qm has no text for.
const Text OwnTexts[] = {
    {"QFileDialog", "Look in:", "Leta i:"},
    {"QColorDialog", "Select Color", "Välj färg"},
    {"QColorDialog", "&Pick Screen Color", "&Hämta färg från skärmen"},
    {"QColorDialog", "&HTML:", "&HTML:"},
    {"QCommandLineParser", "Displays version information.", "Visar programmets version."},
    {"QCommandLineParser", "Displays help on commandline options.", "Visar hjälp om kommandoradens flaggor."},
    {"QCommandLineParser", "Displays help including Qt specific options.",
     "Visar hjälp, också om Qt:s egna flaggor."},
    {"QCommandLineParser", "Unknown option '%1'.", "Okänd flagga '%1'."},
    {"QCommandLineParser", "Unknown options: %1.", "Okända flaggor: %1."},
    {"QCommandLineParser", "Missing value after '%1'.", "Värde saknas efter '%1'."},
    {"QCommandLineParser", "Unexpected value after '%1'.", "Oväntat värde efter '%1'."},
    {"QCommandLineParser", "[options]", "[flaggor]"},
    {"QCommandLineParser", "Usage: %1", "Användning: %1"},
    {"QCommandLineParser", "Options:", "Flaggor:"},
    {"QCommandLineParser", "Arguments:", "Argument:"},
};

bool same(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

bool QtSwedish::loadQtTranslation() {
    return load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString QtSwedish::translate(const char* context, const char* sourceText, const char* disambiguation,
                             int n) const {
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    if (!text.isEmpty()) return text;
    // The standard buttons as the platform themes of Qt 6 ask for them, kept under the button box.
    if (same(context, "QPlatformTheme") || same(context, "QGnomeTheme")) {
        text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        if (!text.isEmpty()) return text;
    }
    for (const Text& own : OwnTexts)
        if (same(context, own.context) && same(sourceText, own.source)) return QString::fromUtf8(own.swedish);
    return QString();
}

void QtSwedish::install(QCoreApplication& app) {
    auto* translator = new QtSwedish;
    translator->setParent(&app);
    translator->loadQtTranslation(); // without the file, only the program's own texts are Swedish
    QCoreApplication::installTranslator(translator);
}
