// The controls of the main window, placed in design units (twips) on a window
// 12000 twips wide; ResizeForm scales them to the screen afterwards.
#include "frmvesk.h"

#include "diagram/ui/diagramview.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "tooltips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

template <typename T>
T* make(FrmVesk& w, QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* control = new T(parent);
    control->setObjectName(name);
    control->setGeometry(w.px(left), w.px(top), w.px(width), w.px(height));
    return control;
}

QLabel* label(FrmVesk& w, QWidget* parent, const QString& name, const QString& text, int left, int top,
              int width, int height) {
    auto* l = make<QLabel>(w, parent, name, left, top, width, height);
    l->setText(text);
    return l;
}

QLineEdit* box(FrmVesk& w, QWidget* parent, const QString& name, int left, int top, int width,
               int height = 330) {
    auto* b = make<QLineEdit>(w, parent, name, left, top, width, height);
    QPalette p = b->palette();
    p.setColor(QPalette::Base, QColor(239, 239, 222));
    b->setPalette(p);
    return b;
}

QPixmap art(const char* name) {
    return QPixmap(QStringLiteral(":/art/%1.png").arg(QLatin1String(name)));
}

ImageButton* imageButton(FrmVesk& w, QWidget* parent, const QString& name, const char* picture, int left,
                         int top, int width, int height) {
    auto* b = make<ImageButton>(w, parent, name, left, top, width, height);
    b->setPixmap(art(picture));
    return b;
}

} // namespace

void FrmVesk::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName("centralWidget");
    setCentralWidget(central);
    QFont base(QStringLiteral("Liberation Sans"));
    base.setPointSizeF(8.25);
    setFont(base);

    // Welcome panel: the only panel visible at first.
    panFirstShow = make<Panel>(*this, central, "panFirstShow", 1200, 600, 9480, 5700);
    lblFirstTitle = label(*this, panFirstShow, "lblFirstTitle", "Vesk Fonder", 600, 600, 8280, 1000);
    lblFirstTitle->setAlignment(Qt::AlignCenter);
    lblFirstTitle->setFont(QFont("Liberation Sans", 28, QFont::Bold));
    lblFirstVersion =
        label(*this, panFirstShow, "lblFirstVersion", "Ver. 2.0  2001-05-25", 600, 1700, 8280, 400);
    lblFirstVersion->setAlignment(Qt::AlignCenter);
    lblFirstWelcome =
        label(*this, panFirstShow, "lblFirstWelcome", "Välkommen till dina Fonder", 600, 4300, 8280, 600);
    lblFirstWelcome->setAlignment(Qt::AlignCenter);
    lblFirstWelcome->setFont(QFont("Liberation Sans", 16, QFont::Bold));
    imgFirst1 = make<QLabel>(*this, panFirstShow, "imgFirst1", 2400, 2400, 1440, 1440);
    imgFirst1->setPixmap(art("welcome1"));
    imgFirst1->setScaledContents(true);
    imgFirst2 = make<QLabel>(*this, panFirstShow, "imgFirst2", 5640, 2400, 1440, 1440);
    imgFirst2->setPixmap(art("welcome2"));
    imgFirst2->setScaledContents(true);

    // Title panel
    panRubrik = make<Panel>(*this, central, "panRubrik", 60, 60, 11760, 540);
    lblRubrik = label(*this, panRubrik, "lblRubrik", "", 120, 90, 6600, 360);
    lblRubrik->setFont(QFont("Liberation Sans", 11, QFont::Bold));
    lblPanDatum = label(*this, panRubrik, "lblPanDatum", "", 6840, 90, 4800, 360);
    lblPanDatum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPanDatum->setFont(QFont("Liberation Sans", 10, QFont::Bold));

    // Control panel: price box, fund information, buttons
    panControl = make<Panel>(*this, central, "panControl", 60, 660, 3300, 6840);
    lblFond = label(*this, panControl, "lblFond", "Kurs Idag :", 120, 150, 1100, 300);
    txtValue = box(*this, panControl, "txtValue", 1260, 120, 1920, 360);
    txtValue->setToolTip(Tips::txtValue);
    fraStartData = make<QGroupBox>(*this, panControl, "fraStartData", 60, 600, 3180, 1800);
    fraStartData->setTitle("StartData ");
    const QStringList headings{"FondNr", "StartDatum", "Andelar", "Värde", "Innehav %"};
    const int colLeft[5] = {60, 640, 1420, 2160, 2780};
    const int colWidth[5] = {580, 780, 740, 620, 380};
    for (int k = 0; k < 5; ++k) {
        lblFra.append(label(*this, fraStartData, QStringLiteral("lblFra_%1").arg(k), headings[k], colLeft[k],
                            300, colWidth[k], 300));
        lblFra[k]->setFont(QFont("Liberation Sans", 7, QFont::Bold));
    }
    for (int k = 0; k < 10; ++k) {
        const int row = k / 5, col = k % 5;
        lblFraData.append(label(*this, fraStartData, QStringLiteral("lblFraData_%1").arg(k), "", colLeft[col],
                                700 + row * 500, colWidth[col], 420));
        lblFraData[k]->setWordWrap(true);
        lblFraData[k]->setFont(QFont("Liberation Sans", 7));
    }
    lblFraData[5]->setText("Nytt Vesk");
    cmdFondList = make<QPushButton>(*this, panControl, "cmdFondList", 120, 2520, 3060, 420);
    cmdFondList->setText("Visa Fonder Välj..");
    lblKeysList = label(*this, panControl, "lblKeysList", "F11 / Esc", 120, 2960, 3060, 280);
    lblKeysList->setAlignment(Qt::AlignCenter);
    cmdVeskData = make<QPushButton>(*this, panControl, "cmdVeskData", 120, 3300, 3060, 420);
    cmdVeskData->setText("&Vesk Data");
    imgScreen = imageButton(*this, panControl, "imgScreen", "screen", 330, 3900, 480, 480);
    imgScreen->setToolTip(Tips::imgScreen);
    imgColor = imageButton(*this, panControl, "imgColor", "color", 920, 3900, 480, 480);
    imgColor->setToolTip(Tips::imgColor);
    imgColor->tag = "0";
    imgGrafNr = imageButton(*this, panControl, "imgGrafNr", "grafnr", 1466, 3900, 480, 480);
    imgGrafNr->setToolTip(Tips::imgGrafNr);
    imgGrafNr->tag = "0";
    lblKeysButtons =
        label(*this, panControl, "lblKeysButtons", "F8          F9        F12", 420, 4410, 2760, 280);
    shaPlottColor = make<QLabel>(*this, panControl, "shaPlottColor", 120, 4800, 900, 420);
    shaPlottColor->setAutoFillBackground(true);
    shaPlottColor->setFrameShape(QFrame::Box);
    lblColorNr = label(*this, shaPlottColor, "lblColorNr", "", 0, 60, 900, 300);
    lblColorNr->setAlignment(Qt::AlignCenter);
    lblColorNr->hide();
    lblGrafNr = label(*this, panControl, "lblGrafNr", "", 1140, 4800, 2040, 420);
    lblGrafNr->hide();
    lblPlottInfo = label(*this, panControl, "lblPlottInfo", "", 120, 5340, 3060, 1320);
    lblPlottInfo->setWordWrap(true);
    lblPlottInfo->hide();

    // Diagram panel
    panDiagram = make<Panel>(*this, central, "panDiagram", 3420, 660, 8400, 6840);
    panDiagram->setToolTip(Tips::panDiagram);
    picDiagram = make<DiagramView>(*this, panDiagram, "picDiagram", 660, 120, 7320, 6060);
    picDiagram->setFocusPolicy(Qt::StrongFocus);
    lblVertical.append(nullptr);
    const QStringList verticals{"-20", "-10", "0", "10", "20", "30"};
    for (int k = 1; k <= 6; ++k) {
        // Item 1 at the bottom edge, item 6 at the top edge, equally spaced.
        const int y = 120 + (6 - k) * 6060 / 5 - 150;
        lblVertical.append(label(*this, panDiagram, QStringLiteral("lblVertical_%1").arg(k), verticals[k - 1],
                                 60, y, 540, 300));
        lblVertical[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblMonth.append(nullptr);
    const QStringList months{"Jan",  "Feb", "Mars", "April", "Maj", "Juni",
                             "Juli", "Aug", "Sep",  "Okt",   "Nov", "Dec"};
    for (int k = 1; k <= 12; ++k) {
        lblMonth.append(label(*this, panDiagram, QStringLiteral("lblMonth_%1").arg(k), months[k - 1],
                              660 + (k - 1) * 610, 6240, 610, 300));
        lblMonth[k]->setAlignment(Qt::AlignCenter);
    }
    lblMonth[1]->setProperty("tag", "Jan|Feb|Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|"
                                    "Jan|Feb|Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|Jan");
    Image4 = imageButton(*this, panDiagram, "Image4", "left", 180, 6210, 420, 360);
    Image4->setToolTip(Tips::Image4);
    Image5 = imageButton(*this, panDiagram, "Image5", "right", 7980, 6210, 360, 360);
    Image5->setToolTip(Tips::Image5);
    lbLeftYear = label(*this, picDiagram, "lbLeftYear", "", 60, 5700, 700, 300);
    lblRightYear = label(*this, picDiagram, "lblRightYear", "", 6560, 5700, 700, 300);
    lblRightYear->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblXCord = label(*this, picDiagram, "lblXCord", "", 60, 60, 2400, 300);
    lblYCord = label(*this, picDiagram, "lblYCord", "", 4860, 60, 2400, 300);
    lblYCord->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Fund list: floats over the diagram
    panListFonder = make<Panel>(*this, central, "panListFonder", 3780, 780, 4200, 4800);
    lstFonder = make<QListWidget>(*this, panListFonder, "lstFonder", 120, 360, 3960, 4320);
    lstFonder->setToolTip(Tips::lstFonder);
    {
        QPalette p = lstFonder->palette();
        p.setColor(QPalette::Base, QColor(0, 0, 64));
        p.setColor(QPalette::Text, QColor(128, 255, 128));
        lstFonder->setPalette(p);
        lstFonder->setFont(QFont("Liberation Sans", 9));
    }

    // Holdings panel: lies over the diagram in holdings mode
    panBasData = make<Panel>(*this, central, "panBasData", 3420, 660, 8400, 6840);
    panBasData->setCaption(
        "Nya Data skivs in på sista tomma rad  <Värde Kr> är låst räknas ut automatiskt  ");
    DBGrid = make<QTableView>(*this, panBasData, "DBGrid", 120, 420, 8160, 3300);
    DBGrid->setProperty("caption", "Vesk Start Data");
    txtGrid = make<QPlainTextEdit>(*this, panBasData, "txtGrid", 4200, 420, 4080, 3300);
    txtGrid->setReadOnly(true);
    txtGrid->setToolTip(Tips::txtGrid);
    txtGrid->setPlainText(Tips::gridInfo);
    txtGrid->hide();
    Image3 = imageButton(*this, panBasData, "Image3", "info", 7860, 60, 360, 330);
    Image3->setToolTip("Info Klick ");
    lblNamn = label(*this, panBasData, "lblNamn", "Namn", 120, 3780, 2640, 280);
    txtNamn = box(*this, panBasData, "txtNamn", 120, 4060, 2640);
    txtNamn->setToolTip(Tips::txtNamn);
    lblPnr = label(*this, panBasData, "lblPnr", "Kontoinnehavare  Pnr", 2880, 3780, 2640, 280);
    txtPnr = box(*this, panBasData, "txtPnr", 2880, 4060, 2640);
    txtPnr->setToolTip("Ej Obligatorisk uppgift  ");
    lblKontoNr = label(*this, panBasData, "lblKontoNr", "Kontonummer", 5640, 3780, 2640, 280);
    txtKontoNr = box(*this, panBasData, "txtKontoNr", 5640, 4060, 2640);
    txtKontoNr->setToolTip("Ej Obligatorisk uppgift  ");
    const int nyLeft[7] = {120, 1920, 3000, 4080, 5160, 6240, 7320};
    const int nyWidth[7] = {1740, 1020, 1020, 1020, 1020, 1020, 960};
    const char* nyTips[7] = {
        "", "", "Nytt Datum ", "Nya Fondandelar ", "Ny Kurs Kr ", "Nya värdet ", "Ny Andel i % "};
    for (int k = 0; k < 7; ++k) {
        txtNyAndel.append(
            box(*this, panBasData, QStringLiteral("txtNyAndel_%1").arg(k), nyLeft[k], 4560, nyWidth[k]));
        txtNyAndel[k]->setToolTip(QString::fromUtf8(nyTips[k]));
        txtNyAndel[k]->hide();
    }
    txtNyAndel[0]->setReadOnly(true);
    txtNyAndel[1]->setReadOnly(true);
    txtNyAndel[5]->setReadOnly(true);
    cmdNyOk = make<QPushButton>(*this, panBasData, "cmdNyOk", 5640, 4980, 2640, 400);
    cmdNyOk->setText("UppDatera Nya Andelar ");
    cmdNyOk->hide();
    cmdNyAndel = make<QPushButton>(*this, panBasData, "cmdNyAndel", 120, 4980, 5400, 400);
    cmdNyAndel->setText("&Nytt Vesk Meddelande  om Andelar i Fond som finns här ovan");
    lblVeskinfo = label(
        *this, panBasData, "lblVeskinfo",
        "Här skriver du in de data du fick från Vesk Meddelande vid första start, plus andra bevakningar",
        120, 5520, 4800, 600);
    lblVeskinfo->setWordWrap(true);
    lblPensionWeb = label(*this, panBasData, "lblPensionWeb", Tips::pensionWeb, 5040, 5520, 3240, 600);
    lblPensionWeb->setWordWrap(true);
    lblPensionPhone = label(*this, panBasData, "lblPensionPhone", Tips::pensionPhone, 5040, 6120, 3240, 600);
    lblPensionPhone->setWordWrap(true);

    // Totals panel: floats over the diagram
    panTotal = make<Panel>(*this, central, "panTotal", 7560, 780, 4080, 5400);
    lstTotal = make<QListWidget>(*this, panTotal, "lstTotal", 120, 360, 3840, 1800);
    lblTotal = label(*this, panTotal, "lblTotal", "", 120, 2280, 3840, 3000);
    lblTotal->setToolTip("Esc tar bort denna panel  ");
    lblTotal->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Tools panel: calculator, translator and the price point editor
    panPlottData = make<Panel>(*this, central, "panPlottData", 3600, 780, 8040, 6000);
    panPlottData->setToolTip("Se Info under Hjälp  ");
    lblPrcHeading = label(*this, panPlottData, "lblPrcHeading", "ProcentRäknare", 120, 120, 2400, 300);
    label(*this, panPlottData, "lblPrcStart", "StartKurs  kr", 120, 480, 1200, 300);
    txtprcStart = box(*this, panPlottData, "txtprcStart", 1320, 450, 1200);
    label(*this, panPlottData, "lblPrcNy", "Nya Kursen  kr", 120, 900, 1200, 300);
    txtprcNy = box(*this, panPlottData, "txtprcNy", 1320, 870, 1200);
    cmdPrc = make<QPushButton>(*this, panPlottData, "cmdPrc", 120, 1320, 1200, 360);
    cmdPrc->setText("&Räkna");
    cmdPrc->setToolTip("Procenräknare  ");
    label(*this, panPlottData, "lblPrcSvarHeading", "Svar   i   Procent", 1380, 1260, 1200, 240);
    lblprcSvar = label(*this, panPlottData, "lblprcSvar", "", 1380, 1500, 1200, 300);
    label(*this, panPlottData, "lblPrcYCord", "YCord %", 120, 1800, 1200, 300);
    label(*this, panPlottData, "lblTranslate", "XCord / Datum", 120, 2400, 2400, 300);
    txtTranslate = box(*this, panPlottData, "txtTranslate", 120, 2700, 2400);
    cmdTranslate = make<QPushButton>(*this, panPlottData, "cmdTranslate", 120, 3120, 2400, 360);
    cmdTranslate->setText("&Översätt XCord");
    cmdTranslate->setToolTip("Översätt XCord till datum och tvärtom  ");
    GridPlott = make<QTableView>(*this, panPlottData, "GridPlott", 2760, 420, 5160, 5040);
    GridPlott->setProperty("caption", "X och Y koordinater för plotting");
    GridPlott->setProperty("tag", "");
    lblRecCount = label(*this, panPlottData, "lblRecCount", "", 2760, 5520, 5160, 300);

    picPrinter = make<QLabel>(*this, central, "picPrinter", 0, 0, 1200, 1200);
    picPrinter->setPixmap(art("logo"));
    picPrinter->hide();

    staBar = new StatusBar(this);
    staBar->setObjectName("staBar");
    setStatusBar(staBar);
    staBar->setText(1, "Vesk Fonder");
    staBar->panel(1)->setMinimumWidth(px(1500));
    staBar->setText(2, "Fond");
    staBar->panel(2)->setMinimumWidth(px(3600));
    staBar->setText(3, "Startkurs :");
    staBar->panel(3)->setMinimumWidth(px(1800));
    staBar->setText(4, "Senaste :");
    staBar->panel(4)->setMinimumWidth(px(1800));
    staBar->setText(5, "%");
    staBar->panel(5)->setMinimumWidth(px(900));
    staBar->setText(6, "-");
    staBar->panel(6)->setMinimumWidth(px(1200));

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(3000);

    // Only the welcome panel is visible at first.
    for (Panel* p : {panRubrik, panControl, panDiagram, panListFonder, panBasData, panTotal, panPlottData})
        p->hide();
    panFirstShow->raise();
}
