#pragma once

#include "platform/ui/windowparts.h"

#include <QSize>
#include <QString>

class QSqlError;
class DiagramScale;
class FundFiles;
class FundList;
class Holdings;
class QAction;
class QTimer;

/// Bringing the window up, the welcome phase, loading the fund data, and shutdown.
/// Builds the welcome panel's contents and the timer that ends the welcome phase.
class StartUp : private WindowPart {
public:
    StartUp(const WindowParts& p, DiagramScale& diagramScale, FundList& fundList, Holdings& holdings,
            FundFiles& fundFiles);

    /// The start-up sequence; screenPixels stands in for the screen's size when not empty.
    void Form_Load(const QSize& screenPixels);
    /// Loads the open fund file's data into the window, once per ActivateDone = false.
    void Form_Activate();
    void Timer1_Timer();
    void Form_Paint();
    void Form_Unload();
    void mnuAvbryt_Click();
    /// Opens the fund file at StartPath, else the example.
    void openStartFile();

    static bool FileExists(const QString& path);
    /// The scale ratio for a screen: the window keeps its shape and fits the screen in both directions.
    static float screenRatio(const QSize& screenPixels);
    /// How long the welcome panel shows, in milliseconds (3000; tests that do not time it set 0).
    static int welcomeDuration();
    /// The ratio the window was scaled by at start.
    float ratio() const { return m_ratio; }
    static void setWelcomeDuration(int ms);

private:
    void buildWelcomePanel();
    void fillFundData();
    /// The message and log line of fitted ranges that could not be stored.
    void rangesNotStored(const QSqlError& error);
    void writeDateLabels();
    DiagramScale& diagramScale;
    FundList& fundList;
    Holdings& holdings;
    FundFiles& fundFiles;
    QAction* mnuAvbryt = nullptr;
    QTimer* Timer1 = nullptr;
    float m_ratio = 1.0f;
};
