#pragma once

#include <QKeySequence>
#include <QObject>

class CurveSelection;
class DiagramScale;
class FundList;
class FundDocument;
class WindowRoutines;
struct SharedControls;
struct WindowParts;
struct WindowState;

/// The window-wide keys: the window sees every key before the control with the focus.
class Keyboard : public QObject {
    Q_OBJECT
public:
    Keyboard(const WindowParts& p, DiagramScale& diagramScale, CurveSelection& curveSelection,
             FundList& fundList);
    void Form_KeyUp(Qt::Key key);
    void Form_KeyPress(int& keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool diagramKeysAllowed() const;
    static bool isArrow(int key);
    bool isMenuShortcut(const QKeySequence& keys) const;
    FundDocument& doc;
    WindowState& st;
    SharedControls& c;
    WindowRoutines& routines;
    DiagramScale& diagramScale;
    CurveSelection& curveSelection;
    FundList& fundList;
};
