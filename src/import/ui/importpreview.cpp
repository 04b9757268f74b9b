/*
 * Builds a modal dialog that shows how a parsed price file would be stored and lets the user
 * change the reading before accepting it. A new column or date order goes through replan(), which
 * replaces m_plan, then show() and choose(); the tick box goes straight to choose(), which derives
 * m_chosen from m_plan. The tables, the texts and the state of the import button follow from these
 * two plans, and plan() hands m_chosen to the caller. Nothing here writes to the document, which
 * is read to count the points an import would replace.
 */
#include "importpreview.h"

#include "importtexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Lines of the file shown, and stored rows shown at each end.
constexpr int FileRowsShown = 6;
constexpr int StoredRowsShown = 3;

// A column without a name gets its number alone: index 2 gives "Kolumn 3", while index 0 named
// "Datum" gives "1: Datum". The number keeps columns of the same name apart in the selectors. The
// name goes in by the last arg(), so a "%1" inside it is left as it stands.
QString columnName(const PriceHistory::Plan& plan, int c) {
    const QString name = plan.columns.value(c);
    return name.isEmpty() ? QStringLiteral("Kolumn %1").arg(c + 1)
                          : QStringLiteral("%1: %2").arg(c + 1).arg(name);
}

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

// Input is copied, but its table and doc are pointers that replan() and choose() follow, so both
// objects must outlive the dialog.
ImportPreview::ImportPreview(const Input& input, const PriceHistory::Plan& first, QWidget* parent)
    : QDialog(parent), m_in(input), m_plan(first) {
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("Importera kurser"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    lblSammanfattning = new QLabel(this);
    lblSammanfattning->setObjectName(QStringLiteral("lblSammanfattning"));
    // The text names the file and the fund; as plain text, anything in them that looks like markup
    // is shown as written.
    lblSammanfattning->setTextFormat(Qt::PlainText);
    layout->addWidget(lblSammanfattning);

    layout->addWidget(new QLabel(QStringLiteral("Filens första rader:"), this));
    tblFil = new QTableWidget(this);
    tblFil->setObjectName(QStringLiteral("tblFil"));
    tblFil->verticalHeader()->hide();
    tblFil->setMaximumHeight(180);
    layout->addWidget(tblFil);

    auto* form = new QFormLayout;
    cboDatum = new QComboBox(this);
    cboDatum->setObjectName(QStringLiteral("cboDatum"));
    cboKurs = new QComboBox(this);
    cboKurs->setObjectName(QStringLiteral("cboKurs"));
    cboOrdning = new QComboBox(this);
    cboOrdning->setObjectName(QStringLiteral("cboOrdning"));
    // The entry's data is the enum value that replan() casts back. fillColumns() selects by
    // position instead, so day first must stay at index 0 and month first at index 1.
    cboOrdning->addItem(QStringLiteral("dag/månad/år"), int(PriceHistory::DateOrder::DayFirst));
    cboOrdning->addItem(QStringLiteral("månad/dag/år"), int(PriceHistory::DateOrder::MonthFirst));
    lblOrdning = new QLabel(QStringLiteral("Datumordning:"), this);
    form->addRow(QStringLiteral("Datum läses ur:"), cboDatum);
    form->addRow(QStringLiteral("Kurs läses ur:"), cboKurs);
    form->addRow(lblOrdning, cboOrdning);
    layout->addLayout(form);

    layout->addWidget(new QLabel(QStringLiteral("Så sparas kurserna (första och sista):"), this));
    tblSparas = new QTableWidget(0, 3, this);
    tblSparas->setObjectName(QStringLiteral("tblSparas"));
    tblSparas->setHorizontalHeaderLabels(
        {QStringLiteral("Datum"), QStringLiteral("Kurs"), QStringLiteral("Förändring %")});
    tblSparas->verticalHeader()->hide();
    tblSparas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(tblSparas);

    lblUtelamnas = new QLabel(this);
    lblUtelamnas->setObjectName(QStringLiteral("lblUtelamnas"));
    lblUtelamnas->setTextFormat(Qt::PlainText);
    layout->addWidget(lblUtelamnas);

    lblKontroll = new QLabel(this);
    lblKontroll->setObjectName(QStringLiteral("lblKontroll"));
    lblKontroll->setTextFormat(Qt::PlainText);
    layout->addWidget(lblKontroll);
    chkKontroll = new QCheckBox(QStringLiteral("Spara även kurserna som ska kontrolleras"), this);
    chkKontroll->setObjectName(QStringLiteral("chkKontroll"));
    layout->addWidget(chkKontroll);

    auto* buttons = new QDialogButtonBox(this);
    cmdImportera = buttons->addButton(QStringLiteral("Importera"), QDialogButtonBox::AcceptRole);
    cmdImportera->setObjectName(QStringLiteral("cmdImportera"));
    cmdAvbryt = buttons->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    cmdAvbryt->setObjectName(QStringLiteral("cmdAvbryt"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // For a screen reader: what each part of the preview shows or does.
    const struct {
        QWidget* widget;
        const char* name;
        const char* description;
    } parts[] = {
        {tblFil, "Filens första rader", "Filens första rader i sina kolumner, som de läses"},
        {cboDatum, "Datum läses ur", "Kolumnen som datumen läses ur"},
        {cboKurs, "Kurs läses ur", "Kolumnen som kurserna läses ur"},
        {cboOrdning, "Datumordning", "Om dagen eller månaden står först i filens datum"},
        {tblSparas, "Så sparas kurserna",
         "De första och sista dagarna som de sparas: datum, kurs och förändring"},
        {chkKontroll, "Spara även kurserna som ska kontrolleras",
         "Sparar också de kurser som stiger mer än 200 procent"},
        {cmdImportera, "Importera", "Sparar kurserna i fondfilen"},
        {cmdAvbryt, "Avbryt", "Stänger rutan utan att spara något"},
    };
    for (const auto& part : parts) {
        part.widget->setAccessibleName(QString::fromUtf8(part.name));
        part.widget->setAccessibleDescription(QString::fromUtf8(part.description));
    }

    // The selectors are filled before their signals are connected: adding the first entry and
    // setting the current one emit currentIndexChanged, and replan() would then run on half-filled
    // selectors.
    fillColumns();
    show(m_plan);
    connect(cboDatum, &QComboBox::currentIndexChanged, this, [this] { replan(); });
    connect(cboKurs, &QComboBox::currentIndexChanged, this, [this] { replan(); });
    connect(cboOrdning, &QComboBox::currentIndexChanged, this, [this] { replan(); });
    connect(chkKontroll, &QCheckBox::toggled, this, [this] { choose(); });
    resize(640, sizeHint().height());
}

// Runs once, from the constructor: the entries are appended without clearing, so a second call
// would double them.
void ImportPreview::fillColumns() {
    const QVector<CsvTable::Record>& records = m_in.table->records;
    const int columns = int(m_plan.columns.size());
    tblFil->setColumnCount(columns);
    QStringList names;
    for (int c = 0; c < columns; ++c) {
        names << columnName(m_plan, c);
        // Entries are added in column order, so an entry's index equals its column number.
        // setCurrentIndex() below relies on that, while replan() reads the number from the entry's
        // data.
        cboDatum->addItem(columnName(m_plan, c), c);
        cboKurs->addItem(columnName(m_plan, c), c);
    }
    tblFil->setHorizontalHeaderLabels(names);
    const int from = m_plan.hasHeader ? 1 : 0;
    // The header line is not shown as a row: 5 records with a header give min(6, 5 - 1) = 4 rows.
    // No records with a header flag would give -1, which the next line raises to 0 and the loop
    // skips.
    const int rows = std::min<int>(FileRowsShown, records.size() - from);
    tblFil->setRowCount(std::max(rows, 0));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            tblFil->setItem(r, c, cell(records[from + r].fields.value(c)));
    // Every column as wide as its header and lines, so that no name is cut.
    tblFil->resizeColumnsToContents();
    cboDatum->setCurrentIndex(m_plan.dateColumn);
    cboKurs->setCurrentIndex(m_plan.priceColumn);
    cboOrdning->setCurrentIndex(m_plan.order == PriceHistory::DateOrder::MonthFirst ? 1 : 0);
}

void ImportPreview::replan() {
    PriceHistory::Options options;
    options.dateColumn = cboDatum->currentData().toInt();
    options.priceColumn = cboKurs->currentData().toInt();
    options.order = PriceHistory::DateOrder(cboOrdning->currentData().toInt());
    m_plan = PriceHistory::plan(*m_in.table, m_in.holding, m_in.today, options);
    show(m_plan);
}

// choose() works from m_plan and not from the parameter, so the plan given here has to be m_plan.
// The name hides QWidget::show(), which takes no argument.
void ImportPreview::show(const PriceHistory::Plan& plan) {
    // The date order is asked only when the file's values leave it open.
    lblOrdning->setVisible(plan.orderOpen);
    cboOrdning->setVisible(plan.orderOpen);
    // choose() then disables the import button and has no text of its own for lblUtelamnas, so the
    // unreadable lines set here stay on view.
    if (plan.error != PriceHistory::Error::None || plan.days.isEmpty()) {
        lblSammanfattning->setText(plan.error != PriceHistory::Error::None
                                       ? ImportTexts::planError(plan.error)
                                       : QStringLiteral("Med de valda kolumnerna läses inga kurser."));
        tblSparas->setRowCount(0);
        lblUtelamnas->setText(ImportTexts::unreadable(plan.unreadable).trimmed());
        choose();
        return;
    }
    // All five values go into one arg() call, so a "%2" in a file or fund name is not taken for a
    // place to fill. The span holds as long as plan.days runs from oldest to newest.
    lblSammanfattning->setText(QStringLiteral("Från %1 läses %2 för %3,\r\nfrån %4 till %5.")
                                   .arg(m_in.fileName, ImportTexts::count(plan.days.size(), "kurs", "kurser"),
                                        m_in.fund, ImportTexts::dayText(plan.days.first().day),
                                        ImportTexts::dayText(plan.days.last().day)));
    choose();
}

// Runs after a new plan and after a click on the box. It starts from a fresh copy of m_plan, so
// ticking the box brings back the days that were left out.
void ImportPreview::choose() {
    // Days that rise too far are named, and stored only when the user ticks the box.
    const bool asked = m_plan.error == PriceHistory::Error::None && m_plan.askedCount > 0;
    lblKontroll->setVisible(asked);
    chkKontroll->setVisible(asked);
    if (asked)
        lblKontroll->setText(ImportTexts::count(m_plan.askedCount, "kurs", "kurser") +
                             QStringLiteral(" ska kontrolleras:\r\n") +
                             ImportTexts::askedDays(m_plan, QStringLiteral("   ")) +
                             QStringLiteral("Utan bekräftelse sparas de inte."));
    m_chosen = m_plan;
    if (asked && !chkKontroll->isChecked()) {
        PriceHistory::leaveOutAsked(m_chosen, m_in.holding);
        // A day after one left out is measured against the point before that stays, and may
        // then be a jump too: it is left out as well, and said so.
        const int more = int(m_plan.days.size() - m_chosen.days.size()) - m_plan.askedCount;
        // With 10 days read, 2 of them asked about and 7 left afterwards, more is 10 - 7 - 2 = 1.
        if (more > 0)
            lblKontroll->setText(lblKontroll->text() + QStringLiteral("\r\nUtan dem blir ") +
                                 ImportTexts::count(more, "kurs till", "kurser till") +
                                 QStringLiteral(" ett för stort hopp och sparas inte heller."));
    }
    fillStored();
    // m_chosen can be empty though m_plan has days, when they were all asked about or fell with
    // those that were. The import button is then off until the box is ticked.
    const bool any = m_chosen.error == PriceHistory::Error::None && !m_chosen.days.isEmpty();
    if (any) {
        const int replaced = PriceHistory::replacedCount(*m_in.doc, m_in.holding.kontoId, m_chosen);
        QString details = ImportTexts::beforeStart(m_chosen, m_in.holding.startDate) +
                          ImportTexts::unreadable(m_chosen.unreadable);
        details += replaced == 0 ? QStringLiteral("Inga sparade kurser ersätts.")
                                 : QStringLiteral("%1 ersätts.")
                                       .arg(ImportTexts::count(replaced, "sparad kurs", "sparade kurser"));
        lblUtelamnas->setText(details);
    } else if (m_plan.error == PriceHistory::Error::None && !m_plan.days.isEmpty()) {
        lblUtelamnas->setText(ImportTexts::beforeStart(m_plan, m_in.holding.startDate) +
                              ImportTexts::unreadable(m_plan.unreadable) +
                              QStringLiteral("Utan bekräftelse sparas inga kurser."));
    }
    cmdImportera->setEnabled(any);
}

// Lists the two ends of m_chosen. One condition covers both ends, so a day is taken once even when
// they overlap: 4 days give rows 0 to 3.
void ImportPreview::fillStored() {
    const QVector<PriceHistory::DayPrice>& days = m_chosen.days;
    QVector<int> rows;
    for (int i = 0; i < days.size(); ++i)
        if (i < StoredRowsShown || i >= days.size() - StoredRowsShown) rows << i;
    // Six days are shown whole. From seven on, one row of dots stands for the middle, so the table
    // has at most 3 + 1 + 3 = 7 rows.
    const bool gap = days.size() > 2 * StoredRowsShown;
    tblSparas->setRowCount(int(rows.size()) + (gap ? 1 : 0));
    int r = 0;
    for (int i : rows) {
        // With 10 days, rows holds 0, 1, 2, 7, 8, 9. The dots go into table row 3, just before day
        // 7, and r moves on so that day 7 lands in row 4.
        if (gap && i == days.size() - StoredRowsShown) {
            tblSparas->setItem(r, 0, cell(QStringLiteral("...")));
            tblSparas->setItem(r, 1, cell(QString()));
            tblSparas->setItem(r, 2, cell(QString()));
            ++r;
        }
        tblSparas->setItem(r, 0, cell(ImportTexts::dayText(days[i].day)));
        tblSparas->setItem(r, 1, cell(days[i].priceText()));
        tblSparas->setItem(r, 2, cell(QString::number(days[i].change) + QStringLiteral(" %")));
        ++r;
    }
    // The table shows all its rows, the newest day included, without scrolling.
    tblSparas->resizeColumnsToContents();
    tblSparas->resizeRowsToContents();
    // The row heights must be final here, hence after resizeRowsToContents(). A frame of 1, a
    // header of 24 and seven rows of 30 give 2 + 24 + 210 = 236.
    int height = 2 * tblSparas->frameWidth() + tblSparas->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < tblSparas->rowCount(); ++row)
        height += tblSparas->rowHeight(row);
    tblSparas->setFixedHeight(height);
}
