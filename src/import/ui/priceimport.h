#pragma once

class FundList;
class QAction;
class FundDocument;
class WindowRoutines;
struct SharedControls;
struct WindowParts;
struct WindowState;
class QString;

/// "Importera kurser...": a holding's price history from a CSV file.
class PriceImport {
public:
    PriceImport(const WindowParts& p, FundList& fundList);
    void mnuImport_Click();

private:
    /// Reads the file for the chosen holding, asks, and stores on Yes.
    void importFile(const QString& path);
    FundDocument& doc;
    WindowState& st;
    SharedControls& c;
    WindowRoutines& routines;
    FundList& fundList;
    QAction* mnuImport = nullptr;
};
