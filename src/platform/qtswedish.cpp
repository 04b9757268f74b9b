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
    {"QFileDialog", "&New Folder", "&Ny mapp"},
    {"QFileDialog", "Files", "Filer"},
    {"QFileDialog", "Go back", "Gå tillbaka"},
    {"QFileDialog", "Go forward", "Gå framåt"},
    {"QFileDialog", "Go to the parent directory", "Gå till katalogen ovanför"},
    {"QFileDialog", "Create a New Folder", "Skapa en ny mapp"},
    {"QFileDialog", "Change to list view mode", "Visa som lista"},
    {"QFileDialog", "Change to detail view mode", "Visa med detaljer"},
    {"QFileSystemModel", "Computer", "Dator"},
    {"QAbstractFileIconProvider", "Folder", "Mapp"},
    {"QAbstractFileIconProvider", "Drive", "Enhet"},
    {"QColorDialog", "Select Color", "Välj färg"},
    {"QColorDialog", "&Pick Screen Color", "&Hämta färg från skärmen"},
    {"QColorDialog", "&HTML:", "&HTML:"},
    {"QPrintDialog", "&Options >>", "&Alternativ >>"},
    {"QPrintDialog", "&Options <<", "&Alternativ <<"},
    {"QPrintDialog", "&Print", "&Skriv ut"},
    {"QPrintDialog", "All Pages", "Alla sidor"},
    {"QPrintDialog", "Even Pages", "Jämna sidor"},
    {"QPrintDialog", "Odd Pages", "Udda sidor"},
    {"QPrintWidget", "&Name:", "&Namn:"},
    {"QPrintWidget", "P&roperties", "&Egenskaper"},
    {"QPrintWidget", "Location:", "Plats:"},
    {"QPrintWidget", "Type:", "Typ:"},
    {"QPrintWidget", "Output &file:", "Utdata&fil:"},
    {"QPrintWidget", "Preview", "Förhandsgranska"},
    {"QPrintPreviewDialog", "Print Preview", "Förhandsgranskning"},
    {"QPrintPreviewDialog", "Next page", "Nästa sida"},
    {"QPrintPreviewDialog", "Previous page", "Föregående sida"},
    {"QPrintPreviewDialog", "First page", "Första sidan"},
    {"QPrintPreviewDialog", "Last page", "Sista sidan"},
    {"QPrintPreviewDialog", "Fit width", "Anpassa till bredden"},
    {"QPrintPreviewDialog", "Fit page", "Anpassa till sidan"},
    {"QPrintPreviewDialog", "Zoom in", "Zooma in"},
    {"QPrintPreviewDialog", "Zoom out", "Zooma ut"},
    {"QPrintPreviewDialog", "Portrait", "Stående"},
    {"QPrintPreviewDialog", "Landscape", "Liggande"},
    {"QPrintPreviewDialog", "Show single page", "Visa en sida"},
    {"QPrintPreviewDialog", "Show facing pages", "Visa uppslag"},
    {"QPrintPreviewDialog", "Show overview of all pages", "Visa alla sidor"},
    {"QPrintPreviewDialog", "Print", "Skriv ut"},
    {"QPrintPreviewDialog", "Page setup", "Utskriftsformat"},
    {"QPrintPreviewDialog", "Close", "Stäng"},
    {"QPrintSettingsOutput", "Copies:", "Kopior:"},
    {"QPrintSettingsOutput", "Options", "Alternativ"},
    {"QPrintSettingsOutput", "Output Settings", "Utskriftsinställningar"},
    {"QPrintSettingsOutput", "Pages", "Sidor"},
    {"QPrintSettingsOutput", "Current Page", "Aktuell sida"},
    {"QPrintSettingsOutput", "Page Set:", "Sidurval:"},
    {"QPrintSettingsOutput", "Reverse", "Omvänd ordning"},
    {"QPrintSettingsOutput", "Color Mode", "Färgläge"},
    {"QPrintSettingsOutput", "Color", "Färg"},
    {"QPrintSettingsOutput", "Grayscale", "Gråskala"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Dubbelsidig utskrift"},
    {"QPrintSettingsOutput", "Off", "Av"},
    {"QPrintSettingsOutput", "Long side binding", "Bindning längs långsidan"},
    {"QPrintSettingsOutput", "Short side binding", "Bindning längs kortsidan"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
     "hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Ange sidor eller intervall åtskilda med komma; ett intervall är två tal med ett bindestreck emellan. "
     "Till exempel skriver 3,5-7,9 ut sidorna 3, 5, 6, 7 och 9."},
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
