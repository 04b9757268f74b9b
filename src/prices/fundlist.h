#pragma once

#include "platform/ui/windowparts.h"

#include <QVector>
#include <QtGlobal>
#include <optional>

class CurveSelection;
class QString;

/// The fund list and the information of the chosen holding.
class FundList : private WindowPart {
public:
    FundList(const WindowParts& p, CurveSelection& curveSelection);
    void cmdFondList_Click();
    void lstFonder_Click();
    /// key is a Qt::Key; set to 0 the key is discarded.
    void lstFonder_KeyDown(int& key);
    void lstFonder_KeyPress(int& keyAscii);
    /// Fills the list with a line for each holding of the file in use, in id order; the line of
    /// the chosen holding stays chosen (without choosing it again). The only filler of the list:
    /// it follows the file and its holdings by itself.
    void fill();
    /// Follows a change of the holdings' rows (those of kontoIds, or any when it is empty).
    void follow(const QVector<int>& kontoIds);
    /// Chooses the line of a holding, as a click on it does; false when the list has none.
    bool chooseHolding(qint64 kontoId);
    /// Chooses a line of the fund list, which runs its click handler (also for the line already chosen).
    void chooseLine(int index);

private:
    /// Shows the holding of a line; on a damaged row, the text for the log.
    std::optional<QString> showHolding(int index, const QString& line);
    /// The damaged-file ending: message, log line, and the program closes.
    void damagedFile(const QString& error);
    /// Another program holds the fund file: the list goes back to the holding still chosen.
    void fileBusy();
    CurveSelection& curveSelection;
    bool m_rowChangedByPress = false;
};
