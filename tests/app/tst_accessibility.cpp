// What a screen reader finds in the window: a name and a role for every control a user can
// reach, picture buttons that are buttons, and a diagram that says what it shows.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyReachableControlHasANameARoleAndADescription();
    void pictureButtonsArePressable();
    void diagramSaysWhatItShows();
};

void TestAccessibility::everyReachableControlHasANameARoleAndADescription() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QStringList nameless, undescribed;
    for (QWidget* widget : w.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        // The parts of a scrolled view are the view's own.
        if (qobject_cast<QScrollBar*>(widget) || qobject_cast<QHeaderView*>(widget)) continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
            area && area->viewport() == widget)
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        if (face->text(QAccessible::Name).trimmed().isEmpty() || face->role() == QAccessible::NoRole)
            nameless << widget->objectName() + " (" + widget->metaObject()->className() + ")";
        if (face->text(QAccessible::Description).trimmed().isEmpty())
            undescribed << widget->objectName() + " (" + widget->metaObject()->className() + ")";
        // The items of a list are reached one by one, each described too.
        if (face->role() == QAccessible::List)
            for (int i = 0; i < face->childCount(); ++i)
                if (QAccessibleInterface* item = face->child(i);
                    item && item->text(QAccessible::Description).trimmed().isEmpty())
                    undescribed << widget->objectName() + ": " + item->text(QAccessible::Name);
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(", ")));
}

void TestAccessibility::pictureButtonsArePressable() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(ui(w).imgGrafNr);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QString("Diagramknapp"));
    QCOMPARE(face->text(QAccessible::Description), QString("Diagramknapp  Välj Fonder att visa"));
    // Pressed by a screen reader, it does what a click does: the open fund list closes.
    QVERIFY(ui(w).panListFonder->isVisible());
    QSignalSpy clicks(ui(w).imgGrafNr, &ImageButton::clicked);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!ui(w).panListFonder->isVisible());
}

void TestAccessibility::diagramSaysWhatItShows() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    DiagramView* pic = ui(w).picDiagram;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pic);
    QCOMPARE(face->role(), QAccessible::Chart);
    QCOMPARE(
        face->text(QAccessible::Description),
        QString("Förändring sedan startkursen för innehav 1, 3, skala -30 till 45 %, från 2005-03-01 till "
                "2006-02-28."));
    // While a button is held, the readout is the diagram's value; it goes with the release.
    const QPoint at(pic->width() / 2, pic->height() / 2);
    QTest::mousePress(pic, Qt::LeftButton, {}, at);
    QVERIFY(!face->text(QAccessible::Value).isEmpty());
    QCOMPARE(face->text(QAccessible::Value),
             (ui(w).lblXCord->text() + "  " + ui(w).lblYCord->text()).trimmed());
    QTest::mouseRelease(pic, Qt::LeftButton, {}, at);
    QCOMPARE(face->text(QAccessible::Value), QString());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
