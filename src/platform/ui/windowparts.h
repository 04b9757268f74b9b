#pragma once

class FundDocument;
class WindowRoutines;
struct SharedControls;
struct WindowState;

/// What every subsystem of the window is built with: the fund file in use, the state the
/// handlers share, the shared controls and the window's routines.
struct WindowParts {
    FundDocument& doc;
    WindowState& st;
    SharedControls& c;
    WindowRoutines& routines;
};

/// The parts a subsystem's handler keeps, by the names its handlers use.
class WindowPart {
protected:
    explicit WindowPart(const WindowParts& p) : doc(p.doc), st(p.st), c(p.c), routines(p.routines) {}
    ~WindowPart() = default;

    FundDocument& doc;
    WindowState& st;
    SharedControls& c;
    WindowRoutines& routines;
};
