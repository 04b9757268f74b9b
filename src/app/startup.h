#pragma once

#include <QSize>
#include <QString>

class FrmVesk;

/// Bringing the window up, the welcome phase, loading the fund data, and shutdown.
class StartUp {
public:
    explicit StartUp(FrmVesk& w) : w(w) {}

    /// The start-up sequence; screenPixels stands in for the screen's size when not empty.
    void Form_Load(const QSize& screenPixels);
    /// Loads the open fund file's data into the window, once per ActivateDone = false.
    void Form_Activate();
    void Timer1_Timer();
    void Form_Paint();
    void Form_Unload();
    void mnuAvbryt_Click();
    /// Opens the fund file at StartPath and gives the data controls their recordsets.
    void openStartFile();

    static bool FileExists(const QString& path);
    /// Screen units: 1440 twips per inch.
    static double twipsPerPixel();
    /// The scale ratio for a screen: the window keeps its shape and fits the screen in both directions.
    static float screenRatio(const QSize& screenPixels);

private:
    void fillFundData();
    void writeDateLabels();
    void setMenusEnabled(bool enabled);
    FrmVesk& w;
};
