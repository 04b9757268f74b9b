#include "priceimport.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings/sharebooking.h"
#include "import/csvtable.h"
#include "import/pricehistory.h"
#include "model/fundfile.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/fundinfo.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "prices/fundlist.h"
#include "tools/writelog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>

namespace {

// How many unreadable lines the question names.
constexpr int LinesShown = 5;

QString tableErrorText(CsvTable::Error error) {
    switch (error) {
    case CsvTable::Error::Empty:
        return QStringLiteral("Filen är tom.");
    case CsvTable::Error::Binary:
        return QStringLiteral("Filen är ingen textfil.");
    case CsvTable::Error::TooLarge:
        return QStringLiteral("Filen är för stor: högst %1 MB kan läsas.")
            .arg(CsvTable::MaxBytes / (1024 * 1024));
    case CsvTable::Error::TooManyLines:
        return QStringLiteral("Filen har för många rader: högst %1 rader kan läsas.").arg(CsvTable::MaxLines);
    case CsvTable::Error::Unreadable:
    case CsvTable::Error::None:
        break;
    }
    return QStringLiteral("Filen kan inte läsas.");
}

QString planErrorText(PriceHistory::Error error) {
    switch (error) {
    case PriceHistory::Error::NoDateColumn:
        return QStringLiteral("Filen har ingen kolumn med datum (åååå-mm-dd).");
    case PriceHistory::Error::NoPriceColumn:
        return QStringLiteral("Filen har ingen kolumn med kurser.");
    case PriceHistory::Error::NoStartPrice:
        return QStringLiteral("Innehavet har ingen startkurs.");
    case PriceHistory::Error::None:
        break;
    }
    return QString();
}

QString reasonText(PriceHistory::Reason reason) {
    switch (reason) {
    case PriceHistory::Reason::BadDate:
        return QStringLiteral("datum saknas eller är felaktigt");
    case PriceHistory::Reason::BadPrice:
        return QStringLiteral("kurs saknas eller är felaktig");
    case PriceHistory::Reason::NotPositive:
        return QStringLiteral("kursen är 0 eller lägre");
    case PriceHistory::Reason::TooHigh:
        return QStringLiteral("mer än 1000 % ökning");
    case PriceHistory::Reason::AfterToday:
        return QStringLiteral("datum efter idag");
    case PriceHistory::Reason::WrongFieldCount:
        return QStringLiteral("fler fält än rubrikraden");
    }
    return QString();
}

QString count(int n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

QString unreadableText(const QVector<PriceHistory::Unreadable>& lines) {
    if (lines.isEmpty()) return QString();
    QString text = count(lines.size(), "rad", "rader") + QStringLiteral(" kan inte läsas:\r\n");
    for (int i = 0; i < std::min<int>(LinesShown, lines.size()); ++i)
        text += QStringLiteral("   rad %1: %2\r\n").arg(lines[i].line).arg(reasonText(lines[i].reason));
    if (lines.size() > LinesShown)
        text += QStringLiteral("   ... och %1 till\r\n").arg(lines.size() - LinesShown);
    return text;
}

QString dayText(int day) {
    return Conv::isoDate(Conv::dateOfDayNumber(day));
}

} // namespace

PriceImport::PriceImport(const WindowParts& p, FundList& fundList)
    : doc(p.doc), st(p.st), c(p.c), routines(p.routines), fundList(fundList) {
    mnuImport = Controls::action(c.window, "mnuImport", "Importera kurser...");
    QObject::connect(mnuImport, &QAction::triggered, c.window, [this] { mnuImport_Click(); });
}

void PriceImport::mnuImport_Click() {
    // The holding chosen in the fund list for its prices is the one they are read for.
    if (c.lblFraData[FundInfo::StartDatum]->text().isEmpty() || c.lstFonder->currentRow() < 0 ||
        st.listMode != ListMode::Prices) {
        MsgBox(QStringLiteral("Välj först ett innehav i fondlistan,\r\nsedan kan dess kurser importeras."),
               Dialogs::OkExclamation);
        return;
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Importera kurser");
    options.filter = QStringLiteral("Kurslistor (*.csv *.txt);;Alla filer (*)");
    options.folder = QDir::homePath();
    options.mustExist = true;
    const QString path = Dialogs::instance().openFileName(options);
    if (path.isEmpty()) return;
    importFile(path);
}

void PriceImport::importFile(const QString& path) {
    const CsvTable::Table table = CsvTable::read(path);
    if (table.error != CsvTable::Error::None) {
        MsgBox(tableErrorText(table.error) + QStringLiteral("\r\nInga kurser har lästs in."),
               Dialogs::OkExclamation);
        return;
    }

    Recordset& rs = doc.basData().recordset();
    const int row = c.lstFonder->currentRow();
    rs.moveFirst();
    rs.move(row);
    if (rs.eof()) return;
    PriceHistory::Holding holding;
    holding.kontoId = rs.value(Col::KontoId);
    holding.fondNr = rs.value(Col::FondNr).toString();
    holding.startPriceText = c.staBar->tag(StatusBar::StartPrice);
    Conv::recogniseDate(c.lblFraData[FundInfo::StartDatum]->text(), &holding.startDate);
    holding.sharesText = ShareBooking::sharesHeld(c.lblFraData[FundInfo::NyaAndelar]->text(),
                                                  c.lblFraData[FundInfo::Andelar]->text());
    holding.latestDay = rs.value(Col::SenasteDatum).toLongLong();
    holding.plottSkala = rs.value(Col::PlottSkala).toString();
    holding.firstRow = row == 0;
    const QString fund = rs.value(Col::Fond).toString();

    const PriceHistory::Plan plan = PriceHistory::plan(table, holding, Clock::today());
    if (plan.error != PriceHistory::Error::None) {
        MsgBox(planErrorText(plan.error) + QStringLiteral("\r\nInga kurser har lästs in."),
               Dialogs::OkExclamation);
        return;
    }
    QString before;
    if (plan.beforeStart > 0)
        before = count(plan.beforeStart, "kurs", "kurser") +
                 QStringLiteral(" före startdagen %1 lämnas ute.\r\n").arg(Conv::isoDate(holding.startDate));
    if (plan.days.isEmpty()) {
        MsgBox(QStringLiteral("Filen har inga kurser som kan läsas in för ") + fund +
                   QStringLiteral(".\r\n") + before + unreadableText(plan.unreadable),
               Dialogs::OkExclamation);
        return;
    }

    // Nothing is stored before the user has seen what will be read.
    const QString question = QStringLiteral("Från %1 läses %2 för %3,\r\nfrån %4 till %5.\r\n")
                                 .arg(QFileInfo(path).fileName(), count(plan.days.size(), "kurs", "kurser"),
                                      fund, dayText(plan.days.first().day), dayText(plan.days.last().day)) +
                             before + unreadableText(plan.unreadable) +
                             QStringLiteral("\r\nVill du läsa in kurserna ?");
    if (MsgBox(question, Dialogs::YesNoQuestion) != Dialogs::Yes) return;

    QSqlError error;
    if (!PriceHistory::store(doc.db().db(), holding, plan, &error)) {
        MsgBox(QStringLiteral("Kurserna kunde inte sparas.\r\nInga kurser har lästs in."),
               Dialogs::OkExclamation);
        WriteLog(st.AppFolder, QStringLiteral("Fel i Importera kurser  ") +
                                   Conv::signBlank(error.nativeErrorCode().toInt()));
        return;
    }

    // The holding is shown again as when it is chosen: its figures, its own scale, its curve.
    doc.announcePointsChanged(holding.kontoId.toInt());
    fundList.chooseLine(row);
}
