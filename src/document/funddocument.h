#pragma once

#include "chosen.h"
#include "document/pointstore.h"
#include "document/priceundo.h"
#include "model/datacontrol.h"
#include "model/funddb.h"
#include "model/householdtables.h"
#include "model/keptstatements.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QSqlTableModel;

/// The fund file in use and what the program knows of it: the open database, the holdings
/// and price points read through the data controls, the chosen holding and the curves drawn.
/// A file is opened, replaced and closed only here, and every change of the holdings or the
/// points is announced here, so that each panel follows by itself.
class FundDocument : public QObject {
    Q_OBJECT
public:
    explicit FundDocument(QObject* parent = nullptr);
    ~FundDocument() override;

    /// The open database (closed before a file has been opened). No road to write: every write
    /// is one of the document's functions, in a change (scripts/check-includes.py holds that).
    FundDb& db() { return m_db; }
    const FundDb& db() const { return m_db; }
    /// The holdings, through the holdings view, ordered by id; its current row is the chosen holding.
    DataControl& basData() { return m_basData; }
    /// The holdings read again when the file was written since they were last read, by this
    /// connection or another; false without a file.
    bool followWrites();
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

    /// Writes a holding's latest figures for a price of a day, shown as priceText: SenasteDatum,
    /// SenasteKurs, Procent and KursVärde (the shares held now at that price, "-" without a fund
    /// number; kept when the shares cannot be read). Part of a change under way; false (and error
    /// set) when the file refused.
    bool writeLatestFigures(int kontoId, const QString& fondNr, const QString& sharesText, int day,
                            float price, const QString& priceText, qint64 change, QSqlError* error = nullptr);

    /// A price of one day sent to the file, one the price rules (model/pricerules.h) have taken:
    /// the price as taken (two decimals) and the whole per cent since the start price.
    struct DayPrice {
        int day = 0;
        double price = 0;
        int change = 0;
    };
    /// What became of prices sent to the file.
    enum class PriceStored { Stored, FileGone, RowRefused, PointRefused, NotCommitted };
    /// The one road of a price to the file, for one day or many (typed, an earlier day, imported,
    /// fetched): stores a run of a holding's prices, in day order and one a day, in one change
    /// (a run out of order, a price that is not positive or a rise above PriceRules::MaxRise is
    /// refused whole: PointRefused).
    /// Each day's point replaces what is stored on that day (in the row of the day's first point).
    /// When no point of the holding lies after the run's newest day, its latest figures follow
    /// that day (SenasteDatum, SenasteKurs, Procent, and KursVärde: the shares held now at that
    /// price); the holding's scale is widened to hold every point of the run. All of it reaches
    /// the file, or nothing does; error says why. Nothing is written to a file that is no longer
    /// where it was opened (FileGone: goneText() says why). With undo, it gets what puts the
    /// holding back. Announces pointsChanged, and holdingsChanged when the row's figures changed.
    PriceStored storePrices(qint64 kontoId, const QVector<DayPrice>& run, PriceUndo* undo = nullptr,
                            QSqlError* error = nullptr);
    /// One price of one day: storePrices with a run of one.
    PriceStored storePrice(qint64 kontoId, int day, double price, int change, QSqlError* error = nullptr);
    enum class Undone { Done, Changed, Failed };
    /// Puts the holding back as it was before the run that gave undo, in one change: its points
    /// go, the ones it replaced come back in their rows, and its figures as they were. Changed,
    /// and nothing is done, when the holding's points on those days or its figures are no longer
    /// the run's. Announces holdingsChanged and pointsChanged.
    Undone undoPrices(const PriceUndo& undo, QSqlError* error = nullptr);

    /// The file in use can be read but not written (a read-only file or folder).
    bool isReadOnly() const { return m_db.isReadOnly(); }
    /// The message for a write that failed through a data control: its cause when the program
    /// knows it (writeFailureCause), else "<number>  i <name>".
    QString writeErrorText(const QSqlError& error, const QString& controlName) const;
    /// Why a write to the file in use failed, as a user reads it, when the cause is one of the
    /// file and not of the data: the file is gone, can only be read, is held by another program,
    /// or the disk is full. Empty for any other error.
    QString writeFailureCause(const QSqlError& error) const;
    /// The cause as a paragraph of its own to end a message with ("\r\n\r\n" and the cause), or
    /// nothing when it is not known.
    QString causeParagraph(const QSqlError& error) const;
    /// Why the file in use cannot take a write, when it was renamed, moved, deleted or replaced
    /// while open; empty while it is where it was opened.
    QString goneText() const { return m_db.isOpen() ? m_db.goneText() : QString(); }
    /// The message that the file in use can only be read.
    QString readOnlyText() const;

    // The curve selection and the plot ranges, as the file keeps them (plotsettings.cpp).

    /// Every holding's id and fund name, in id order (empty while no file is open).
    QVector<QPair<int, QString>> holdingNames() const;
    /// One holding's fund name as holdingNames reads it; nothing when it has no row.
    std::optional<QString> holdingName(int kontoId) const;

    /// Stores a curve selection in front of the first holding's scale (its PlottSkala), which
    /// keeps its scale (`scale` when it has none), and makes it the curves drawn whether or not
    /// the file took it. Announces selectionChanged, and holdingsChanged once it is stored.
    bool storeSelection(const QVector<int>& ids, const PlotRange& scale, QSqlError* error = nullptr);
    /// The highest and the lowest level of a holding's points in whole per cent (none without points).
    std::optional<QVector<int>> levelExtremes(int kontoId, QSqlError* error = nullptr) const;
    /// Stores plot ranges, each as its holding's PlottSkala (the first holding keeps its curve
    /// selection in front), in one change: all or none. Announces holdingsChanged.
    bool storePlotRanges(const QVector<QPair<int, PlotRange>>& ranges, QSqlError* error = nullptr);

    /// Announces a change of the holdings' rows made through the holdings controls: of the
    /// holding kontoId, or (0) of any.
    void announceHoldingsChanged(int kontoId = 0);
    /// Announces a change of a holding's points made outside storeDayPoint (0: many holdings).
    void announcePointsChanged(int kontoId);

    // --- The register's and the points' own writes and reads, beyond a day's price ---

    /// A holding's row of FONDDATA, its columns by their positions (Col): the stored values,
    /// VärdeKr the start value the row keeps.
    using HoldingRecord = QVector<QVariant>;
    /// A column of a row and what it is to hold.
    using ColumnValue = QPair<int, QVariant>;
    /// A stored point: its day and its change since the start price.
    struct DayChange {
        int day = 0;
        int change = 0;
    };

    /// Every holding's row in list order (by KontoId); empty and error set on a database error.
    QVector<HoldingRecord> holdingRows(QSqlError* error = nullptr) const;
    /// The same with only the columns given (by position) read, the others null.
    QVector<HoldingRecord> holdingRows(const QVector<int>& columns, QSqlError* error = nullptr) const;
    /// The holding's row; nothing when there is none or the file refused.
    std::optional<HoldingRecord> holdingRow(int kontoId, QSqlError* error = nullptr) const;
    /// The holding's stored points by day, as the file holds them.
    QVector<DayChange> storedPoints(int kontoId, QSqlError* error = nullptr) const;
    /// The holding's stored point of the latest day; nothing without points or on an error.
    std::optional<DayChange> newestPoint(int kontoId, QSqlError* error = nullptr) const;
    /// The holding's stored points from day first to day last, in day order (those of one day in
    /// the order they were stored); empty and error set on a database error.
    QVector<DayChange> pointsBetween(int kontoId, int first, int last, QSqlError* error = nullptr) const;
    /// How many points the holding has; nothing on a database error.
    std::optional<qint64> pointCount(int kontoId, QSqlError* error = nullptr) const;

    /// Writes columns (by position, KontoId never) of holding kontoId's row. One change,
    /// announced as a change of the holdings; false (and error set) when the row is gone or
    /// the file refused.
    bool setHoldingColumns(int kontoId, const QVector<ColumnValue>& columns, QSqlError* error = nullptr);
    /// Gives holding kontoId's curve a colour number (red in the low byte). Announces the holdings,
    /// so that the fund list's swatch and the curves follow.
    bool setCurveColour(int kontoId, int colour, QSqlError* error = nullptr);
    /// Deletes holding kontoId's row and all its points. Announces the holdings and its points.
    bool removeHolding(int kontoId, QSqlError* error = nullptr);
    /// Writes what the grid's table model holds changed (its rows of the holdings view), in one
    /// change announced as a change of the holdings; error gets the model's error.
    bool submitHoldings(QSqlTableModel& model, QSqlError* error = nullptr);
    /// The connection a grid's table model reads the holdings view through; what it changes is
    /// written by submitHoldings only.
    QSqlDatabase gridConnection() const { return m_db.db(); }
    /// A copy of the file in use at path (Spara som); false and error set when it was not made.
    bool saveCopyAs(const QString& path, QString* error = nullptr) const;

    /// How many price points the file holds; nothing on a database error.
    std::optional<qint64> pricePointCount(QSqlError* error = nullptr) const;
    /// Rows of PLOTTDATA as the price point editor pages through them: FondNr, XCord, YCord,
    /// KontoId and rowid, in the order (KontoId, XCord, rowid). After a key (KontoId, XCord,
    /// rowid) the `limit` rows that follow it; without one, `limit` rows from `offset`, counted
    /// from the end (and handed back last first) when fromEnd. False on a database error.
    bool pricePointRows(const QVariantList& afterKey, bool fromEnd, qint64 limit, qint64 offset,
                        QVector<QVector<QVariant>>* rows, QSqlError* error = nullptr) const;
    /// Another point than the row `rowid` has this holding and day. Errors count as taken.
    bool pointDayTaken(int kontoId, int xcord, const QVariant& rowid) const;
    /// A holding carries the id. Errors count as missing.
    bool holdingExists(int kontoId) const;
    /// Writes columns (by their positions in PLOTTDATA) of the price point `rowid`. One change,
    /// announced as a change of the points of the holding it belonged to and of the one it
    /// belongs to now; false (and error set) when the point is gone or the file refused.
    bool changePricePoint(const QVariant& rowid, const QVector<ColumnValue>& columns,
                          QSqlError* error = nullptr);

    /// The holding's price address; empty when it has none.
    QString priceAddress(int kontoId) const;
    /// Every holding's price address by KontoId, for the holdings that still exist.
    QMap<int, QString> priceAddresses(QSqlError* error = nullptr) const;
    /// Stores the holding's price address (trimmed); an empty one removes it. The table of them
    /// is made with the first one. One change; announces priceAddressChanged.
    bool setPriceAddress(int kontoId, const QString& address, QSqlError* error = nullptr);

    // --- The household's history: the money put in and the prices as they were given ---

    /// Adds the money put in on an annual statement's day to holding kontoId, and the shares it
    /// holds from that day on, in the change under way (the table of amounts is made with the
    /// first). Announces the holdings.
    bool addMoneyPutIn(int kontoId, int day, double amount, double shares, QSqlError* error = nullptr);
    /// Every amount put in, by holding and day; none in a file without the table.
    bool moneyPutIn(QVector<HouseholdTables::Amount>* amounts, QSqlError* error = nullptr) const;
    /// The prices kept as they were given, by holding and day.
    bool exactPrices(QHash<int, QMap<int, double>>* prices, QSqlError* error = nullptr) const;
    /// The same of one holding.
    bool exactPricesOf(int kontoId, QMap<int, double>* prices, QSqlError* error = nullptr) const;
    /// What the household's series need of every holding's row.
    bool holdingFacts(QVector<HouseholdTables::HoldingFacts>* facts, QSqlError* error = nullptr) const;

    // --- end of the register's and the points' own writes and reads ---

signals:
    /// Another file is in use (or the first one): every panel shows it.
    void fileOpened();
    /// Holdings were saved, deleted or booked, or a price changed their latest figures: the ids
    /// of the holdings whose rows changed, empty when any may have.
    void holdingsChanged(const QVector<int>& kontoIds);
    /// The points of one holding changed; 0 when points of several holdings may have.
    void pointsChanged(int kontoId);
    void chosenChanged(int kontoId);
    void selectionChanged();
    /// The price address of a holding was stored or removed.
    void priceAddressChanged(int kontoId);

private:
    void bindDataControls();
    /// Keeps the prices of a run of days of one holding as they were given, beside the points of
    /// those days, in the change under way.
    bool storeExactPrices(int kontoId, const QVector<int>& days, const QVector<double>& prices,
                          QSqlError* error);
    /// Writes the latest figures of a holding's row for the run's newest day, and its scale
    /// widened to hold the run; written says whether the row changed.
    bool storeLatest(qint64 kontoId, const QVector<DayPrice>& run, QString* fondNr, bool* written,
                     QSqlError* error);
    /// Announces now, or when the change under way is committed: the rows of holdings (the row
    /// of holdingId, or of any for 0) and the points of kontoId (none for -1).
    void announce(bool holdings, int kontoId, int holdingId = 0);
    void flushAnnouncements();
    /// The chosen holding as its row now holds it; none once the row is gone.
    void rereadChosen();

    QVector<int> m_pendingAddresses; // price addresses written in the change under way
    int m_changeDepth = 0;
    bool m_partFailed = false; // a change inside the one under way was rolled back
    bool m_pendingHoldings = false;
    QVector<int> m_pendingHoldingIds; // empty while m_pendingHoldings: any holding
    QVector<int> m_pendingPoints;

    FundDb m_db;
    // The statements of the price road on the file's connection, let go of before it closes.
    mutable KeptStatements m_kept;
    DataControl m_basData{"dtaBasData"};
    // The file's version and this connection's count of changed rows when the holdings were read.
    qint64 m_dataVersion = -1, m_ownChanges = -1;
    DataControl m_plott{"dtaPlott"};
    PointStore m_points;
    QVector<int> m_curveIds{0};
    Chosen m_chosen;
    QVector<LeaveGuard> m_guards;
    /// The holdings' columns last read by holdingRows, kept while the file is unchanged: the
    /// connection, the file's version and this connection's count of changed rows they were read at.
    struct HeldRows {
        const void* connection = nullptr;
        qint64 dataVersion = -1, ownChanges = -1;
        QVector<int> columns;
        QVector<HoldingRecord> rows;
    };
    mutable HeldRows m_heldRows;
};
