#pragma once

#include "diagram/ui/diagramview.h"
#include "document/windowstate.h"
#include "platform/conversions.h"
#include "platform/ui/fundinfo.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "prices/listcolours.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVector>
#include <QWidget>

/// The window's controls and commands, found by their names as a user finds them by their place.
struct WindowControls {
    explicit WindowControls(QWidget& w) : w(w) {}

    template <typename T> T* find(const char* name) const {
        return w.findChild<T*>(QString::fromLatin1(name));
    }

    QWidget& w;
#define VESK_CONTROL(Type, name) Type* const name = find<Type>(#name);
    VESK_CONTROL(Panel, panFirstShow)
    VESK_CONTROL(Panel, panRubrik)
    VESK_CONTROL(Panel, panControl)
    VESK_CONTROL(Panel, panDiagram)
    VESK_CONTROL(Panel, panListFonder)
    VESK_CONTROL(Panel, panBasData)
    VESK_CONTROL(Panel, panTotal)
    VESK_CONTROL(Panel, panPlottData)
    VESK_CONTROL(QLabel, lblRubrik)
    VESK_CONTROL(QLabel, lblPanDatum)
    VESK_CONTROL(QLineEdit, txtValue)
    VESK_CONTROL(QGroupBox, fraStartData)
    VESK_CONTROL(QPushButton, cmdVeskData)
    VESK_CONTROL(QPushButton, cmdFondList)
    VESK_CONTROL(ImageButton, imgColor)
    VESK_CONTROL(ImageButton, imgGrafNr)
    VESK_CONTROL(ImageButton, imgScreen)
    VESK_CONTROL(QLabel, shaPlottColor)
    VESK_CONTROL(QLabel, lblColorNr)
    VESK_CONTROL(QLabel, lblGrafNr)
    VESK_CONTROL(QLabel, lblPlottInfo)
    VESK_CONTROL(DiagramView, picDiagram)
    VESK_CONTROL(QLabel, lblXCord)
    VESK_CONTROL(QLabel, lblYCord)
    VESK_CONTROL(QListWidget, lstFonder)
    VESK_CONTROL(StatusBar, staBar)
    VESK_CONTROL(QMenu, mnuArkiv)
    VESK_CONTROL(QMenu, mnuShow)
    VESK_CONTROL(QMenu, mnuHjelp)
    VESK_CONTROL(QAction, mnuNew)
    VESK_CONTROL(QAction, mnuOpen)
    VESK_CONTROL(QAction, mnuSaveAs)
    VESK_CONTROL(QAction, mnuImport)
    VESK_CONTROL(QAction, mnuRadera)
    VESK_CONTROL(QAction, mnuPrint)
    VESK_CONTROL(QAction, mnuPreview)
    VESK_CONTROL(QAction, mnuStartFile)
    VESK_CONTROL(QAction, mnuAvbryt)
    VESK_CONTROL(QAction, mnuAll)
    VESK_CONTROL(QAction, mnuTotal)
    VESK_CONTROL(QAction, mnuVeckor)
    VESK_CONTROL(QAction, mnuMonth)
    VESK_CONTROL(QAction, mnuNotePad)
    VESK_CONTROL(QAction, mnuFLogg)
    VESK_CONTROL(QAction, mnuPlus)
    VESK_CONTROL(QAction, mnuMinus)
    VESK_CONTROL(QAction, mnuPEdit)
    VESK_CONTROL(QAction, mnuHelp)
    VESK_CONTROL(QAction, mnuAbout)
#undef VESK_CONTROL
    /// The start-data figures by FundInfo::Item.
    const QVector<QLabel*> lblFraData = [this] {
        QVector<QLabel*> labels;
        for (int k = 0; k < FundInfo::Count; ++k)
            labels << find<QLabel>(qPrintable(QStringLiteral("lblFraData_%1").arg(k)));
        return labels;
    }();
};

/// The controls of a window, found anew.
inline WindowControls ui(QWidget& w) {
    return WindowControls(w);
}

/// Clicks a line of a list with the mouse, as the user chooses it.
/// Lets the diagram draw what this turn of the event loop changed: it redraws once the turn is over.
inline void settleDiagram() {
    QCoreApplication::processEvents();
}

inline void clickLine(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    if (!item) {
        QTest::qFail(qPrintable(QStringLiteral("no line %1").arg(row)), __FILE__, __LINE__);
        return;
    }
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    settleDiagram();
}

/// Ends the welcome phase now: the welcome timer ticks at once.
inline void fireWelcomeTimer(QWidget& w) {
    auto* timer = w.findChild<QTimer*>(QStringLiteral("Timer1"));
    if (timer && timer->isActive()) QMetaObject::invokeMethod(timer, "timeout");
}

/// The per cent a vertical scale label shows: 1 the bottom one, 6 the top one.
inline int verticalLabel(QWidget& w, int k) {
    auto* label = w.findChild<QLabel*>(QStringLiteral("lblVertical_%1").arg(k));
    return label ? label->text().toInt() : 0;
}
/// The top of the diagram's scale, as its top label shows it.
inline int shownScaleTop(QWidget& w) {
    return verticalLabel(w, 6);
}
/// The bottom of the diagram's scale, as its bottom label shows it.
inline int shownScaleBottom(QWidget& w) {
    return verticalLabel(w, 1);
}

/// The first day of the time window, as the first month label and the left year label show it.
inline QDate shownWindowStart(QWidget& w) {
    static const QStringList names{"Jan",  "Feb", "Mars", "April", "Maj", "Juni",
                                   "Juli", "Aug", "Sep",  "Okt",   "Nov", "Dec"};
    auto* month = w.findChild<QLabel*>(QStringLiteral("lblMonth_1"));
    auto* year = w.findChild<QLabel*>(QStringLiteral("lbLeftYear"));
    if (!month || !year) return QDate();
    return QDate(year->text().toInt(), int(names.indexOf(month->text())) + 1, 1);
}
/// The day number of the time window's first day, as the labels show it.
inline int shownLeftEdgeX(QWidget& w) {
    return Conv::dayNumber(shownWindowStart(w));
}

/// Opens the fund list afresh with its button (closing it first when it shows), as the user
/// does before choosing anew: the chosen holding is forgotten.
inline void reopenFundList(QWidget& w) {
    const WindowControls c(w);
    if (c.panListFonder->isVisible()) c.cmdFondList->click();
    c.cmdFondList->click();
}

/// What a line chosen in the fund list is for, as the colour of the list's text shows it.
inline ListMode shownListMode(QWidget& w) {
    const QColor text = WindowControls(w).lstFonder->palette().color(QPalette::Text);
    if (text == ListColours::SelectionText) return ListMode::SelectingCurves;
    if (text == ListColours::ColourChoiceText) return ListMode::ChoosingColour;
    if (text != ListColours::PricesText)
        QTest::qFail(qPrintable("the list's text colour " + text.name()), __FILE__, __LINE__);
    return ListMode::Prices;
}
