#pragma once

#include "platform/ui/windowparts.h"

/// Shows the chosen holding wherever the window shows it: the status bar, the start-data
/// frame, the colour swatch and the caption. It follows the document's chosen holding; the
/// window's ClearFundInfo empties them all when none is chosen.
class FundInfoView : private WindowPart {
public:
    explicit FundInfoView(const WindowParts& p);

private:
    void show();
};
