#pragma once

#include "model/datacontrol.h"
#include "model/funddb.h"
#include "windowstate.h"

#include <QMainWindow>
#include <QVector>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class DiagramView;
class ImageButton;
class Panel;
class StatusBar;
class StartUp;
class Panels;
class Keyboard;
class DiagramScale;
class CurvePlotter;
class FundList;
class PriceEntry;
class CurveSelection;
class FrmOm;

/// The main window. It owns the controls (named as the design names them), the
/// data controls and the window-level state; each subsystem's handlers live in a
/// class of their own that holds a reference to the window.
class FrmVesk : public QMainWindow {
    Q_OBJECT
public:
    /// Builds the window and runs the start-up sequence (Form_Load).
    /// screenPixels stands in for the screen's size (tests); empty: the real screen.
    explicit FrmVesk(QWidget* parent = nullptr, const QSize& screenPixels = QSize());
    ~FrmVesk() override;

    WindowState st;
    FundDb fundDb;
    DataControl dtaBasData{"dtaBasData"};
    DataControl dtaPlott{"dtaPlott"};
    DataControl dtaSQL{"dtaSQL"};

    // Panels
    Panel* panFirstShow = nullptr;
    Panel* panRubrik = nullptr;
    Panel* panControl = nullptr;
    Panel* panDiagram = nullptr;
    Panel* panListFonder = nullptr;
    Panel* panBasData = nullptr;
    Panel* panTotal = nullptr;
    Panel* panPlottData = nullptr;

    // Welcome panel
    QLabel* lblFirstTitle = nullptr;
    QLabel* lblFirstVersion = nullptr;
    QLabel* lblFirstWelcome = nullptr;
    QLabel* imgFirst1 = nullptr;
    QLabel* imgFirst2 = nullptr;

    // Title panel
    QLabel* lblRubrik = nullptr;
    QLabel* lblPanDatum = nullptr;

    // Control panel
    QLabel* lblFond = nullptr;
    QLineEdit* txtValue = nullptr;
    QGroupBox* fraStartData = nullptr;
    QVector<QLabel*> lblFra;     // 0..4
    QVector<QLabel*> lblFraData; // 0..9
    QPushButton* cmdVeskData = nullptr;
    QPushButton* cmdFondList = nullptr;
    ImageButton* imgColor = nullptr;
    ImageButton* imgGrafNr = nullptr;
    ImageButton* imgScreen = nullptr;
    QLabel* shaPlottColor = nullptr;
    QLabel* lblColorNr = nullptr;
    QLabel* lblKeysList = nullptr;    // "F11 / Esc"
    QLabel* lblKeysButtons = nullptr; // "F8          F9        F12"
    QLabel* lblGrafNr = nullptr;
    QLabel* lblPlottInfo = nullptr;

    // Diagram panel
    DiagramView* picDiagram = nullptr;
    QLabel* lblXCord = nullptr;
    QLabel* lblYCord = nullptr;
    QVector<QLabel*> lblVertical; // 1..6 (0 unused)
    QVector<QLabel*> lblMonth;    // 1..12 (0 unused)
    QLabel* lbLeftYear = nullptr;
    QLabel* lblRightYear = nullptr;
    ImageButton* Image4 = nullptr;
    ImageButton* Image5 = nullptr;

    // Fund list panel
    QListWidget* lstFonder = nullptr;

    // Holdings panel
    QTableView* DBGrid = nullptr;
    QLineEdit* txtNamn = nullptr;
    QLineEdit* txtPnr = nullptr;
    QLineEdit* txtKontoNr = nullptr;
    QLabel* lblNamn = nullptr;
    QLabel* lblPnr = nullptr;
    QLabel* lblKontoNr = nullptr;
    QLabel* lblVeskinfo = nullptr;
    QLabel* lblPensionWeb = nullptr;
    QLabel* lblPensionPhone = nullptr;
    QPlainTextEdit* txtGrid = nullptr;
    ImageButton* Image3 = nullptr;
    QPushButton* cmdNyAndel = nullptr;
    QPushButton* cmdNyOk = nullptr;
    QVector<QLineEdit*> txtNyAndel; // 0..6

    // Totals panel
    QListWidget* lstTotal = nullptr;
    QLabel* lblTotal = nullptr;

    // Tools panel
    QLabel* lblPrcHeading = nullptr;
    QLineEdit* txtprcStart = nullptr;
    QLineEdit* txtprcNy = nullptr;
    QPushButton* cmdPrc = nullptr;
    QLabel* lblprcSvar = nullptr;
    QLineEdit* txtTranslate = nullptr;
    QPushButton* cmdTranslate = nullptr;
    QTableView* GridPlott = nullptr;
    QLabel* lblRecCount = nullptr;

    QLabel* picPrinter = nullptr; // the logo used when printing, hidden
    StatusBar* staBar = nullptr;
    QTimer* Timer1 = nullptr;

    // Menus
    QMenu* mnuArkiv = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuRadera = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuStartFile = nullptr;
    QAction* mnuAvbryt = nullptr;
    QMenu* mnuShow = nullptr;
    QAction* mnuAll = nullptr;
    QAction* mnuTotal = nullptr;
    QAction* mnuVeckor = nullptr;
    QAction* mnuMonth = nullptr;
    QAction* mnuNotePad = nullptr;
    QAction* mnuFLogg = nullptr;
    QAction* mnuPlus = nullptr;
    QAction* mnuMinus = nullptr;
    QAction* mnuPEdit = nullptr;
    QMenu* mnuHjelp = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;

    // Handlers
    std::unique_ptr<StartUp> startUp;
    std::unique_ptr<Panels> panels;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<DiagramScale> diagramScale;
    std::unique_ptr<CurvePlotter> plotter;
    std::unique_ptr<FundList> fundList;
    std::unique_ptr<PriceEntry> priceEntry;
    std::unique_ptr<CurveSelection> curveSelection;
    FrmOm* frmOm = nullptr;

    /// The scale ratio ResizeForm was run with (1 when the window was not scaled).
    float ratio() const { return m_ratio; }
    void setRatio(float r) { m_ratio = r; }
    /// Converts design twips to pixels (ResizeForm scales by the ratio afterwards).
    int px(double twips) const;

    /// Chooses a line of the fund list, which runs its click handler (also for the line already chosen).
    void chooseListLine(int index);

    /// The window's activation (Form_Activate): loads the fund data while ActivateDone is false.
    void triggerActivate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectHandlers();
    float m_ratio = 1.0f;
    bool m_rowChangedByPress = false;
    friend class StartUp;
};
