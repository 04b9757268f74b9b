#include "accessibility.h"

#include "imagebutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QListWidget>
#include <QVariant>
#include <QWidget>

namespace {

// The names of the controls whose caption stands beside them, or that show no text.
const QHash<QString, QString>& names() {
    static const QHash<QString, QString> table{
        {"txtValue", "Kurs Idag"},
        {"lstFonder", "Fonder"},
        {"picDiagram", "Diagram"},
        {"imgScreen", "Återställ diagrammet"},
        {"imgColor", "Färgknapp"},
        {"imgGrafNr", "Diagramknapp"},
        {"Image3", "Info"},
        {"Image4", "Flytta vänster"},
        {"Image5", "Flytta höger"},
        {"DBGrid", "Vesk Start Data"},
        {"txtGrid", "Info om listan"},
        {"txtNamn", "Namn"},
        {"txtPnr", "Kontoinnehavare Pnr"},
        {"txtKontoNr", "Kontonummer"},
        {"txtNyAndel_0", "Fond"},
        {"txtNyAndel_1", "FondNr"},
        {"txtNyAndel_2", "Nytt Datum"},
        {"txtNyAndel_3", "Nya Fondandelar"},
        {"txtNyAndel_4", "Ny Kurs Kr"},
        {"txtNyAndel_5", "Nya värdet"},
        {"txtNyAndel_6", "Ny Andel i %"},
        {"txtInsatt", "Insatt belopp"},
        {"lstTotal", "Kontoinnehavare"},
        {"lblTotal", "Totaler"},
        {"txtprcStart", "StartKurs kr"},
        {"txtprcNy", "Nya Kursen kr"},
        {"txtTranslate", "XCord / Datum"},
        {"GridPlott", "X och Y koordinater för plotting"},
    };
    return table;
}

// What the controls without a tool tip do, for a screen reader.
const QHash<QString, QString>& descriptions() {
    static const QHash<QString, QString> table{
        {"cmdFondList", "Visar fondlistan, där du väljer innehav (F11; Esc stänger den)"},
        {"cmdVeskData", "Visar innehavslistan, och sedan diagrammet igen"},
        {"DBGrid", "Innehaven: nya skrivs på den sista tomma raden, en rad sparas när du byter rad"},
        {"txtNyAndel_0", "Fondens namn på den markerade raden"},
        {"txtNyAndel_1", "Fondnumret på den markerade raden"},
        {"cmdNyOk", "Bokför de nya andelarna för den markerade raden"},
        {"cmdNyAndel", "Bokför nya andelar ur Vesk-meddelandet för den markerade raden"},
        {"lstTotal", "Kontoinnehavarna: välj en för att se start- och totalvärdet"},
        {"txtprcStart", "Startkursen i kronor som förändringen räknas från"},
        {"txtprcNy", "Den nya kursen i kronor"},
        {"txtTranslate", "Ett datum eller ett dagnummer att översätta"},
        {"GridPlott", "De sparade kurspunkterna: dagnummer och förändring i procent"},
    };
    return table;
}

// What choosing an item of a list does.
const QHash<QString, QString>& itemDescriptions() {
    static const QHash<QString, QString> table{
        {"lstFonder", "Innehav: välj det och tryck Enter för att skriva dagens kurs"},
        {"lstTotal", "Kontoinnehavare: välj för att se start- och totalvärdet"},
    };
    return table;
}

// Every item of the list, the ones added later too, carries the list's item description.
void describeItems(QListWidget* list, const QString& description) {
    auto describeRows = [list, description](int first, int last) {
        for (int row = first; row <= last; ++row)
            if (QListWidgetItem* item = list->item(row))
                item->setData(Qt::AccessibleDescriptionRole, description);
    };
    describeRows(0, list->count() - 1);
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [describeRows](const QModelIndex&, int first, int last) { describeRows(first, last); });
}

// A picture button as a screen reader sees it: a button named by its caption, pressed by its action.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) emit static_cast<ImageButton*>(widget())->clicked();
    }
};

// The diagram: a picture whose value is the measuring readout while a button is held.
class DiagramAccessible : public QAccessibleWidget {
public:
    explicit DiagramAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->property(Accessibility::ReadoutProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("ImageButton")) return new ImageButtonAccessible(widget);
    if (className == QLatin1String("DiagramView")) return new DiagramAccessible(widget);
    return nullptr;
}

} // namespace

namespace Accessibility {

void installImageButtons() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

void setReadout(QWidget* diagram, const QString& readout) {
    if (diagram->property(ReadoutProperty).toString() == readout) return;
    diagram->setProperty(ReadoutProperty, readout);
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(diagram, readout);
    QAccessible::updateAccessibility(&event);
}

void describe(QWidget* window) {
    installImageButtons();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto name = names().constFind(w->objectName());
        if (w->accessibleName().isEmpty() && name != names().constEnd()) w->setAccessibleName(*name);
        const auto description = descriptions().constFind(w->objectName());
        if (w->accessibleDescription().isEmpty() && !w->toolTip().trimmed().isEmpty())
            w->setAccessibleDescription(w->toolTip().trimmed());
        else if (w->accessibleDescription().isEmpty() && description != descriptions().constEnd())
            w->setAccessibleDescription(*description);
        if (auto* list = qobject_cast<QListWidget*>(w); list && itemDescriptions().contains(w->objectName()))
            describeItems(list, itemDescriptions().value(w->objectName()));
    }
}

} // namespace Accessibility
