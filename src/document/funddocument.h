#pragma once

#include "chosen.h"
#include "document/pointstore.h"
#include "model/datacontrol.h"
#include "model/funddb.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

/// The fund file in use and what the program knows of it: the open database, the holdings
/// and price points read through the data controls, the chosen holding and the curves drawn.
/// A file is opened, replaced and closed only here, and every change of the holdings or the
/// points is announced here, so that each panel follows by itself.
class FundDocument : public QObject {
    Q_OBJECT
public:
    explicit FundDocument(QObject* parent = nullptr);
    ~FundDocument() override;

    /// The open database (closed before a file has been opened).
    FundDb& db() { return m_db; }
    const FundDb& db() const { return m_db; }
    /// The holdings, through the holdings view, ordered by id; its current row is the chosen holding.
    DataControl& basData() { return m_basData; }
    /// Every price point ordered by holding and day, read when first asked for.
    DataControl& plott() { return m_plott; }
    /// Every holding's price points in memory, the curves' source: kept true for the file in use.
    PointStore& points() { return m_points; }
    /// The full path of the file in use; empty while none is open.
    QString path() const { return m_db.isOpen() ? m_db.path() : QString(); }
    bool isOpen() const { return m_db.isOpen(); }

    /// A check that must agree before the file in use is replaced or closed, or written out,
    /// such as a panel writing what the user has typed and not yet stored. A guard that says no
    /// keeps the file (and nothing is written out).
    using LeaveGuard = std::function<bool()>;
    void addLeaveGuard(const LeaveGuard& guard);
    /// Asks every guard; false as soon as one says no.
    bool mayLeave();

    /// Opens the fund file at path in place of the one in use. The new file is opened before the
    /// old one is closed, so a refusal keeps the file in use and its data; why gets the reason.
    /// The guards are asked first. Announces fileOpened.
    bool open(const QString& path, QString* why = nullptr);
    /// Closes the file in use without asking the guards (the program ends).
    void close();

    /// The holdings whose curves are drawn: element 0 carries no id, ids from element 1.
    const QVector<int>& curveIds() const { return m_curveIds; }
    void setCurveIds(const QVector<int>& ids);
    /// The holding chosen in the fund list; none (id 0) until a line is chosen, and again once
    /// the fund information is cleared or another file is opened.
    const Chosen& chosen() const { return m_chosen; }
    int chosenId() const { return int(m_chosen.id); }
    /// Makes a holding the chosen one. Announces chosenChanged.
    void choose(const Chosen& holding);
    /// No holding is chosen any more. Announces chosenChanged.
    void clearChosen();

    /// One change of the file: what is written while it lasts reaches the disk together or not
    /// at all, and what it changed is announced once it is committed. Changes may nest; only the
    /// outermost one commits, and only when no change inside it was rolled back. A change not
    /// committed is rolled back when it ends.
    class Change {
    public:
        explicit Change(FundDocument& doc);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        /// False when the database could not start a transaction: the writes go one by one.
        bool isTogether() const { return m_together; }
        /// Writes the change to the disk and announces it; false (and rolled back) when the disk refused.
        bool commit(QSqlError* error = nullptr);
        void rollback();

    private:
        FundDocument& m_doc;
        bool m_together = false;
        bool m_done = false;
        bool m_outermost = false;
    };

    /// Stores the change since the start price as the holding's point of a day, replacing a stored
    /// point of that day. Announces pointsChanged.
    bool storeDayPoint(int kontoId, const QString& fundNr, int day, int change, QSqlError* error = nullptr);

    /// What became of a price sent to the file.
    enum class PriceStored { Stored, FileGone, RowRefused, PointRefused, NotCommitted };
    /// Stores a price of a day for a holding, a price the price rules have taken, with its change
    /// since the start price: the day's point, in place of one stored on that day, and, when no
    /// point of the holding lies after that day, the latest figures (SenasteDatum, SenasteKurs,
    /// Procent and KursVärde: the shares held now at that price). A widened scale is stored with
    /// them. All of it reaches the file, or nothing does; error says why. Nothing is written to a
    /// file that is no longer where it was opened (FileGone: goneText() says why).
    PriceStored storePrice(const Chosen& holding, int day, float price, int change,
                           const std::optional<PlotRange>& widened, QSqlError* error = nullptr);

    /// The file in use can be read but not written (a read-only file or folder).
    bool isReadOnly() const { return m_db.isReadOnly(); }
    /// The message for a write that failed through a data control: its cause when the program
    /// knows it (writeFailureCause), else "<number>  i <name>".
    QString writeErrorText(const QSqlError& error, const QString& controlName) const;
    /// Why a write to the file in use failed, as a user reads it, when the cause is one of the
    /// file and not of the data: the file is gone, can only be read, is held by another program,
    /// or the disk is full. Empty for any other error.
    QString writeFailureCause(const QSqlError& error) const;
    /// Why the file in use cannot take a write, when it was renamed, moved, deleted or replaced
    /// while open; empty while it is where it was opened.
    QString goneText() const { return m_db.isOpen() ? m_db.goneText() : QString(); }
    /// The message that the file in use can only be read.
    QString readOnlyText() const;

    /// Announces a change of the holdings' rows made through the holdings controls.
    void announceHoldingsChanged();
    /// Announces a change of a holding's points made outside storeDayPoint (0: many holdings).
    void announcePointsChanged(int kontoId);

signals:
    /// Another file is in use (or the first one): every panel shows it.
    void fileOpened();
    /// A holding was saved, deleted or booked.
    void holdingsChanged();
    /// The points of one holding changed; 0 when points of several holdings may have.
    void pointsChanged(int kontoId);
    void chosenChanged(int kontoId);
    void selectionChanged();

private:
    void bindDataControls();
    /// Writes the latest figures of a holding's row, and a widened scale.
    bool storeLatest(const Chosen& holding, int day, float price, int change,
                     const std::optional<PlotRange>& widened, QSqlError* error);
    /// Announces now, or when the change under way is committed.
    void announce(bool holdings, int kontoId);
    void flushAnnouncements();
    /// The chosen holding as its row now holds it; none once the row is gone.
    void rereadChosen();

    int m_changeDepth = 0;
    bool m_partFailed = false; // a change inside the one under way was rolled back
    bool m_pendingHoldings = false;
    QVector<int> m_pendingPoints;

    FundDb m_db;
    DataControl m_basData{"dtaBasData"};
    DataControl m_plott{"dtaPlott"};
    PointStore m_points;
    QVector<int> m_curveIds{0};
    Chosen m_chosen;
    QVector<LeaveGuard> m_guards;
};
