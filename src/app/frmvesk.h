#pragma once

#include "model/datacontrol.h"
#include "model/funddb.h"
#include "windowstate.h"

#include <QMainWindow>
#include <QVector>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class DiagramView;
class ImageButton;
class Panel;
class StatusBar;
class StartUp;
class Panels;
class Keyboard;
class DiagramScale;
class CurvePlotter;
class Measuring;
class FundList;
class PriceEntry;
class CurveSelection;
class Holdings;
class Tools;
class Totals;
class Printing;
class FundFiles;
class PriceImport;

/// The main window. It owns what several subsystems share: the panels, the controls
/// that more than one handler reads or writes, the menus, the data controls and the
/// window-level state. Each subsystem's handlers live in a class of their own that
/// holds a reference to the window, builds the controls of its own panel and
/// connects them.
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

    // Title panel
    QLabel* lblRubrik = nullptr;
    QLabel* lblPanDatum = nullptr;

    // Control panel: the price box, the chosen holding's figures, the list and mode buttons
    QLineEdit* txtValue = nullptr;
    QGroupBox* fraStartData = nullptr;
    QVector<QLabel*> lblFraData; // by FundInfo::Item
    QPushButton* cmdVeskData = nullptr;
    QPushButton* cmdFondList = nullptr;
    ImageButton* imgColor = nullptr;
    ImageButton* imgGrafNr = nullptr;
    ImageButton* imgScreen = nullptr;
    QLabel* shaPlottColor = nullptr;
    QLabel* lblColorNr = nullptr;
    QLabel* lblGrafNr = nullptr;
    QLabel* lblPlottInfo = nullptr;

    // Diagram panel
    DiagramView* picDiagram = nullptr;
    QLabel* lblXCord = nullptr;
    QLabel* lblYCord = nullptr;

    // Fund list panel
    QListWidget* lstFonder = nullptr;

    StatusBar* staBar = nullptr;

    // Menus
    QMenu* mnuArkiv = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuRadera = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPreview = nullptr;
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
    std::unique_ptr<Measuring> measuring;
    std::unique_ptr<FundList> fundList;
    std::unique_ptr<PriceEntry> priceEntry;
    std::unique_ptr<CurveSelection> curveSelection;
    std::unique_ptr<Holdings> holdings;
    std::unique_ptr<Tools> tools;
    std::unique_ptr<Totals> totals;
    std::unique_ptr<Printing> printing;
    std::unique_ptr<FundFiles> fundFiles;
    std::unique_ptr<PriceImport> priceImport;

    /// The window's activation (Form_Activate): loads the fund data while ActivateDone is false.
    void triggerActivate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildControlPanel();
    void buildMenus();
};
