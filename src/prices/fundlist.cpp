#include "fundlist.h"

#include "curveselection.h"
#include "document/chosen.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "listcolours.h"
#include "model/funddb.h"
#include "model/fundfile.h"
#include "model/fundlistline.h"
#include "model/holdingtext.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/fittext.h"
#include "platform/ui/fundinfo.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/formatlongdate.h"
#include "tools/writelog.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Hands the list's arrow keys to its key-down handler, which may discard them.
class ListKeyDownFilter : public QObject {
public:
    ListKeyDownFilter(QListWidget* list, FundList& handler) : QObject(list), m_handler(handler) {
        list->installEventFilter(this);
    }

protected:
    // The key goes to the handler by reference, and one set to 0 makes this return true, so the
    // list never sees it. Otherwise Left and Right would reach the list's own key handling.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
        m_handler.lstFonder_KeyDown(key);
        return key == 0;
    }

private:
    FundList& m_handler;
};

} // namespace

FundList::FundList(const WindowParts& p, CurveSelection& curveSelection)
    : WindowPart(p), curveSelection(curveSelection) {
    QObject::connect(c.cmdFondList, &QPushButton::clicked, c.window, [this] { cmdFondList_Click(); });
    // A line is chosen by the mouse or the up and down keys; a click on the line already
    // chosen chooses it again.
    QObject::connect(c.lstFonder, &QListWidget::currentRowChanged, c.window, [this](int row) {
        if (row < 0) return;
        m_rowChangedByPress = QGuiApplication::mouseButtons() != Qt::NoButton;
        lstFonder_Click();
    });
    QObject::connect(c.lstFonder, &QListWidget::itemClicked, c.window, [this](QListWidgetItem*) {
        if (m_rowChangedByPress)
            m_rowChangedByPress = false;
        else
            lstFonder_Click();
    });
    // The list shows the holdings of the file in use, whatever changed them.
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, [this] { fill(); });
    QObject::connect(&doc, &FundDocument::holdingsChanged, c.window,
                     [this](const QVector<int>& kontoIds) { follow(kontoIds); });
    new ListKeyDownFilter(c.lstFonder, *this);
    KeyPressFilter::install(c.lstFonder, [this](int& keyAscii) { lstFonder_KeyPress(keyAscii); });
}

void FundList::fill() {
    QStringList lines;
    int chosenRow = -1;
    for (const auto& [id, fund] : doc.holdingNames()) {
        if (id == doc.chosen().id) chosenRow = int(lines.size());
        lines << FundListLine::text(id, fund);
    }
    QStringList shown;
    for (int i = 0; i < c.lstFonder->count(); ++i)
        shown << c.lstFonder->item(i)->text();
    if (shown == lines) return;
    // Filling chooses nothing: the chosen holding keeps its line, as the list moved.
    const QSignalBlocker blocker(c.lstFonder);
    c.lstFonder->clear();
    c.lstFonder->addItems(lines);
    if (chosenRow >= 0) {
        c.lstFonder->setCurrentRow(chosenRow);
        c.lstFonder->scrollToItem(c.lstFonder->item(chosenRow));
    }
}

void FundList::follow(const QVector<int>& kontoIds) {
    if (kontoIds.isEmpty()) return fill();
    // The rows named changed: the list is filled again only when one of their lines no longer
    // reads as its row does, so that a holding's new price reads one row, not every holding.
    for (int id : kontoIds) {
        const std::optional<QString> fund = doc.holdingName(id);
        if (!fund) return fill();
        const QString line = FundListLine::text(id, *fund);
        // The chosen holding's line, the one a price changes, is read where it stands.
        const QListWidgetItem* current = c.lstFonder->currentItem();
        if (current && current->text() == line) continue;
        if (c.lstFonder->findItems(line, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) return fill();
    }
}

bool FundList::chooseHolding(qint64 kontoId) {
    for (int row = 0; row < c.lstFonder->count(); ++row)
        if (FundListLine::idOf(c.lstFonder->item(row)->text()) == kontoId) {
            chooseLine(row);
            return true;
        }
    return false;
}

void FundList::chooseLine(int index) {
    // Qt sends currentRowChanged just when the row changes, so the line already current needs the
    // handler called directly.
    if (c.lstFonder->currentRow() == index) {
        lstFonder_Click();
        return;
    }
    c.lstFonder->setCurrentRow(index);
}

void FundList::cmdFondList_Click() {
    if (c.panListFonder->isVisibleTo(c.window)) {
        c.panListFonder->hide();
        c.lblGrafNr->hide();
        c.lblPlottInfo->hide();
        c.imgGrafNr->show();
        c.imgColor->show();
        curveSelection.listClosed();
        return;
    }
    c.panListFonder->setCaption(QStringLiteral("Ny DagsKurs för..."));
    c.panListFonder->show();
    c.panListFonder->raise();
    ListColours::setListText(c.lstFonder, ListColours::PricesText);
    c.lstFonder->setFocus();
    c.txtValue->clear();
    routines.ClearFundInfo();
    c.imgColor->hide();
    c.imgGrafNr->hide();
}

void FundList::lstFonder_Click() {
    const int index = c.lstFonder->currentRow();
    if (index < 0) return;
    const QString line = c.lstFonder->item(index)->text();

    st.oneHoldingShown = true;
    if (st.listMode == ListMode::SelectingCurves) {
        if (const auto id = FundListLine::idOf(line); id && !st.selectionUnderWay.contains(*id))
            st.selectionUnderWay.append(*id);
        curveSelection.showSelectionUnderWay();
        c.lblGrafNr->show();
        c.lblPlottInfo->hide();
    }
    if (const std::optional<QString> damage = showHolding(index, line)) {
        // A file another program holds for the moment is in use, not damaged.
        if (FundDb::isBusy(doc.basData().recordset().lastError()))
            fileBusy();
        else
            damagedFile(*damage);
    }
}

std::optional<QString> FundList::showHolding(int index, const QString& line) {
    if (!doc.followWrites()) return QStringLiteral("Ingen databas");
    Recordset& rs = doc.basData().recordset();
    if (!rs.isOpen()) return rs.lastError().text();
    rs.moveFirst();
    rs.move(index);
    if (rs.eof()) return QStringLiteral("Ingen aktuell post");
    // What price entry, import and measuring need of the holding, as its row holds it.
    QString damage;
    const std::optional<Chosen> holding =
        Chosen::ofRow([&rs](int column) { return rs.value(column); }, index == 0, &damage);
    if (!holding) return damage;
    const std::optional<int> id = FundListLine::idOf(line);
    if (!id) return QStringLiteral("Typmatchningsfel");

    // Only the holding's curve is drawn, and the holding is chosen: the fund information follows,
    // and the diagram shows it on its own scale.
    doc.setCurveIds({0, *id});
    doc.choose(*holding);
    return std::nullopt;
}

void FundList::damagedFile(const QString& error) {
    if (c.lstFonder->count() == 0) return;
    {
        // Unblocked, moving to row 0 would run lstFonder_Click, which could fail again and come
        // back here.
        const QSignalBlocker blocker(c.lstFonder);
        c.lstFonder->setCurrentRow(0);
    }
    MsgBox(QStringLiteral("Allvarligt DataBasFel i ListFonder index"));
    WriteLog(st.AppFolder, error + QStringLiteral(" ListFonder_Click") + Conv::isoDate(Clock::today()));
    // A damaged fund file ends the program.
    routines.closeWindow();
    QCoreApplication::exit(1);
}

void FundList::fileBusy() {
    // The list goes back to the holding still chosen; with none chosen it stays on the line tried,
    // so that the line shown as taken is the one Enter takes once the file is free.
    int chosenRow = -1;
    for (int row = 0; row < c.lstFonder->count(); ++row)
        if (FundListLine::idOf(c.lstFonder->item(row)->text()) == doc.chosen().id) chosenRow = row;
    if (chosenRow >= 0) {
        const QSignalBlocker blocker(c.lstFonder);
        c.lstFonder->setCurrentRow(chosenRow);
    }
    MsgBox(FundDb::busyText() +
               QStringLiteral("\r\n\r\nInnehavet kan inte visas förrän det andra programmet släpper filen. "
                              "Försök igen om en stund."),
           Dialogs::OkExclamation);
}

void FundList::lstFonder_KeyDown(int& key) {
    // The arrows move the diagram's time window, never the selection.
    if (key == Qt::Key_Left || key == Qt::Key_Right) key = 0;
}

void FundList::lstFonder_KeyPress(int& keyAscii) {
    if (keyAscii != KeyAscii::Enter) return;
    if (st.listMode == ListMode::ChoosingColour) curveSelection.colourStep();
    if (st.listMode == ListMode::SelectingCurves) {
        curveSelection.imgGrafNr_Click();
    } else {
        lstFonder_Click();
        c.txtValue->setFocus();
    }
    if (st.listMode == ListMode::ChoosingColour) st.listMode = ListMode::Prices;
    c.lblPlottInfo->hide();
    c.panListFonder->setCaption(QString());
    routines.updateActions();
}
