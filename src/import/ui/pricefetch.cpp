/*
 * Fetches prices for the holdings that have an address and stores their new days, and lets the
 * user edit one holding's address. mnuFetch_Click() resets the state of the run, shows the
 * progress and starts the feed; the rest arrives as signals, with onAnswer() handling one holding
 * at a time and onFinished() closing the run. Names, rows and summary lines are tied together by
 * the holding's KontoId. Prices that need the user's consent are kept in m_waiting until the end,
 * so one question and one summary serve the whole run.
 */
#include "pricefetch.h"

#include "chosenholding.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "import/csvtable.h"
#include "import/priceaddress.h"
#include "import/pricehistory.h"
#include "importtexts.h"
#include "model/fundfile.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/writelog.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The limits are cut to whole units: a timeout of 1500 ms would read "1 s". Answered yields an
// empty text, as store() deals with that outcome itself.
QString outcomeText(const PriceFeed::Answer& a) {
    const QString detail =
        a.detail.isEmpty() ? QString() : QStringLiteral(" (") + a.detail + QStringLiteral(")");
    switch (a.outcome) {
    case PriceFeed::Outcome::Unreachable:
        return QStringLiteral("adressen kan inte nås") + detail;
    case PriceFeed::Outcome::TimedOut:
        return QStringLiteral("inget svar inom %1 s").arg(PriceFeed::TimeoutMs / 1000);
    case PriceFeed::Outcome::TooLarge:
        return QStringLiteral("svaret är större än %1 MB").arg(CsvTable::MaxBytes / (1024 * 1024));
    case PriceFeed::Outcome::TlsRefused:
        return QStringLiteral("den säkra förbindelsen godtas inte") + detail;
    case PriceFeed::Outcome::BadRedirect:
        return QStringLiteral("adressen leder vidare till något annat än http eller https") + detail;
    case PriceFeed::Outcome::HttpError:
        return QStringLiteral("adressen svarar med ett fel") + detail;
    case PriceFeed::Outcome::Cancelled:
        return QStringLiteral("avbruten");
    case PriceFeed::Outcome::Answered:
        break;
    }
    return QString();
}

} // namespace

PriceFetch::PriceFetch(const WindowParts& p, FundList& fundList) : WindowPart(p), fundList(fundList) {
    m_feed = new PriceFeed(c.window);
    m_feed->setObjectName(QStringLiteral("priceFeed"));
    mnuFetch = Controls::action(c.window, "mnuFetch", "Hämta kurser");
    mnuAddress = Controls::action(c.window, "mnuAddress", "Kursadress...");
    QObject::connect(mnuFetch, &QAction::triggered, c.window, [this] { mnuFetch_Click(); });
    QObject::connect(mnuAddress, &QAction::triggered, c.window, [this] { mnuAddress_Click(); });
    // The command names how many holdings it will ask, as the addresses stand in the file in use.
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, [this] { showAddressCount(); });
    QObject::connect(&doc, &FundDocument::priceAddressChanged, c.window, [this] { showAddressCount(); });
    m_countTimer.setSingleShot(true);
    QObject::connect(&m_countTimer, &QTimer::timeout, c.window, [this] { setCount(); });
    QObject::connect(m_feed, &PriceFeed::answered, c.window,
                     [this](const PriceFeed::Answer& a) { onAnswer(a); });
    // The progress dialog lets events run while it counts, so the end is taken after it.
    QObject::connect(m_feed, &PriceFeed::finished, c.window,
                     [this] { QTimer::singleShot(0, c.window, [this] { onFinished(); }); });
}

// Counts the addresses as stored, including ones mnuFetch_Click() will not ask because they are no
// web addresses. Three give "Hämta kurser (3 innehav)"; a closed document counts as none without
// being queried.
void PriceFetch::showAddressCount() {
    const qsizetype n = doc.isOpen() ? doc.priceAddresses().size() : 0;
    mnuFetch->setText(
        n > 0 ? QStringLiteral("Hämta kurser (%1)").arg(ImportTexts::count(int(n), "innehav", "innehav"))
              : QStringLiteral("Hämta kurser"));
}

// m_feed is a plain pointer to a child of the window, so this object has to be destroyed before
// the window deletes its children. m_progress turns null by itself when the dialog is gone, and
// deleting null does nothing.
PriceFetch::~PriceFetch() {
    delete m_feed;
    delete m_progress;
}

void PriceFetch::mnuAddress_Click() {
    const ChosenHolding chosen =
        ChosenHolding::ask(WindowParts{doc, st, c, routines}, QStringLiteral("dess kursadress skrivas in"));
    if (!chosen.isValid()) return;
    const QString fund = PriceAddress::fundName(doc, chosen.kontoId);

    QDialog dialog(c.window);
    dialog.setObjectName(QStringLiteral("dlgKursadress"));
    dialog.setWindowTitle(QStringLiteral("Kursadress"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("Webbadress till kurshistorik för ") + fund +
                                 QStringLiteral(" (http:// eller https://).\nTom adress: ingen hämtning."),
                             &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* text = new QLineEdit(doc.priceAddress(chosen.kontoId.toInt()), &dialog);
    text->setObjectName(QStringLiteral("txtKursadress"));
    text->setMaxLength(PriceAddress::MaxLength);
    text->setMinimumWidth(480);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Spara"), QDialogButtonBox::AcceptRole)->setObjectName("cmdSpara");
    buttons->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole)->setObjectName("cmdAvbryt");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return;

    const QString address = text->text().trimmed();
    // An empty text passes, since that is how an address is removed; a field of blanks counts as
    // empty after the trimming. The dialog has closed by now, so after a refusal the command has
    // to be chosen again.
    if (!address.isEmpty() && PriceAddress::checkedUrl(address).isEmpty()) {
        MsgBox(
            QStringLiteral("Kursadressen måste vara en webbadress som börjar med http:// eller https://.\r\n"
                           "Ingen adress har sparats."),
            Dialogs::OkExclamation);
        return;
    }
    QSqlError error;
    if (!doc.setPriceAddress(chosen.kontoId.toInt(), address, &error)) {
        MsgBox(QStringLiteral("Kursadressen kunde inte sparas i fondfilen.") + doc.causeParagraph(error),
               Dialogs::OkExclamation);
        WriteLog(st.AppFolder,
                 QStringLiteral("Fel i Kursadress  ") + Conv::signBlank(error.nativeErrorCode().toInt()));
    }
}

void PriceFetch::mnuFetch_Click() {
    // This covers a feed that is still running. From the feed's end until onFinished() has run, it
    // is the disabled mnuFetch that keeps a new run from being chosen in the menu.
    if (m_feed->isRunning()) return;
    QSqlError error;
    const QMap<int, QString> addresses = doc.priceAddresses(&error);
    if (addresses.isEmpty()) {
        MsgBox(QStringLiteral("Inget innehav har någon kursadress.\r\nSkriv in en med Arkiv > Kursadress..."),
               Dialogs::OkExclamation);
        return;
    }
    // The last run's state goes before anything is added: a leftover m_storeError, for one, would
    // put an old cause into the new summary.
    m_funds.clear();
    m_summary.clear();
    m_waiting.clear();
    m_storeError = QSqlError();
    m_done = 0;
    m_cancelled = false;
    // The holdings' names and start data, read once for all of them: while the fetch runs only
    // its own stores write, and they change neither.
    m_rows.clear();
    for (const FundDocument::HoldingRecord& row : doc.holdingRows(PriceAddress::fetchedColumns()))
        if (addresses.contains(row[Col::KontoId].toInt())) m_rows.insert(row[Col::KontoId].toInt(), row);
    QMap<int, QUrl> urls;
    for (auto it = addresses.begin(); it != addresses.end(); ++it) {
        const QString fund = m_rows.value(it.key()).value(Col::Fond).toString();
        m_funds.insert(it.key(), fund);
        // checkedUrl() gives an empty url for an address it refuses. Such a holding gets its
        // summary line now and is left out of the bar: of 5 addresses with 1 refused, the bar runs
        // to 4 but the summary has 5 lines.
        const QUrl url = PriceAddress::checkedUrl(it.value());
        // An address the file brings that is no web address is never asked.
        if (url.isEmpty())
            m_summary.insert(it.key(),
                             fund + QStringLiteral(": kursadressen är ingen http- eller https-adress"));
        else
            urls.insert(it.key(), url);
    }
    // The dialog is not run with exec(): this method returns once the feed is started, and the
    // answers come in through the event loop.
    m_progress = new QProgressDialog(
        QStringLiteral("Hämtar kurser för %1 ...").arg(ImportTexts::count(urls.size(), "innehav", "innehav")),
        QStringLiteral("Avbryt"), 0, int(urls.size()), c.window);
    m_progress->setObjectName(QStringLiteral("dlgHamtar"));
    // Swedish writes a blank before the per cent sign.
    auto* bar = new QProgressBar(m_progress);
    bar->setObjectName(QStringLiteral("prgHamtar"));
    bar->setAccessibleName(QStringLiteral("Hämtade innehav"));
    bar->setAccessibleDescription(QStringLiteral("Hur stor del av innehavens kursadresser som har svarat"));
    // Qt replaces %p with the share done and leaves the second per cent sign as text, so 3 of 4
    // reads "75 %".
    bar->setFormat(QStringLiteral("%p %"));
    m_progress->setBar(bar);
    m_bar = bar;
    // The new bar counts the holdings, as the dialog does: it shows the share done.
    m_progress->setRange(0, int(urls.size()));
    if (auto* cancel = m_progress->findChild<QPushButton*>())
        cancel->setAccessibleDescription(QStringLiteral("Avbryter hämtningen"));
    m_progress->setWindowTitle(QStringLiteral("Hämta kurser"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Days stored before the cancel stay stored, as nothing here takes them back. A holding the
    // feed reports as cancelled is summed up as "avbruten".
    QObject::connect(m_progress, &QProgressDialog::canceled, c.window, [this] {
        m_cancelled = true;
        m_feed->cancel();
    });
    m_progress->show();
    m_countTimer.stop();
    m_progress->setValue(0); // the bar reads "0 %" from the start
    m_counted.start();
    mnuFetch->setEnabled(false);
    // Comes last, since an answer needs m_funds, m_rows, the counters and the bar to be in place.
    m_feed->start(urls);
}

// For prices that wait, the line is just the name and a colon until storeWaiting() replaces it.
// Failed answers count as done too, so the bar measures answers and not stored holdings.
void PriceFetch::onAnswer(const PriceFeed::Answer& answer) {
    // Each holding is stored as its answer comes, whatever the order the answers come in.
    m_summary.insert(answer.id, m_funds.value(answer.id) + QStringLiteral(": ") + store(answer));
    ++m_done;
    showDone();
}

void PriceFetch::showDone() {
    // The bar paints itself at once when its value changes, and the dialog's count would also run
    // every waiting event: the count is set on the bar alone, at most once in a picture of the
    // screen, however many answers came since.
    if (m_countTimer.isActive()) return;
    const QScreen* screen = m_bar ? m_bar->screen() : nullptr;
    const qreal rate = screen ? screen->refreshRate() : 0;
    // The shortest time between two counts: 60 Hz gives 1000 / 60 = 16 ms, 144 Hz gives 6. Without
    // a screen, or with a rate below 1, it is 16, which also avoids dividing by zero.
    const qint64 frameMs = rate >= 1 ? qint64(1000 / rate) : 16;
    const qint64 since = m_counted.isValid() ? m_counted.elapsed() : frameMs;
    // Waits for what is left of that time: 5 ms since the last count leaves 16 - 5 = 11, while 40
    // ms gives -24, raised to 0, and the count is set at the next turn of the event loop.
    m_countTimer.start(int(std::clamp<qint64>(frameMs - since, 0, frameMs)));
}

// m_done is read when the timer fires, so answers that came during the wait are included. The
// clock restarts here because the next wait is measured from this moment.
void PriceFetch::setCount() {
    m_counted.start();
    if (m_bar) m_bar->setValue(m_done);
}

// Turns one answer into its summary text and stores the new days on the way. The returns ahead of
// storePlan() leave write uncommitted; the commit itself sits in storePlan().
QString PriceFetch::store(const PriceFeed::Answer& answer) {
    if (answer.outcome != PriceFeed::Outcome::Answered) return outcomeText(answer);
    // The holding's newest point is read in the change that stores its new days: nothing comes
    // between the days found new and their store.
    FundDocument::Change write(doc);
    const auto row = m_rows.constFind(answer.id);
    const auto holding =
        row == m_rows.cend() ? std::nullopt : PriceAddress::holding(*row, doc.newestPoint(answer.id));
    if (!holding) return QStringLiteral("innehavet saknar startdata");
    const CsvTable::Table table = CsvTable::parse(answer.body);
    if (table.error != CsvTable::Error::None)
        return QStringLiteral("inga kurser i svaret (") + ImportTexts::tableError(table.error) +
               QStringLiteral(")");
    // Only the days after the holding's newest point are read further than their date.
    PriceHistory::Options newDays;
    // A holding with no stored points has no newest day to start from, so afterDay keeps its
    // default.
    if (!holding->stored.isEmpty()) newDays.afterDay = PriceAddress::newestDay(*holding);
    PriceHistory::Plan plan = PriceHistory::plan(table, *holding, Clock::today(), newDays);
    if (plan.error != PriceHistory::Error::None)
        return QStringLiteral("inga kurser i svaret (") + ImportTexts::planError(plan.error) +
               QStringLiteral(")");
    // Nobody can be asked which order the dates are in, so dates that leave it open are not guessed.
    if (plan.orderOpen) return QStringLiteral("svarets datum visar inte om dagen eller månaden står först");
    // passedOver tells an answer with nothing new from one with no prices: no days but 250 passed
    // over gives "inga nya kurser", no days and none passed over gives "inga kurser i svaret".
    const bool anyDays = !plan.days.isEmpty() || plan.passedOver > 0;
    int refused = 0;
    for (const PriceHistory::Unreadable& u : plan.unreadable)
        if (u.reason == PriceHistory::Reason::TooHigh || u.reason == PriceHistory::Reason::NotPositive)
            ++refused;
    if (plan.days.isEmpty()) {
        if (refused > 0)
            return QStringLiteral("kurskontrollen godtog inte %1 (0 eller lägre, eller mer än 1000 % ökning)")
                .arg(ImportTexts::count(refused, "kurs", "kurser"));
        return anyDays ? QStringLiteral("inga nya kurser") : QStringLiteral("inga kurser i svaret");
    }
    // Prices that rise too far wait for the user's answer at the end.
    if (plan.askedCount > 0) {
        // The whole holding waits, its unquestioned days included, because the user's answer
        // decides which days stay. write ends uncommitted with this return, so storeWaiting()
        // stores without it.
        m_waiting.append(Waiting{*holding, plan, refused});
        return QString();
    }
    return storePlan(*holding, plan, refused, 0, &write);
}

// Called by store() with its open change, which is committed here, and by storeWaiting() with
// none. A plan emptied by leaveOutAsked() writes nothing but still gets its line, such as "inga
// kurser sparade, 3 kurser som skulle kontrolleras sparades inte".
QString PriceFetch::storePlan(const PriceHistory::Holding& holding, const PriceHistory::Plan& plan,
                              int refused, int leftOut, FundDocument::Change* write) {
    QString line;
    if (plan.days.isEmpty()) {
        line = QStringLiteral("inga kurser sparade");
    } else {
        QSqlError error;
        // The commit is tried only after storePrices() reports Stored, and a failed commit counts
        // as a failed store, so the summary does not claim days that were not kept.
        if (doc.storePrices(holding.kontoId.toLongLong(), PriceHistory::run(plan), nullptr, &error) !=
                FundDocument::PriceStored::Stored ||
            (write && !write->commit(&error))) {
            WriteLog(st.AppFolder, QStringLiteral("Fel i Hämta kurser  ") +
                                       Conv::signBlank(error.nativeErrorCode().toInt()));
            // onFinished() shows one cause, so the first is kept; later failures still get their
            // own summary line and log entry.
            if (!m_storeError.isValid()) m_storeError = error;
            return QStringLiteral("kurserna kunde inte sparas i fondfilen");
        }
        line =
            ImportTexts::count(plan.days.size(), "dag sparad", "dagar sparade") +
            QStringLiteral(" (%1 till %2)")
                .arg(ImportTexts::dayText(plan.days.first().day), ImportTexts::dayText(plan.days.last().day));
    }
    if (leftOut > 0)
        line += QStringLiteral(", %1 som skulle kontrolleras sparades inte")
                    .arg(ImportTexts::count(leftOut, "kurs", "kurser"));
    if (refused > 0)
        line += QStringLiteral(", kurskontrollen godtog inte %1")
                    .arg(ImportTexts::count(refused, "kurs", "kurser"));
    return line;
}

void PriceFetch::storeWaiting() {
    if (m_waiting.isEmpty()) return;
    QString asked;
    for (const Waiting& w : m_waiting)
        asked += m_funds.value(w.holding.kontoId.toInt()) + QStringLiteral(":\r\n") +
                 ImportTexts::askedDays(w.plan, QStringLiteral("   "));
    // One answer covers all the waiting holdings; they cannot be confirmed one by one.
    const bool confirmed = MsgBox(QStringLiteral("Kontrollera de hämtade kurserna !\r\n") + asked +
                                      QStringLiteral("Ska även dessa kurser sparas?"),
                                  Dialogs::YesNoQuestion) == Dialogs::Yes;
    for (Waiting& w : m_waiting) {
        // Without the user's yes the days asked about stay out; the holding's other new days are stored.
        const qsizetype read = w.plan.days.size();
        if (!confirmed) PriceHistory::leaveOutAsked(w.plan, w.holding);
        // With 12 days read and 10 left, leftOut is 2. It can exceed the plan's askedCount, since
        // leaving a day out may turn the next one into too large a jump. After a yes it is 0.
        const int leftOut = int(read - w.plan.days.size());
        const int id = w.holding.kontoId.toInt();
        m_summary[id] =
            m_funds.value(id) + QStringLiteral(": ") + storePlan(w.holding, w.plan, w.refused, leftOut);
    }
    m_waiting.clear();
}

void PriceFetch::onFinished() {
    m_countTimer.stop();
    if (m_progress) {
        // Hidden ahead of storeWaiting(), so that the question does not come up while the progress
        // still shows. deleteLater() leaves the deletion to the event loop, after which m_progress
        // is null.
        m_progress->hide();
        m_progress->deleteLater();
    }
    storeWaiting();
    // Follows storeWaiting(), because a new run would clear m_waiting and m_summary while they are
    // in use. The summary below also needs the lines storeWaiting() has filled in.
    mnuFetch->setEnabled(true);
    // Each holding's stored days were announced as they were stored; the chosen one is shown again.
    if (doc.chosen().isChosen())
        ChosenHolding::showAgain(WindowParts{doc, st, c, routines}, fundList, QVariant(doc.chosen().id));
    // Why the file refused prices, once, after the holdings' lines.
    MsgBox(QStringLiteral("Hämta kurser:\r\n") +
               QStringList(m_summary.values()).join(QStringLiteral("\r\n")) +
               (m_storeError.isValid() ? doc.causeParagraph(m_storeError) : QString()),
           Dialogs::OkOnly);
}
