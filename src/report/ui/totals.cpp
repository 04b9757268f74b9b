#include "report/ui/totals.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "model/fundfile.h"
#include "platform/clock.h"
#include "platform/conversions.h"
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
    // An open panel follows the file in use and its holders.
    const auto follow = [this] {
        if (!c.panTotal->isVisible()) return;
        lblTotal->setText(QString());
        fillHolders();
    };
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, follow);
    QObject::connect(&doc, &FundDocument::holdingsChanged, c.window, follow);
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
    // "Alla" adds up every holder's totals, each as the holder's own line shows them.
    // The holdings are read once, each holder's rows together; when they cannot be read, both
    // totals show 0,00.
    QHash<QString, QVector<AccountTotals::Row>> byHolder;
    AccountTotals::readByHolder(doc, &byHolder);
    QVector<AccountTotals::Sums> sums;
    for (const QString& holder : everyHolder ? m_holders : QStringList{name})
        sums << AccountTotals::panelSums(byHolder.value(holder.trimmed()));
    lblTotal->setText(AccountTotals::panelText(name, AccountTotals::together(sums), todayX));
    lblTotal->show();
}

void Totals::lblTotal_Click() {
    c.panTotal->hide();
    lblTotal->setText(QString());
}
