// Which handler each control's events reach.
#include "frmvesk.h"

#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "panels.h"
#include "platform/ui/focusfilter.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/keyfilter.h"
#include "prices/curveselection.h"
#include "prices/fundlist.h"
#include "prices/priceentry.h"
#include "startup.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Hands the list's arrow keys to its key-down handler, which may discard them.
class ListKeyDownFilter : public QObject {
public:
    // The list is the filter's parent and deletes it, so the caller keeps no pointer. The handler
    // is only borrowed.
    ListKeyDownFilter(QListWidget* list, FundList& handler) : QObject(list), m_handler(handler) {
        list->installEventFilter(this);
    }

protected:
    // Returning true stops the key before the list sees it; false lets the list handle it as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
        // The handler expects the virtual-key codes 37 for left and 39 for right, not Qt's key
        // values. It discards the key by setting the code to 0.
        int keyCode = key == Qt::Key_Left ? 37 : 39;
        m_handler.lstFonder_KeyDown(keyCode);
        return keyCode == 0;
    }

private:
    FundList& m_handler;
};

} // namespace

// Chooses a line from code with the same effect as a user's choice. setCurrentRow signals only a
// real change, so with row 3 current, index 3 must call the handler directly, while index 5
// reaches it through currentRowChanged.
void FrmVesk::chooseListLine(int index) {
    if (lstFonder->currentRow() == index) {
        fundList->lstFonder_Click();
        return;
    }
    lstFonder->setCurrentRow(index);
}

// Each lambda reads its member when the signal fires, not when it is connected. Having the window
// as context object ends the connections when the window goes.
void FrmVesk::connectHandlers() {
    connect(mnuAvbryt, &QAction::triggered, this, [this] { startUp->mnuAvbryt_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { panels->mnuAbout_Click(); });
    connect(cmdVeskData, &QPushButton::clicked, this, [this] { panels->cmdVeskData_Click(); });
    connect(Image3, &ImageButton::clicked, this, [this] { panels->Image3_Click(); });

    connect(picDiagram, &DiagramView::clicked, this, [this] { plotter->picDiagram_Click(); });
    // The mouse button is passed on because the handler takes it as an argument; the arrow keys
    // call the same handler with the left button.
    connect(Image4, &ImageButton::mouseUp, this,
            [this](int button) { diagramScale->Image4_MouseUp(button); });
    connect(Image5, &ImageButton::mouseUp, this,
            [this](int button) { diagramScale->Image5_MouseUp(button); });
    connect(mnuVeckor, &QAction::triggered, this, [this] { diagramScale->mnuVeckor_Click(); });
    connect(mnuMonth, &QAction::triggered, this, [this] { diagramScale->mnuMonth_Click(); });
    connect(mnuPlus, &QAction::triggered, this, [this] { diagramScale->mnuPlus_Click(); });
    connect(mnuMinus, &QAction::triggered, this, [this] { diagramScale->mnuMinus_Click(); });

    connect(cmdFondList, &QPushButton::clicked, this, [this] { fundList->cmdFondList_Click(); });
    // A line is chosen by the mouse or the up and down keys; a click on the line already
    // chosen chooses it again.
    connect(lstFonder, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means no current line, as when the list is emptied, so there is nothing to
        // choose.
        if (row < 0) return;
        // A press on a new line changes the row first and sends itemClicked on release. The flag
        // marks that the choice is already made. From row 2, a click on row 4 runs the handler
        // here and the release only clears the flag; a second click on row 4 changes no row, so
        // itemClicked runs it. A change by key leaves the flag false.
        m_rowChangedByPress = QGuiApplication::mouseButtons() != Qt::NoButton;
        fundList->lstFonder_Click();
    });
    connect(lstFonder, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (m_rowChangedByPress)
            m_rowChangedByPress = false;
        else
            fundList->lstFonder_Click();
    });
    new ListKeyDownFilter(lstFonder, *fundList);
    // The character goes by reference, so the handler can change it as well as read it.
    KeyPressFilter::install(lstFonder, [this](int& keyAscii) { fundList->lstFonder_KeyPress(keyAscii); });

    KeyPressFilter::install(txtValue, [this](int& keyAscii) { priceEntry->txtValue_KeyPress(keyAscii); });
    FocusFilter::install(
        txtValue, [this] { priceEntry->txtValue_GotFocus(); }, [this] { priceEntry->txtValue_LostFocus(); });

    connect(imgGrafNr, &ImageButton::clicked, this, [this] { curveSelection->imgGrafNr_Click(); });
    connect(imgColor, &ImageButton::clicked, this, [this] { curveSelection->imgColor_Click(); });
    connect(imgScreen, &ImageButton::clicked, this, [this] { curveSelection->imgScreen_Click(); });
    connect(mnuAll, &QAction::triggered, this, [this] { curveSelection->mnuAll_Click(); });
}
