#include "tools.h"

#include "app/frmvesk.h"
#include "platform/ui/controls.h"
#include "platform/ui/panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTableView>

using Controls::box;
using Controls::label;
using Controls::make;

Tools::Tools(FrmVesk& w) : w(w) {
    buildPanel();
}

void Tools::buildPanel() {
    Panel* pan = w.panPlottData;
    // The percent calculator
    label(pan, "lblPrcHeading", "ProcentRäknare", 120, 120, 2400, 300);
    label(pan, "lblPrcStart", "StartKurs  kr", 120, 480, 1200, 300);
    txtprcStart = box(pan, "txtprcStart", 1320, 450, 1200);
    label(pan, "lblPrcNy", "Nya Kursen  kr", 120, 900, 1200, 300);
    txtprcNy = box(pan, "txtprcNy", 1320, 870, 1200);
    cmdPrc = make<QPushButton>(pan, "cmdPrc", 120, 1320, 1200, 360);
    cmdPrc->setText("&Räkna");
    cmdPrc->setToolTip("Procenräknare  ");
    label(pan, "lblPrcSvarHeading", "Svar   i   Procent", 1380, 1260, 1200, 240);
    lblprcSvar = label(pan, "lblprcSvar", "", 1380, 1500, 1200, 300);
    label(pan, "lblPrcYCord", "YCord %", 120, 1800, 1200, 300);

    // The translator between dates and day numbers
    label(pan, "lblTranslate", "XCord / Datum", 120, 2400, 2400, 300);
    txtTranslate = box(pan, "txtTranslate", 120, 2700, 2400);
    cmdTranslate = make<QPushButton>(pan, "cmdTranslate", 120, 3120, 2400, 360);
    cmdTranslate->setText("&Översätt XCord");
    cmdTranslate->setToolTip("Översätt XCord till datum och tvärtom  ");

    // The price point editor
    GridPlott = make<QTableView>(pan, "GridPlott", 2760, 420, 5160, 5040);
    GridPlott->setProperty("caption", "X och Y koordinater för plotting");
    lblRecCount = label(pan, "lblRecCount", "", 2760, 5520, 5160, 300);
}

void Tools::requeryPricePoints() {
    if (auto* model = qobject_cast<QSqlTableModel*>(GridPlott->model())) model->select();
}

void Tools::showPointCount(qint64 count) {
    lblRecCount->setText("Listan innehåller " + QString::number(count) + " poster");
}
