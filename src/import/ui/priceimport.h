#pragma once

#include "platform/ui/windowparts.h"

#include "document/priceundo.h"

#include <QString>
#include <memory>

class FundList;
class PriceFetch;
class QAction;

/// "Importera kurser...": a holding's price history from a CSV file, shown in a preview
/// before it is stored; "Ångra senaste import" puts the holding back as it was.
class PriceImport : private WindowPart {
public:
    PriceImport(const WindowParts& p, FundList& fundList);
    ~PriceImport();
    void mnuImport_Click();
    void mnuUndoImport_Click();

private:
    /// Reads the file for the chosen holding, shows the preview, and stores on "Importera".
    void importFile(const QString& path);
    /// Forgets the undo when the fund file it belongs to is no longer the one in use.
    void checkUndoFile();
    void setUndo(PriceUndo undo, const QString& fund);
    FundList& fundList;
    QAction* mnuImport = nullptr;
    QAction* mnuUndoImport = nullptr;
    PriceUndo m_undo;
    QString m_undoFile;
    std::unique_ptr<PriceFetch> m_fetch;
};
