#pragma once

#include <QMainWindow>
#include <QVector>

class DiagramView;
class ImageButton;
class Panel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StatusBar;

/// The controls the window places and more than one subsystem shows something in: the
/// panels, the title, the control panel with the price box and the chosen holding's figures,
/// the diagram with its readout, the fund list and the status bar. The window fills it once;
/// each subsystem builds the rest of its own panel.
struct SharedControls {
    QMainWindow* window = nullptr;

    Panel* panFirstShow = nullptr;
    Panel* panRubrik = nullptr;
    Panel* panControl = nullptr;
    Panel* panDiagram = nullptr;
    Panel* panListFonder = nullptr;
    Panel* panBasData = nullptr;
    Panel* panTotal = nullptr;
    Panel* panPlottData = nullptr;

    QLabel* lblRubrik = nullptr;
    QLabel* lblPanDatum = nullptr;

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

    DiagramView* picDiagram = nullptr;
    QLabel* lblXCord = nullptr;
    QLabel* lblYCord = nullptr;

    QListWidget* lstFonder = nullptr;
    StatusBar* staBar = nullptr;
};
