/*
 * Answers Qt's requests for its own texts in Swedish from three sources, asked in turn: the loaded
 * qt_sv catalogue, the same catalogue under the button box's context, and a built-in table
 * followed by a rule for envelope sizes. install makes the translator, loads the catalogue and
 * registers it with the application; from then on Qt calls translate by itself whenever a text is
 * looked up. The first source with a non-empty text wins, so the table fills gaps and does not
 * override the catalogue. When none has the text, a null string passes the question back to Qt.
 */
#include "qtswedish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace {

// One row of the fallback table. Context and source together are the key, compared byte for byte
// with what Qt passes in, so an ampersand, a colon or a trailing blank is part of it: "Show " is
// found, "Show" is not.
struct Text {
    // The translation context, for Qt's own texts usually the name of the class that asks. The
    // same source under another context needs a row of its own, as "Custom" has for both
    // QPageSetupWidget and QPageSize.
    const char* context;
    // The English text exactly as Qt has it. Case counts, which is why "Page setup" and "Page
    // Setup" each have a row.
    const char* source;
    // Must be UTF-8, since translate decodes it as such. It keeps the numbered placeholders of the
    // source, because Qt fills them in after the lookup; "%L1" in place of "%1" asks for a number
    // in the default locale's form, which install sets to Swedish.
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
    {"QFileDialog", "Sidebar", "Sidopanel"},
    {"QFileDialog", "List of places and bookmarks", "Lista över platser och bokmärken"},
    {"QFileDialog", "Show ", "Visa "},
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
    {"QPrintDialog", "Print to File (PDF)", "Skriv till fil (PDF)"},
    {"QPrintDialog", "Local file", "Lokal fil"},
    {"QPrintDialog", "Write PDF file", "Skriv PDF-fil"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "Vänster till höger, uppifrån och ned"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "Vänster till höger, nedifrån och upp"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "Höger till vänster, nedifrån och upp"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "Höger till vänster, uppifrån och ned"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "Nedifrån och upp, vänster till höger"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "Nedifrån och upp, höger till vänster"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "Uppifrån och ned, vänster till höger"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "Uppifrån och ned, höger till vänster"},
    {"QPrintPropertiesDialog", "Printer Properties", "Skrivaregenskaper"},
    {"QPrintPropertiesDialog", "Job Options", "Jobbalternativ"},
    {"QPrintPropertiesWidget", "Page", "Sida"},
    {"QPrintPropertiesWidget", "Advanced", "Avancerat"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Några alternativ strider mot varandra. Rätta dem."},
    {"QPrintPreviewDialog", "Page Setup", "Utskriftsformat"},
    {"QPrintPreviewDialog", "%1%", "%L1 %"},
    {"QPageSetupWidget", "Paper", "Papper"},
    {"QPageSetupWidget", "Width:", "Bredd:"},
    {"QPageSetupWidget", "Height:", "Höjd:"},
    {"QPageSetupWidget", "Orientation", "Orientering"},
    {"QPageSetupWidget", "Reverse landscape", "Omvänt liggande"},
    {"QPageSetupWidget", "Reverse portrait", "Omvänt stående"},
    {"QPageSetupWidget", "Margins", "Marginaler"},
    {"QPageSetupWidget", "top margin", "övre marginal"},
    {"QPageSetupWidget", "left margin", "vänster marginal"},
    {"QPageSetupWidget", "right margin", "höger marginal"},
    {"QPageSetupWidget", "bottom margin", "nedre marginal"},
    {"QPageSetupWidget", "Page Layout", "Sidlayout"},
    {"QPageSetupWidget", "Page order:", "Sidordning:"},
    {"QPageSetupWidget", "Pages per sheet:", "Sidor per ark:"},
    {"QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Tum (in)"},
    {"QPageSetupWidget", "Points (pt)", "Punkter (pt)"},
    {"QPageSetupWidget", "Custom", "Anpassad"},
    {"QPageSize", "Custom", "Anpassad"},
    {"QPageSize", "%1 x %2 in", "%1 x %2 tum"},
    {"QPageSize", "Custom (%1mm x %2mm)", "Anpassad (%1 mm x %2 mm)"},
    {"QPageSize", "Custom (%1in x %2in)", "Anpassad (%1 tum x %2 tum)"},
    {"QPageSize", "Custom (%1pt x %2pt)", "Anpassad (%1 pt x %2 pt)"},
    {"QPageSize", "Executive (7.5 x 10 in)", "Executive (7,5 x 10 tum)"},
    {"QPageSize", "Executive (7.25 x 10.5 in)", "Executive (7,25 x 10,5 tum)"},
    {"QPageSize", "Folio (8.27 x 13 in)", "Folio (8,27 x 13 tum)"},
    {"QPageSize", "Note", "Anteckning"},
    {"QPageSize", "Postcard", "Vykort"},
    {"QPageSize", "Double Postcard", "Dubbelt vykort"},
    {"QPageSize", "Fan-fold US (14.875 x 11 in)", "Löpande papper, USA (14,875 x 11 tum)"},
    {"QPageSize", "Fan-fold German (8.5 x 12 in)", "Löpande papper, tyskt (8,5 x 12 tum)"},
    {"QPageSize", "Fan-fold German Legal (8.5 x 13 in)", "Löpande papper, tyskt Legal (8,5 x 13 tum)"},
    {"QCupsJobWidget", "Job", "Jobb"},
    {"QCupsJobWidget", "Job Control", "Jobbstyrning"},
    {"QCupsJobWidget", "Scheduled printing:", "Schemalagd utskrift:"},
    {"QCupsJobWidget", "Billing information:", "Debiteringsuppgifter:"},
    {"QCupsJobWidget", "Job priority:", "Jobbprioritet:"},
    {"QCupsJobWidget", "Banner Pages", "Försättsblad"},
    {"QCupsJobWidget", "End:", "Slut:"},
    {"QCupsJobWidget", "Start:", "Början:"},
    {"QCupsJobWidget", "Print Immediately", "Skriv ut genast"},
    {"QCupsJobWidget", "Hold Indefinitely", "Vänta tills vidare"},
    {"QCupsJobWidget", "Day (06:00 to 17:59)", "Dag (06.00 till 17.59)"},
    {"QCupsJobWidget", "Night (18:00 to 05:59)", "Natt (18.00 till 05.59)"},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Andra skiftet (16.00 till 23.59)"},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Tredje skiftet (00.00 till 07.59)"},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "Helg (lördag till söndag)"},
    {"QCupsJobWidget", "Specific Time", "Viss tid"},
    {"QCupsJobWidget", "None", "Inget"},
    {"QCupsJobWidget", "Standard", "Standard"},
    {"QCupsJobWidget", "Unclassified", "Ej hemligt"},
    {"QCupsJobWidget", "Confidential", "Konfidentiellt"},
    {"QCupsJobWidget", "Classified", "Hemligt"},
    {"QCupsJobWidget", "Secret", "Kvalificerat hemligt"},
    {"QCupsJobWidget", "Top Secret", "Strikt hemligt"},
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

// Compares the characters and not the addresses: the strings Qt passes in are other objects than
// the literals of the table, even when they read the same.
bool same(const char* a, const char* b) {
    // The null tests stand first because strcmp on a null pointer is undefined. A null matches
    // nothing, not even another null, so a request without a context falls through every
    // comparison in translate.
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

// Hands the base name and the folder to QTranslator::load, which adds the .qm ending itself. A
// false result leaves the object usable: the base class lookups in translate then come back empty
// and the table answers instead.
bool QtSwedish::loadQtTranslation() {
    // The folder is asked of Qt at run time, so the catalogue comes from the Qt installation the
    // program is running with.
    return load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// Goes from the catalogue to the built-in texts and returns at the first hit. If the catalogue
// lacks "Files" under QFileDialog, the theme step is skipped and the table gives "Filer". An
// envelope size that has no row is cut after the nine characters of "Envelope ", so "Envelope C5"
// becomes "Kuvert C5"; a row for that size would win, since the table is searched first. The
// disambiguation and the count n matter only to the catalogue: table rows have one wording for
// every count.
QString QtSwedish::translate(const char* context, const char* sourceText, const char* disambiguation,
                             int n) const {
    // The base class is named explicitly, since a plain call to translate would enter this
    // override again and never end.
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    // Empty covers both a missing entry and an entry without text, so either one lets the later
    // sources try.
    if (!text.isEmpty()) return text;
    // The standard buttons as the platform themes of Qt 6 ask for them, kept under the button box.
    if (same(context, "QPlatformTheme") || same(context, "QGnomeTheme")) {
        // Only the context is exchanged; the source text, disambiguation and count go along
        // unchanged. A theme's request for "Cancel", say, is looked up as the button box's
        // "Cancel".
        text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        // On a miss here the search goes on under the theme's own context, so a table row added
        // under QPlatformTheme or QGnomeTheme would still be found.
        if (!text.isEmpty()) return text;
    }
    // Searched from the top and left at the first match, so of two rows with the same context and
    // source only the upper one has an effect. The walk is linear, but texts found in the
    // catalogue do not reach it.
    for (const Text& own : OwnTexts)
        if (same(context, own.context) && same(sourceText, own.source)) return QString::fromUtf8(own.swedish);
    // Envelope sizes keep their standard's name after the word.
    if (same(context, "QPageSize") && sourceText && std::strncmp(sourceText, "Envelope ", 9) == 0)
        return QStringLiteral("Kuvert ") + QString::fromUtf8(sourceText + 9);
    // The null string is how a translator says it has no text: Qt then asks the next installed
    // translator and in the end shows the source text. Returning the source text here would cut
    // that search short.
    return QString();
}

// Call it once, after the application object exists and before the windows are built. Widgets
// fetch many of their texts while being constructed, and QLocale objects made earlier keep the
// locale they had. Qt asks the translator installed last first, so one installed after this call
// takes precedence over it.
void QtSwedish::install(QCoreApplication& app) {
    auto* translator = new QtSwedish;
    // Installing does not pass ownership to Qt, so the parent is what deletes the translator,
    // together with the application. A local object would be gone when install returns, and its
    // texts with it.
    translator->setParent(&app);
    // Loaded before it is installed, so that the language change Qt announces on installing
    // already finds the catalogue's texts.
    translator->loadQtTranslation(); // without the file, only the program's own texts are Swedish
    // Qt announces no language change for a translator that calls itself empty. The isEmpty
    // override answers false, so the change is announced even when only the table is available.
    QCoreApplication::installTranslator(translator);
    // Dates, times and numbers in Qt's own dialogs; the program's own number rules do not depend on it.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}
