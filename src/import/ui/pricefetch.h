#pragma once

#include "platform/ui/windowparts.h"

#include "import/pricefeed.h"

#include <QPointer>
#include <QStringList>

class FundList;
class QAction;
class QProgressDialog;

/// "Hämta kurser": every holding with a price address gets its new days from it, with a
/// progress that can be cancelled and one summary at the end; "Kursadress..." sets the
/// chosen holding's address.
class PriceFetch : private WindowPart {
public:
    /// Makes the two commands, mnuFetch and mnuAddress, for the Arkiv menu.
    PriceFetch(const WindowParts& p, FundList& fundList);
    ~PriceFetch();
    void mnuFetch_Click();
    void mnuAddress_Click();

private:
    void onAnswer(const PriceFeed::Answer& answer);
    void onFinished();
    /// The summary line of one holding's answer, after its new days are stored.
    QString store(const PriceFeed::Answer& answer);

    FundList& fundList;
    QAction* mnuFetch = nullptr;
    QAction* mnuAddress = nullptr;
    PriceFeed* m_feed = nullptr; // a child of the window, named "priceFeed"
    QPointer<QProgressDialog> m_progress;
    QMap<int, QString> m_funds; // the names of the holdings being fetched
    QStringList m_summary;
    int m_done = 0;
    bool m_cancelled = false;
};
