/*
 * Builds the whole dialog in its constructor: two centred labels above an OK button, stacked by a
 * vertical layout.
 */
#include "frmom.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmOm::FrmOm(QWidget* parent) : QDialog(parent) {
    setObjectName("frmOm");
    setWindowTitle("Om");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Vesk Fonder", this);
    title->setObjectName("lblTitle");
    title->setFont(QFont("Liberation Sans", 16, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel("Ver. 2.0  2001-05-25", this);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    ok->setAccessibleDescription(QStringLiteral("Stänger rutan"));
    // Closing hides the dialog without deleting it, since nothing here sets WA_DeleteOnClose.
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(ok);
    // Non-modal, so the main window stays usable while this one is open.
    setModal(false);
}
