#include "holdings.h"

#include "app/frmvesk.h"
#include "app/tooltips.h"
#include "platform/ui/controls.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using Controls::box;
using Controls::label;
using Controls::make;

Holdings::Holdings(FrmVesk& w) : w(w) {
    buildPanel();
    QObject::connect(Image3, &ImageButton::clicked, &w, [this] { Image3_Click(); });
}

void Holdings::buildPanel() {
    Panel* pan = w.panBasData;
    DBGrid = make<QTableView>(pan, "DBGrid", 120, 420, 8160, 3300);
    DBGrid->setProperty("caption", "Vesk Start Data");
    txtGrid = make<QPlainTextEdit>(pan, "txtGrid", 4200, 420, 4080, 3300);
    txtGrid->setReadOnly(true);
    txtGrid->setToolTip(Tips::txtGrid);
    txtGrid->setPlainText(Tips::gridInfo);
    txtGrid->hide();
    Image3 = Controls::imageButton(pan, "Image3", "info", 7860, 60, 360, 330);
    Image3->setToolTip("Info Klick ");

    // The account boxes: holder's name, personal number and account number.
    label(pan, "lblNamn", "Namn", 120, 3780, 2640, 280);
    txtNamn = box(pan, "txtNamn", 120, 4060, 2640);
    txtNamn->setToolTip(Tips::txtNamn);
    label(pan, "lblPnr", "Kontoinnehavare  Pnr", 2880, 3780, 2640, 280);
    txtPnr = box(pan, "txtPnr", 2880, 4060, 2640);
    txtPnr->setToolTip("Ej Obligatorisk uppgift  ");
    label(pan, "lblKontoNr", "Kontonummer", 5640, 3780, 2640, 280);
    txtKontoNr = box(pan, "txtKontoNr", 5640, 4060, 2640);
    txtKontoNr->setToolTip("Ej Obligatorisk uppgift  ");

    // The row for an annual statement's new share counts, hidden until it is asked for.
    const int nyLeft[7] = {120, 1920, 3000, 4080, 5160, 6240, 7320};
    const int nyWidth[7] = {1740, 1020, 1020, 1020, 1020, 1020, 960};
    const char* nyTips[7] = {
        "", "", "Nytt Datum ", "Nya Fondandelar ", "Ny Kurs Kr ", "Nya värdet ", "Ny Andel i % "};
    for (int k = 0; k < 7; ++k) {
        txtNyAndel.append(box(pan, QStringLiteral("txtNyAndel_%1").arg(k), nyLeft[k], 4560, nyWidth[k]));
        txtNyAndel[k]->setToolTip(QString::fromUtf8(nyTips[k]));
        txtNyAndel[k]->hide();
    }
    for (int k : {0, 1, 5})
        txtNyAndel[k]->setReadOnly(true);
    cmdNyOk = make<QPushButton>(pan, "cmdNyOk", 5640, 4980, 2640, 400);
    cmdNyOk->setText("UppDatera Nya Andelar ");
    cmdNyOk->hide();
    cmdNyAndel = make<QPushButton>(pan, "cmdNyAndel", 120, 4980, 5400, 400);
    cmdNyAndel->setText("&Nytt Vesk Meddelande  om Andelar i Fond som finns här ovan");

    QLabel* info =
        label(pan, "lblVeskinfo",
              "Här skriver du in de data du fick från Vesk Meddelande vid första start, plus andra "
              "bevakningar",
              120, 5520, 4800, 600);
    info->setWordWrap(true);
    label(pan, "lblPensionWeb", Tips::pensionWeb, 5040, 5520, 3240, 600)->setWordWrap(true);
    label(pan, "lblPensionPhone", Tips::pensionPhone, 5040, 6120, 3240, 600)->setWordWrap(true);
}

void Holdings::enterMode(bool emptyRegister) {
    if (emptyRegister) DBGrid->setFocus();
    if (DBGrid->model()) DBGrid->setCurrentIndex(DBGrid->model()->index(0, 0));
}

void Holdings::leaveMode() {
    cmdNyOk->hide();
    for (QLineEdit* box : txtNyAndel)
        box->hide();
    cmdNyAndel->show();
}

void Holdings::setNewSharesEnabled(bool enabled) {
    cmdNyAndel->setEnabled(enabled);
}

void Holdings::hideInfo() {
    txtGrid->hide();
}

void Holdings::Image3_Click() {
    txtGrid->setVisible(!txtGrid->isVisible());
}
