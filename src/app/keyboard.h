/*
 * Filters the application's key events and turns those sent to the main window into calls on the
 * diagram, curve selection and fund list.
 */
#pragma once

#include "platform/ui/windowparts.h"

#include <QKeySequence>
#include <QObject>

class CurveSelection;
class DiagramScale;
class FundList;

/// The window-wide keys: the window sees every key before the control with the focus.
class Keyboard : public QObject, private WindowPart {
    Q_OBJECT
public:
    Keyboard(const WindowParts& p, DiagramScale& diagramScale, CurveSelection& curveSelection,
             FundList& fundList);
    void Form_KeyUp(Qt::Key key);
    // Sets keyAscii to None when the key is used, which makes eventFilter swallow it; a '-' left
    // unchanged goes on to the focused control.
    void Form_KeyPress(int& keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool diagramKeysAllowed() const;
    static bool isArrow(int key);
    bool menusHaveTheKeys() const;
    void openFirstMenu();
    bool isMenuShortcut(const QKeySequence& keys) const;
    DiagramScale& diagramScale;
    CurveSelection& curveSelection;
    FundList& fundList;
};
