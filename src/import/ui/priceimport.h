#pragma once

class FrmVesk;
class QString;

/// "Importera kurser...": a holding's price history from a CSV file.
class PriceImport {
public:
    explicit PriceImport(FrmVesk& w);
    void mnuImport_Click();

private:
    /// Reads the file for the chosen holding, asks, and stores on Yes.
    void importFile(const QString& path);
    FrmVesk& w;
};
