#include "accessibility.h"

#include "imagebutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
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
        {"lstTotal", "Kontoinnehavare"},
        {"lblTotal", "Totaler"},
        {"txtprcStart", "StartKurs kr"},
        {"txtprcNy", "Nya Kursen kr"},
        {"txtTranslate", "XCord / Datum"},
        {"GridPlott", "X och Y koordinater för plotting"},
    };
    return table;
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
        if (w->accessibleDescription().isEmpty() && !w->toolTip().trimmed().isEmpty())
            w->setAccessibleDescription(w->toolTip().trimmed());
    }
}

} // namespace Accessibility
