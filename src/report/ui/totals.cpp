#include "report/ui/totals.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "model/fundfile.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/controls.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "report/accounttotals.h"

#include <QAction>
#include <QKeySequence>
#include <QListWidget>
#include <QSignalBlocker>

using Controls::make;

Totals::Totals(const WindowParts& p) : WindowPart(p) {
    mnuTotal = Controls::action(c.window, "mnuTotal", "Visa total för...", QKeySequence("Ctrl+T"));
    buildPanel();
    QObject::connect(mnuTotal, &QAction::triggered, c.window, [this] { mnuTotal_Click(); });
    // A name is chosen by the mouse or the arrow keys; a click on the name already chosen shows it again.
    QObject::connect(lstTotal, &QListWidget::currentRowChanged, lstTotal, [this](int row) {
        if (row >= 0) lstTotal_Click();
    });
    QObject::connect(lstTotal, &QListWidget::itemClicked, lstTotal, [this] { lstTotal_Click(); });
    QObject::connect(lstTotal, &QListWidget::itemActivated, lstTotal, [this] { lstTotal_Click(); });
    QObject::connect(lblTotal, &ImageButton::clicked, lblTotal, [this] { lblTotal_Click(); });
    // An open panel follows the file in use and its holders: another file shows none chosen, a
    // change of the holdings shows the holder chosen (or all of them) with the totals as they are now.
    const auto follow = [this](bool keepChosen) {
        if (!c.panTotal->isVisible()) return;
        const int row = lstTotal->currentRow();
        const bool everyHolder = row >= 0 && row == m_holders.size();
        const QString name = row >= 0 && row < m_holders.size() ? m_holders[row] : QString();
        lblTotal->setText(QString());
        fillHolders();
        const int again = everyHolder ? int(m_holders.size()) : int(m_holders.indexOf(name));
        if (!keepChosen || row < 0 || again < 0 || (everyHolder && m_holders.isEmpty())) return;
        {
            const QSignalBlocker quiet(lstTotal);
            lstTotal->setCurrentRow(again);
        }
        lstTotal_Click();
    };
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, [follow] { follow(false); });
    QObject::connect(&doc, &FundDocument::holdingsChanged, c.window, [follow] { follow(true); });
}

void Totals::buildPanel() {
    lstTotal = make<QListWidget>(c.panTotal, "lstTotal", 120, 360, 3840, 1800);
    lblTotal = make<ImageButton>(c.panTotal, "lblTotal", 120, 2280, 3840, 3000);
    lblTotal->unsetCursor();
    lblTotal->setScaledContents(false);
    // Holder names come from the fund file: shown as they are, never as markup.
    lblTotal->setTextFormat(Qt::PlainText);
    lblTotal->setToolTip(QStringLiteral("Esc tar bort denna panel  "));
    lblTotal->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The figures cover the panel under them with its own colour: a new text paints the label alone.
    lblTotal->setAutoFillBackground(true);
}

void Totals::mnuTotal_Click() {
    fillHolders();
    c.panTotal->show();
    c.panTotal->raise();
    // The list taking the focus makes its first name current; that is no choice yet.
    const QSignalBlocker quiet(lstTotal);
    lstTotal->setFocus();
    lstTotal->setCurrentRow(-1);
}

void Totals::fillHolders() {
    const QSignalBlocker quiet(lstTotal);
    lstTotal->clear();
    m_holders = AccountTotals::holders(doc);
    lstTotal->addItems(m_holders);
    // After the holders, the household as a whole.
    if (!m_holders.isEmpty()) lstTotal->addItem(QStringLiteral("Alla"));
    // The totals show when a name is chosen, none before.
    lstTotal->setCurrentRow(-1);
}

void Totals::lstTotal_Click() {
    const int row = lstTotal->currentRow();
    if (row < 0 || row > m_holders.size()) return;
    // The line after the holders is every holder together, whatever a holder is named.
    const bool everyHolder = row == m_holders.size();
    const QString name = everyHolder ? QStringLiteral("Alla") : m_holders[row];
    const qint64 todayX = Conv::dayNumber(Clock::today());
    // "Alla" adds up every holder's totals, each as the holder's own line shows them; a name
    // whose rows cannot be read shows both totals as 0,00.
    AccountTotals::Sums sums;
    AccountTotals::totalsOf(doc, everyHolder ? m_holders : QStringList{name}, &sums);
    lblTotal->setText(AccountTotals::panelText(name, sums, todayX));
    lblTotal->show();
    // A screen reader hears the figures with each holder chosen.
    Accessibility::descriptionChanged(lblTotal);
}

void Totals::lblTotal_Click() {
    c.panTotal->hide();
    lblTotal->setText(QString());
}
