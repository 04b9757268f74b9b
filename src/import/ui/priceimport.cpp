/*
 * Imports a holding's prices from a text file and can take the latest import back. The menu click
 * asks for a holding and a file; importFile then reads the table, makes a first plan, lets the
 * user accept it in a preview and stores the plan the preview returns. What storePrices hands back
 * for undoing is kept together with the path of the fund file, and the undo menu item follows that
 * state. An undo is dropped once the document's path differs from the kept one.
 */
#include "priceimport.h"

#include "chosenholding.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "import/csvtable.h"
#include "import/pricehistory.h"
#include "importpreview.h"
#include "importtexts.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "pricefetch.h"
#include "tools/writelog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

namespace {

// The literal is UTF-8 bytes, so it goes through QString::fromUtf8 wherever it becomes menu text.
const char* const UndoCaption = "Ångra senaste import";

} // namespace

PriceImport::PriceImport(const WindowParts& p, FundList& fundList) : WindowPart(p), fundList(fundList) {
    mnuImport = Controls::action(c.window, "mnuImport", "Importera kurser...");
    QObject::connect(mnuImport, &QAction::triggered, c.window, [this] { mnuImport_Click(); });
    mnuUndoImport = Controls::action(c.window, "mnuUndoImport", QString::fromUtf8(UndoCaption));
    mnuUndoImport->setEnabled(false);
    QObject::connect(mnuUndoImport, &QAction::triggered, c.window, [this] { mnuUndoImport_Click(); });
    // An import is undone only in the file it was made in.
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, [this] { checkUndoFile(); });
    m_fetch = std::make_unique<PriceFetch>(p, fundList);
}

// Defined here, where PriceFetch is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
PriceImport::~PriceImport() = default;

void PriceImport::mnuImport_Click() {
    if (!ChosenHolding::ask(WindowParts{doc, st, c, routines}, QStringLiteral("dess kurser importeras"))
             .isValid())
        return;
    FileDialogOptions options;
    options.title = QStringLiteral("Importera kurser");
    options.filter = QStringLiteral("Kurslistor (*.csv *.txt);;Alla filer (*)");
    options.folder = QDir::homePath();
    options.mustExist = true;
    const QString path = Dialogs::instance().openFileName(options);
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty()) return;
    importFile(path);
}

// Each early return comes before setUndo, so an import that is refused, cancelled or fails leaves
// the undo of the previous one in place.
void PriceImport::importFile(const QString& path) {
    // The preview is given this table's address, so the table must outlive it; being declared
    // first, it is destroyed last.
    const CsvTable::Table table = CsvTable::read(path);
    if (table.error != CsvTable::Error::None) {
        MsgBox(ImportTexts::tableError(table.error) + QStringLiteral("\r\nInga kurser har lästs in."),
               Dialogs::OkExclamation);
        return;
    }

    // The holding chosen in the fund list, as the document keeps it.
    const Chosen chosen = doc.chosen();
    if (!chosen.isChosen()) return;
    PriceHistory::Holding holding;
    holding.kontoId = chosen.id;
    holding.startPriceText = chosen.startPriceText;
    holding.startDate = chosen.startDate;
    holding.stored = PriceHistory::storedPoints(doc, holding.kontoId);
    const QString fund = chosen.fond;

    const PriceHistory::Plan first = PriceHistory::plan(table, holding, Clock::today());
    if (first.error != PriceHistory::Error::None) {
        MsgBox(ImportTexts::planError(first.error) + QStringLiteral("\r\nInga kurser har lästs in."),
               Dialogs::OkExclamation);
        return;
    }
    // A plan can be free of errors and still hold no days; the message then adds what the plan
    // says of prices before the start date and of unreadable ones.
    if (first.days.isEmpty()) {
        MsgBox(QStringLiteral("Filen har inga kurser som kan läsas in för ") + fund +
                   QStringLiteral(".\r\n") + ImportTexts::beforeStart(first, holding.startDate) +
                   ImportTexts::unreadable(first.unreadable),
               Dialogs::OkExclamation);
        return;
    }

    // Nothing is stored before the user has seen what will be read, and from which columns.
    ImportPreview preview({&table, holding, Clock::today(), fund, QFileInfo(path).fileName(), &doc}, first,
                          c.window);
    if (preview.exec() != QDialog::Accepted) return;
    // The preview may return another plan than the first, so both the error and the empty case are
    // tested again before storing.
    const PriceHistory::Plan plan = preview.plan();
    if (plan.error != PriceHistory::Error::None || plan.days.isEmpty()) return;

    QSqlError error;
    PriceUndo undo;
    if (doc.storePrices(chosen.id, PriceHistory::run(plan), &undo, &error) !=
        FundDocument::PriceStored::Stored) {
        MsgBox(QStringLiteral("Kurserna kunde inte sparas.\r\nInga kurser har lästs in.") +
                   doc.causeParagraph(error),
               Dialogs::OkExclamation);
        // toInt gives 0 when the native error code is empty or not a number.
        WriteLog(st.AppFolder, QStringLiteral("Fel i Importera kurser  ") +
                                   Conv::signBlank(error.nativeErrorCode().toInt()));
        return;
    }
    setUndo(std::move(undo), fund);
    ChosenHolding::showAgain(WindowParts{doc, st, c, routines}, fundList, holding.kontoId);
}

// Changes the undo, its file and the menu item together, so that they can't disagree. Only one
// import is remembered: a new one replaces the last, and an empty PriceUndo clears the state,
// disables the item and restores the plain caption. A fund "A&B" is written "A&&B", which the menu
// draws as "A&B".
void PriceImport::setUndo(PriceUndo undo, const QString& fund) {
    m_undo = std::move(undo);
    m_undoFile = doc.path();
    const bool any = !m_undo.isEmpty();
    mnuUndoImport->setEnabled(any);
    // The fund's name is shown as it is: an '&' in it marks no letter of the menu.
    mnuUndoImport->setText(any ? QStringLiteral("%1 (%2, %3)")
                                     .arg(QString::fromUtf8(UndoCaption),
                                          QString(fund).replace(QLatin1Char('&'), QStringLiteral("&&")),
                                          ImportTexts::count(m_undo.days.size(), "dag", "dagar"))
                               : QString::fromUtf8(UndoCaption));
}

// Compares paths only, so opening the same file again keeps the undo.
void PriceImport::checkUndoFile() {
    if (!m_undo.isEmpty() && doc.path() != m_undoFile) setUndo(PriceUndo(), QString());
}

void PriceImport::mnuUndoImport_Click() {
    // Checked at the click too, so the undo doesn't depend on fileOpened alone.
    checkUndoFile();
    if (m_undo.isEmpty()) return;
    QSqlError error;
    const FundDocument::Undone result = doc.undoPrices(m_undo, &error);
    // Copied out because setUndo below replaces m_undo, while showAgain still needs the id.
    const QVariant kontoId = m_undo.kontoId;
    // Failure returns before setUndo, so the undo is kept and the user can try again.
    if (result == FundDocument::Undone::Failed) {
        MsgBox(QStringLiteral("Importen kunde inte ångras.\r\nFondfilen är oförändrad."),
               Dialogs::OkExclamation);
        WriteLog(st.AppFolder, QStringLiteral("Fel i Ångra senaste import  ") +
                                   Conv::signBlank(error.nativeErrorCode().toInt()));
        return;
    }
    // Reached both when the undo was done and when the prices had changed since; in either case
    // the kept undo is finished with.
    setUndo(PriceUndo(), QString());
    if (result == FundDocument::Undone::Changed) {
        MsgBox(
            QStringLiteral("Innehavets kurser har ändrats efter importen,\r\nså importen kan inte ångras."),
            Dialogs::OkExclamation);
        return;
    }
    ChosenHolding::showAgain(WindowParts{doc, st, c, routines}, fundList, kontoId);
}
