// The controls that several subsystems share, placed in twips on a window 12000
// twips wide; ResizeForm scales them to the screen afterwards. The contents of the
// welcome, diagram, holdings and tools panels are built by their own handlers.
#include "frmvesk.h"

#include "diagram/ui/diagramview.h"
#include "platform/ui/captionframe.h"
#include "platform/ui/controls.h"
#include "platform/ui/fundinfo.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tooltips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using Controls::box;
using Controls::imageButton;
using Controls::label;
using Controls::make;

void FrmVesk::buildControls() {
    m_c.window = this;
    auto* central = new QWidget(this);
    central->setObjectName("centralWidget");
    setCentralWidget(central);
    QFont base(QStringLiteral("Liberation Sans"));
    base.setPointSizeF(8.25);
    setFont(base);

    // The welcome panel is the only panel visible at first.
    m_c.panFirstShow = make<Panel>(central, "panFirstShow", 1200, 600, 9480, 5700);

    // Title panel
    m_c.panRubrik = make<Panel>(central, "panRubrik", 60, 60, 11760, 540);
    m_c.lblRubrik = label(m_c.panRubrik, "lblRubrik", "", 120, 90, 6600, 360);
    m_c.lblRubrik->setFont(QFont("Liberation Sans", 11, QFont::Bold));
    m_c.lblPanDatum = label(m_c.panRubrik, "lblPanDatum", "", 6840, 90, 4800, 360);
    m_c.lblPanDatum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_c.lblPanDatum->setFont(QFont("Liberation Sans", 10, QFont::Bold));

    m_c.panControl = make<Panel>(central, "panControl", 60, 660, 3300, 6840);
    buildControlPanel();

    // Diagram panel: the picture and its measuring readout; the scale handler adds its labels.
    m_c.panDiagram = make<Panel>(central, "panDiagram", 3420, 660, 8400, 6840);
    m_c.panDiagram->setToolTip(Tips::panDiagram);
    m_c.picDiagram = make<DiagramView>(m_c.panDiagram, "picDiagram", 660, 120, 7320, 6060);
    m_c.picDiagram->setFocusPolicy(Qt::StrongFocus);
    m_c.lblXCord = label(m_c.picDiagram, "lblXCord", "", 60, 60, 2400, 300);
    m_c.lblYCord = label(m_c.picDiagram, "lblYCord", "", 4860, 60, 2400, 300);
    m_c.lblYCord->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Fund list: floats over the diagram
    m_c.panListFonder = make<Panel>(central, "panListFonder", 3780, 780, 4200, 4800);
    m_c.lstFonder = make<QListWidget>(m_c.panListFonder, "lstFonder", 120, 360, 3960, 4320);
    m_c.lstFonder->setToolTip(Tips::lstFonder);
    {
        QPalette p = m_c.lstFonder->palette();
        p.setColor(QPalette::Base, QColor(0, 0, 64));
        p.setColor(QPalette::Text, QColor(128, 255, 128));
        m_c.lstFonder->setPalette(p);
        m_c.lstFonder->setFont(QFont("Liberation Sans", 9));
    }

    // Holdings panel: lies over the diagram in holdings mode
    m_c.panBasData = make<Panel>(central, "panBasData", 3420, 660, 8400, 6840);
    m_c.panBasData->setCaption(
        "Nya Data skivs in på sista tomma rad  <Värde Kr> är låst räknas ut automatiskt  ");

    // Totals panel: floats over the diagram
    m_c.panTotal = make<Panel>(central, "panTotal", 7560, 780, 4080, 5400);

    // Tools panel: calculator, translator and the price point editor
    m_c.panPlottData = make<Panel>(central, "panPlottData", 3600, 780, 8040, 6000);
    m_c.panPlottData->setToolTip("Se Info under Hjälp  ");

    // The logo printed at the top of the report.
    auto* picPrinter = make<QLabel>(central, "picPrinter", 0, 0, 1200, 1200);
    picPrinter->setPixmap(Controls::art("logo"));
    picPrinter->hide();

    m_c.staBar = new StatusBar(this);
    m_c.staBar->setObjectName("staBar");
    setStatusBar(m_c.staBar);
    const struct {
        StatusBar::Item item;
        const char* text;
        int width;
    } items[] = {{StatusBar::ProgramName, "Vesk Fonder", 1500},
                 {StatusBar::FundName, "Fond", 3600},
                 {StatusBar::StartPrice, "Startkurs :", 1800},
                 {StatusBar::LatestPrice, "Senaste :", 1800},
                 {StatusBar::Change, "%", 900},
                 {StatusBar::Value, "-", 1200}};
    for (const auto& item : items) {
        m_c.staBar->setText(item.item, QString::fromUtf8(item.text));
        m_c.staBar->panel(item.item)->setMinimumWidth(Controls::px(item.width));
    }

    for (Panel* p : {m_c.panRubrik, m_c.panControl, m_c.panDiagram, m_c.panListFonder, m_c.panBasData,
                     m_c.panTotal, m_c.panPlottData})
        p->hide();
    m_c.panFirstShow->raise();
}

void FrmVesk::buildControlPanel() {
    label(m_c.panControl, "lblFond", "Kurs Idag :", 120, 150, 1100, 300);
    m_c.txtValue = box(m_c.panControl, "txtValue", 1260, 120, 1920, 360);
    m_c.txtValue->setToolTip(Tips::txtValue);
    // The box's rounded corners stand on the panel's colour; the box lays that colour down itself,
    // so that a price typed or cleared repaints the box alone and not the panel behind it.
    m_c.txtValue->setBackgroundRole(QPalette::Window);
    m_c.txtValue->setAutoFillBackground(true);

    // The start figures of the chosen holding, and those of its latest annual statement.
    m_c.fraStartData = make<CaptionFrame>(m_c.panControl, "fraStartData", 60, 600, 3180, 1800);
    m_c.fraStartData->setTitle("StartData ");
    const QStringList headings{"FondNr", "StartDatum", "Andelar", "Värde", "Innehav %"};
    // Each column as wide as its heading or its widest usual value (a price of six figures
    // with its decimals), so that none is cut off or touches the next at any window size.
    const int colLeft[5] = {60, 570, 1260, 1910, 2560};
    const int colWidth[5] = {480, 660, 620, 620, 600};
    for (int k = 0; k < 5; ++k) {
        QLabel* heading = label(m_c.fraStartData, QStringLiteral("lblFra_%1").arg(k), headings[k], colLeft[k],
                                300, colWidth[k], 300);
        heading->setFont(QFont("Liberation Sans", 6.5, QFont::Bold));
    }
    for (int k = 0; k < FundInfo::Count; ++k) {
        const int row = k / 5, col = k % 5;
        m_c.lblFraData.append(label(m_c.fraStartData, QStringLiteral("lblFraData_%1").arg(k), "",
                                    colLeft[col], 700 + row * 500, colWidth[col], 420));
        m_c.lblFraData[k]->setFont(QFont("Liberation Sans", 6.5));
    }
    m_c.lblFraData[FundInfo::NyttVesk]->setText("Nytt Vesk");

    m_c.cmdFondList = make<QPushButton>(m_c.panControl, "cmdFondList", 120, 2520, 3060, 420);
    m_c.cmdFondList->setText("Visa Fonder Välj..");
    label(m_c.panControl, "lblKeysList", "F11 / Esc", 120, 2960, 3060, 280)->setAlignment(Qt::AlignCenter);
    m_c.cmdVeskData = make<QPushButton>(m_c.panControl, "cmdVeskData", 120, 3300, 3060, 420);
    m_c.cmdVeskData->setText("&Vesk Data");
    m_c.imgScreen = imageButton(m_c.panControl, "imgScreen", "screen", 330, 3900, 480, 480);
    m_c.imgScreen->setToolTip(Tips::imgScreen);
    m_c.imgColor = imageButton(m_c.panControl, "imgColor", "color", 920, 3900, 480, 480);
    m_c.imgColor->setToolTip(Tips::imgColor);
    m_c.imgGrafNr = imageButton(m_c.panControl, "imgGrafNr", "grafnr", 1466, 3900, 480, 480);
    m_c.imgGrafNr->setToolTip(Tips::imgGrafNr);
    label(m_c.panControl, "lblKeysButtons", "F8          F9        F12", 420, 4410, 2760, 280);

    // The chosen holding's curve colour with its id, and the texts of a curve selection.
    m_c.shaPlottColor = make<QLabel>(m_c.panControl, "shaPlottColor", 120, 4800, 900, 420);
    m_c.shaPlottColor->setAutoFillBackground(true);
    m_c.shaPlottColor->setFrameShape(QFrame::Box);
    m_c.lblColorNr = label(m_c.shaPlottColor, "lblColorNr", "", 0, 60, 900, 300);
    m_c.lblColorNr->setAlignment(Qt::AlignCenter);
    m_c.lblColorNr->hide();
    m_c.lblGrafNr = label(m_c.panControl, "lblGrafNr", "", 1140, 4800, 2040, 420);
    m_c.lblGrafNr->hide();
    m_c.lblPlottInfo = label(m_c.panControl, "lblPlottInfo", "", 120, 5340, 3060, 1320);
    m_c.lblPlottInfo->setWordWrap(true);
    m_c.lblPlottInfo->hide();
}
