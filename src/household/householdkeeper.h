#pragma once

#include "household/householdseries.h"

#include <QHash>
#include <QObject>
#include <QSet>

class FundDocument;

/// The household's series of the fund file in use, kept in memory beside the points: built when
/// first asked for, and after a change of a holding brought up to date from the first day on which
/// that holding's history changed. It follows the document's signals and works only when asked.
class HouseholdKeeper : public QObject {
    Q_OBJECT
public:
    explicit HouseholdKeeper(FundDocument& doc, QObject* parent = nullptr);

    /// The series until today, brought up to date; false when the file could not be read.
    bool bringUpToDate(int today);
    const HouseholdSeries& series() const { return m_series; }

    /// The first day on which two histories of a holding differ; 0 when they are the same.
    static int firstDifference(const HouseholdSeries::Holding& before, const HouseholdSeries::Holding& after);

signals:
    /// The series may have changed: whoever shows them draws again.
    void changed();

private:
    /// Every holding's history: the rows and the amounts read again, the points and the kept
    /// prices only of the holdings whose points changed (all of them when reread is null).
    bool readAll(QVector<HouseholdSeries::Holding>* holdings, const QSet<int>* reread);
    void markAll();

    FundDocument& m_doc;
    HouseholdSeries m_series;
    QHash<int, HouseholdSeries::Holding> m_known;
    bool m_stale = true;         // everything is read again
    bool m_factsChanged = false; // the holdings' rows or amounts may have changed
    QSet<int> m_pointsChanged;   // holdings whose points may have changed
};
