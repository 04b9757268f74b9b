#pragma once

#include "platform/ui/windowparts.h"

#include "document/funddocument.h"
#include "import/pricefeed.h"
#include "import/pricehistory.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSqlError>
#include <QStringList>
#include <QTimer>

class FundList;
class QAction;
class QProgressBar;
class QProgressDialog;

/// "Hämta kurser": every holding with a price address gets its new days from it, with a
/// progress that can be cancelled and one summary at the end; "Kursadress..." sets the
/// chosen holding's address. A holding whose new prices rise more than the price rules allow
/// without a question waits until the end, where the user is asked whether they are stored.
class PriceFetch : private WindowPart {
public:
    /// Makes the two commands, mnuFetch and mnuAddress, for the Arkiv menu.
    PriceFetch(const WindowParts& p, FundList& fundList);
    ~PriceFetch();
    void mnuFetch_Click();
    void mnuAddress_Click();

private:
    /// Names in the command how many holdings have a price address.
    void showAddressCount();
    void onAnswer(const PriceFeed::Answer& answer);
    void onFinished();
    /// Shows on the bar how many holdings are done, at most once in a picture of the screen.
    void showDone();
    void setCount();
    /// The summary line of one holding's answer, after its new days are stored; empty while
    /// they wait for the user's answer.
    QString store(const PriceFeed::Answer& answer);
    /// Stores a holding's new days in one change of the document (within write, committed here,
    /// when one is under way); the summary line of what was stored.
    QString storePlan(const PriceHistory::Holding& holding, const PriceHistory::Plan& plan, int refused,
                      int leftOut, FundDocument::Change* write = nullptr);
    /// Asks whether the days that wait are stored, and stores them or the rest of their days.
    void storeWaiting();

    /// A holding's new days that wait for the user's answer.
    struct Waiting {
        PriceHistory::Holding holding;
        PriceHistory::Plan plan;
        int refused = 0;
    };
    QVector<Waiting> m_waiting;
    QSqlError m_storeError; // the first store the file refused, whose cause the summary names

    FundList& fundList;
    QAction* mnuFetch = nullptr;
    QAction* mnuAddress = nullptr;
    PriceFeed* m_feed = nullptr; // a child of the window, named "priceFeed"
    QPointer<QProgressDialog> m_progress;
    QPointer<QProgressBar> m_bar; // the dialog's bar
    QTimer m_countTimer;          // sets the bar's count once its picture of the screen is due
    QElapsedTimer m_counted;      // since the bar's count was last set

    QMap<int, QString> m_funds;                     // the names of the holdings being fetched
    QHash<int, FundDocument::HoldingRecord> m_rows; // their rows, as PriceAddress::fetchedColumns reads them
    QMap<int, QString> m_summary;                   // a line for each holding, in the holdings' order
    int m_done = 0;
    bool m_cancelled = false;
};
