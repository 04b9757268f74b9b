// The controls that several subsystems share, placed in twips on a window 12000
// twips wide; ResizeForm scales them to the screen afterwards. The contents of the
// welcome, diagram, holdings and tools panels are built by their own handlers.
#include "frmvesk.h"

#include "diagram/ui/diagramview.h"
#include "fundinfo.h"
#include "platform/ui/controls.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "tooltips.h"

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
    auto* central = new QWidget(this);
    central->setObjectName("centralWidget");
    setCentralWidget(central);
    QFont base(QStringLiteral("Liberation Sans"));
    base.setPointSizeF(8.25);
    setFont(base);

    // The welcome panel is the only panel visible at first.
    panFirstShow = make<Panel>(central, "panFirstShow", 1200, 600, 9480, 5700);

    // Title panel
    panRubrik = make<Panel>(central, "panRubrik", 60, 60, 11760, 540);
    lblRubrik = label(panRubrik, "lblRubrik", "", 120, 90, 6600, 360);
    lblRubrik->setFont(QFont("Liberation Sans", 11, QFont::Bold));
    lblPanDatum = label(panRubrik, "lblPanDatum", "", 6840, 90, 4800, 360);
    lblPanDatum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPanDatum->setFont(QFont("Liberation Sans", 10, QFont::Bold));

    panControl = make<Panel>(central, "panControl", 60, 660, 3300, 6840);
    buildControlPanel();

    // Diagram panel: the picture and its measuring readout; the scale handler adds its labels.
    panDiagram = make<Panel>(central, "panDiagram", 3420, 660, 8400, 6840);
    panDiagram->setToolTip(Tips::panDiagram);
    picDiagram = make<DiagramView>(panDiagram, "picDiagram", 660, 120, 7320, 6060);
    picDiagram->setFocusPolicy(Qt::StrongFocus);
    lblXCord = label(picDiagram, "lblXCord", "", 60, 60, 2400, 300);
    lblYCord = label(picDiagram, "lblYCord", "", 4860, 60, 2400, 300);
    lblYCord->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Fund list: floats over the diagram
    panListFonder = make<Panel>(central, "panListFonder", 3780, 780, 4200, 4800);
    lstFonder = make<QListWidget>(panListFonder, "lstFonder", 120, 360, 3960, 4320);
    lstFonder->setToolTip(Tips::lstFonder);
    {
        QPalette p = lstFonder->palette();
        p.setColor(QPalette::Base, QColor(0, 0, 64));
        p.setColor(QPalette::Text, QColor(128, 255, 128));
        lstFonder->setPalette(p);
        lstFonder->setFont(QFont("Liberation Sans", 9));
    }

    // Holdings panel: lies over the diagram in holdings mode
    panBasData = make<Panel>(central, "panBasData", 3420, 660, 8400, 6840);
    panBasData->setCaption(
        "Nya Data skivs in på sista tomma rad  <Värde Kr> är låst räknas ut automatiskt  ");

    // Totals panel: floats over the diagram
    panTotal = make<Panel>(central, "panTotal", 7560, 780, 4080, 5400);

    // Tools panel: calculator, translator and the price point editor
    panPlottData = make<Panel>(central, "panPlottData", 3600, 780, 8040, 6000);
    panPlottData->setToolTip("Se Info under Hjälp  ");

    // The logo printed at the top of the report.
    auto* picPrinter = make<QLabel>(central, "picPrinter", 0, 0, 1200, 1200);
    picPrinter->setPixmap(Controls::art("logo"));
    picPrinter->hide();

    staBar = new StatusBar(this);
    staBar->setObjectName("staBar");
    setStatusBar(staBar);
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
        staBar->setText(item.item, QString::fromUtf8(item.text));
        staBar->panel(item.item)->setMinimumWidth(Controls::px(item.width));
    }

    for (Panel* p : {panRubrik, panControl, panDiagram, panListFonder, panBasData, panTotal, panPlottData})
        p->hide();
    panFirstShow->raise();
}

void FrmVesk::buildControlPanel() {
    label(panControl, "lblFond", "Kurs Idag :", 120, 150, 1100, 300);
    txtValue = box(panControl, "txtValue", 1260, 120, 1920, 360);
    txtValue->setToolTip(Tips::txtValue);

    // The start figures of the chosen holding, and those of its latest annual statement.
    fraStartData = make<QGroupBox>(panControl, "fraStartData", 60, 600, 3180, 1800);
    fraStartData->setTitle("StartData ");
    const QStringList headings{"FondNr", "StartDatum", "Andelar", "Värde", "Innehav %"};
    // Each column as wide as its heading or its widest usual value, so that none is cut off
    // or touches the next at any window size.
    const int colLeft[5] = {60, 680, 1400, 2120, 2560};
    const int colWidth[5] = {600, 700, 700, 420, 600};
    for (int k = 0; k < 5; ++k) {
        QLabel* heading = label(fraStartData, QStringLiteral("lblFra_%1").arg(k), headings[k], colLeft[k],
                                300, colWidth[k], 300);
        heading->setFont(QFont("Liberation Sans", 6.5, QFont::Bold));
    }
    for (int k = 0; k < FundInfo::Count; ++k) {
        const int row = k / 5, col = k % 5;
        lblFraData.append(label(fraStartData, QStringLiteral("lblFraData_%1").arg(k), "", colLeft[col],
                                700 + row * 500, colWidth[col], 420));
        lblFraData[k]->setWordWrap(true);
        lblFraData[k]->setFont(QFont("Liberation Sans", 6.5));
    }
    lblFraData[FundInfo::NyttVesk]->setText("Nytt Vesk");
    lblFraData[FundInfo::NyttVesk]->setWordWrap(false);

    cmdFondList = make<QPushButton>(panControl, "cmdFondList", 120, 2520, 3060, 420);
    cmdFondList->setText("Visa Fonder Välj..");
    label(panControl, "lblKeysList", "F11 / Esc", 120, 2960, 3060, 280)->setAlignment(Qt::AlignCenter);
    cmdVeskData = make<QPushButton>(panControl, "cmdVeskData", 120, 3300, 3060, 420);
    cmdVeskData->setText("&Vesk Data");
    imgScreen = imageButton(panControl, "imgScreen", "screen", 330, 3900, 480, 480);
    imgScreen->setToolTip(Tips::imgScreen);
    imgColor = imageButton(panControl, "imgColor", "color", 920, 3900, 480, 480);
    imgColor->setToolTip(Tips::imgColor);
    imgGrafNr = imageButton(panControl, "imgGrafNr", "grafnr", 1466, 3900, 480, 480);
    imgGrafNr->setToolTip(Tips::imgGrafNr);
    label(panControl, "lblKeysButtons", "F8          F9        F12", 420, 4410, 2760, 280);

    // The chosen holding's curve colour with its id, and the texts of a curve selection.
    shaPlottColor = make<QLabel>(panControl, "shaPlottColor", 120, 4800, 900, 420);
    shaPlottColor->setAutoFillBackground(true);
    shaPlottColor->setFrameShape(QFrame::Box);
    lblColorNr = label(shaPlottColor, "lblColorNr", "", 0, 60, 900, 300);
    lblColorNr->setAlignment(Qt::AlignCenter);
    lblColorNr->hide();
    lblGrafNr = label(panControl, "lblGrafNr", "", 1140, 4800, 2040, 420);
    lblGrafNr->hide();
    lblPlottInfo = label(panControl, "lblPlottInfo", "", 120, 5340, 3060, 1320);
    lblPlottInfo->setWordWrap(true);
    lblPlottInfo->hide();
}
