#pragma once

#include "platform/ui/windowparts.h"

class Printing;

/// Which of the window's commands can be used now, derived in one place from the document and
/// the window state; the document's every signal, and every change of mode, asks it again.
class ActionStates : private WindowPart {
public:
    ActionStates(const WindowParts& p, Printing& printing);
    void updateActions();

private:
    Printing& printing;
};
