/*
 * Supplies the names, descriptions and actions that a screen reader gets for the window's
 * controls, its diagram and its menus. Fixed Swedish texts sit in tables keyed by object name, and
 * describe copies those for controls onto the widgets of a window, while those for menus are
 * looked up when asked for. Qt then calls the factory for an object, and the adapter it returns
 * answers from the current state of the widget or action. The diagram's changing texts are kept on
 * the diagram itself, as a property and a child object, and events tell the reader when to ask
 * again.
 */
#include "accessibility.h"

#include "imagebutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>

namespace {

// The names of the controls whose caption stands beside them, or that show no text.
const QHash<QString, QString>& names() {
    // Built at the first call and shared afterwards, as are the tables below. The keys must match
    // the object names exactly: a control that is renamed finds no entry here and gets no name,
    // without any error.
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
        {"panFirstShow", "Välkommen"},
        {"panRubrik", "Rubrik"},
        {"panControl", "Kurs och StartData"},
        {"panDiagram", "Diagrampanel"},
        {"panListFonder", "Fondlista"},
        {"panBasData", "Vesk Data"},
        {"panTotal", "Totaler för kontoinnehavare"},
        {"panPlottData", "Verktyg"},
        {"staBar", "Statusrad"},
    };
    return table;
}

// What the controls without a tool tip do, for a screen reader.
const QHash<QString, QString>& descriptions() {
    // These texts are a fallback: describe prefers a control's tool tip, so an entry here has no
    // effect on a control that has one.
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
        {"panFirstShow", "Programmets namn och version medan fondfilen öppnas"},
        {"panRubrik", "Fondfilen du arbetar med och dagens datum"},
        {"panControl", "Dagens kurs, det valda innehavets startdata och diagrammets knappar"},
        {"panDiagram", "Kurvorna för innehavens förändring i procent, med skala och månader"},
        {"panListFonder", "Innehaven att välja bland (F11; Esc stänger)"},
        {"panBasData", "Innehavslistan med kontouppgifterna och nya andelar"},
        {"panTotal", "Kontoinnehavarna och deras totaler (Esc stänger)"},
        {"panPlottData", "Procenträknaren, dagnummer och kurspunkterna (Esc stänger)"},
        {"staBar", "Programmet, vald fond, startkurs, senaste kurs, förändring och värde"},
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

// What each menu and command does, for a screen reader: by the object name of the command, or of the
// menu for its title.
const QHash<QString, QString>& menuDescriptions() {
    // Unlike the tables above, this one is read each time a description is asked for, through
    // MenuItemAccessible::text. A command without an entry answers with its "What's This" text
    // instead.
    static const QHash<QString, QString> table{
        {"mnuArkiv", "Fondfiler, kurser in och ut, utskrift och avslut"},
        {"mnuShow", "Kurvor, totaler, tidsskala, anteckningar och verktyg"},
        {"mnuHjelp", "Hjälpen och programmets version"},
        {"mnuNew", "Lägger upp en ny tom fondfil"},
        {"mnuOpen", "Öppnar en annan fondfil för den här körningen"},
        {"mnuSaveAs", "Sparar en kopia av fondfilen under ett nytt namn"},
        {"mnuRadera", "Flyttar en fondfil till papperskorgen"},
        {"mnuOtherDay", "Sparar det valda innehavets kurs för en annan dag"},
        {"mnuImport", "Läser in en kurshistorik ur en textfil till det valda innehavet"},
        {"mnuUndoImport", "Tar bort den senaste importen och ger tillbaka de kurser den ersatte"},
        {"mnuFetch", "Hämtar nya kurser från varje innehavs kursadress"},
        {"mnuAddress", "Anger webbadressen som det valda innehavets kurser hämtas från"},
        {"mnuExportPrices", "Skriver det valda innehavets kurser till en CSV-fil"},
        {"mnuExportRegister", "Skriver alla innehav till en CSV-fil"},
        {"mnuExportYears", "Skriver hushållets utveckling år för år till en CSV-fil"},
        {"mnuSaveDiagram", "Sparar diagrammet som en PNG-bild"},
        {"mnuPrint", "Skriver ut rapporten med diagrammet och innehaven"},
        {"mnuPreview", "Visar rapporten som den blir på papper"},
        {"mnuStartFile", "Väljer fondfilen som öppnas när programmet startar"},
        {"mnuAvbryt", "Avslutar programmet; allt är redan sparat"},
        {"mnuAll", "Visar alla innehavs kurvor"},
        {"mnuTotal", "Visar startvärde, totalvärde och förändring för varje kontoinnehavare"},
        {"mnuHousehold",
         "Byter diagrammet mellan fondernas kurvor och en kurva för varje kontoinnehavare och "
         "för alla (Esc byter tillbaka)"},
        {"mnuYears", "Visar värde, insatt belopp och förändring för varje år, för varje kontoinnehavare och "
                     "för alla"},
        {"mnuVeckor", "Växlar mellan kurvorna dag för dag och vecka för vecka"},
        {"mnuMonth", "Växlar mellan kurvorna dag för dag och månad för månad"},
        {"mnuNotePad", "Öppnar dina anteckningar i textredigeraren"},
        {"mnuFLogg", "Öppnar programmets logg i textredigeraren"},
        {"mnuPlus", "Zoomar in procentskalan"},
        {"mnuMinus", "Zoomar ut procentskalan"},
        {"mnuPEdit", "Öppnar verktygen: procenträknaren, dagnummer och kurspunkterna"},
        {"mnuHelp", "Öppnar hjälpen"},
        {"mnuAbout", "Visar programmets namn och version"},
    };
    return table;
}

// Every item of the list, the ones added later too, carries the list's item description.
void describeItems(QListWidget* list, const QString& description) {
    // Captures the description by value, because the copy kept by the connection below outlives
    // this call.
    auto describeRows = [list, description](int first, int last) {
        for (int row = first; row <= last; ++row)
            if (QListWidgetItem* item = list->item(row))
                item->setData(Qt::AccessibleDescriptionRole, description);
    };
    // For an empty list the last row is -1, so the loop does not run and only the connection
    // matters.
    describeRows(0, list->count() - 1);
    // The list is the context object, so the connection ends with it and the captured pointer is
    // not used after that. Rows are already in place when rowsInserted arrives, so item(row) finds
    // them; first and last are both included.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [describeRows](const QModelIndex&, int first, int last) { describeRows(first, last); });
}

// A picture button as a screen reader sees it: a button named by its caption, pressed by its action.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    // Registering the signal lets Qt report the objects connected to clicked() as controlled by
    // this button.
    explicit ImageButtonAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // A button that shows text (the totals) is described by what it shows, then by what it does.
    QString text(QAccessible::Text t) const override {
        // The cast to QLabel relies on ImageButton being a kind of label; the factory makes this
        // adapter for that class name only.
        const QString shown = static_cast<const QLabel*>(widget())->text();
        // Everything but the description of a button that shows text goes to Qt's own answer,
        // including the name that describe has set.
        if (t != QAccessible::Description || shown.isEmpty()) return QAccessibleWidget::text(t);
        const QString does = QAccessibleWidget::text(t);
        // A button showing "12" with the description "Totaler" reads as "12", a line break, then
        // "Totaler"; with no description it reads as just "12".
        return does.isEmpty() ? shown : shown + QStringLiteral("\n") + does;
    }
    // Emits the signal itself, so whatever is connected to a click runs without a mouse event
    // being made up. Other action names are ignored.
    void doAction(const QString& action) override {
        if (action == pressAction()) emit static_cast<ImageButton*>(widget())->clicked();
    }
};

// The diagram: a picture whose value is the measuring readout while a button is held.
// Holds what makes the diagram's description, as a child of the diagram.
class Describer : public QObject {
public:
    // The diagram becomes the parent and so the owner: the function lives until the diagram goes
    // or setDescriber replaces it. What the function captures must stay valid for as long.
    Describer(QWidget* diagram, const std::function<QString()>& describe)
        : QObject(diagram), describe(describe) {
        setObjectName(Name);
    }
    // Finds the describer by its object name among the direct children, so one belonging to a
    // nested widget is not picked up. The class has no Q_OBJECT, hence dynamic_cast instead of
    // qobject_cast. Gives null when none has been set.
    static Describer* of(const QWidget* diagram) {
        return dynamic_cast<Describer*>(diagram->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly));
    }
    static inline const QString Name = QStringLiteral("accessibleDescriber");
    std::function<QString()> describe;
};

// Answers from what setReadout and setDescriber left on the diagram. The description is worked out
// anew at each question, so it follows the data without being stored; without a describer the
// widget's ordinary description is used.
class DiagramAccessible : public QAccessibleWidget {
public:
    explicit DiagramAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->property(Accessibility::ReadoutProperty).toString();
        if (t == QAccessible::Description)
            if (const Describer* d = Describer::of(widget())) return d->describe();
        return QAccessibleWidget::text(t);
    }
};

// Marks the window's labels inside a frame.
const char* const FramedLabelProperty = "accessibleFramedLabel";

// A label in a frame says its own text; an empty one says nothing, not the frame's title.
class FramedLabelAccessible : public QAccessibleWidget {
public:
    // Made only for labels that describe has marked with the property above; others keep Qt's
    // adapter.
    explicit FramedLabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString name = widget()->accessibleName();
        // A name given explicitly wins over the shown text. The text is read at each question, so
        // a label that changes is read with its new content.
        return name.isEmpty() ? static_cast<const QLabel*>(widget())->text() : name;
    }
};

// A menu, or a command in one, as a screen reader sees it: named by its caption without the
// letter's mark, described by what it does, pressed as a click presses it.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Only a guarded pointer to the action is kept, which turns null when the action is deleted.
    // From then on isValid is false, and since most methods below use the action without a test,
    // they may be called only while it is true.
    explicit MenuItemAccessible(QAction* action) : m_action(action) {}
    bool isValid() const override { return m_action && owner(); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override {
        QWidget* shownIn = owner();
        // The handle belongs to the top-level window around the menu or bar, and is null until
        // that window has been created on the screen.
        return shownIn ? shownIn->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    // A menu's title has exactly one child, the menu it opens; a plain command has none.
    // childCount and indexOfChild must keep to the same rule, or a reader walking the tree gets
    // lost.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu())
                                              : nullptr;
    }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares the objects behind the interfaces and not the interface pointers, so any
        // adapter for the same menu matches.
        return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // Removes each "&" that is not followed by another: "&Arkiv" becomes "Arkiv", and "A
            // && B" becomes "A & B", since only the second of the pair goes.
            return QString(m_action->text()).remove(QRegularExpression(QStringLiteral("&(?!&)"))).trimmed();
        case QAccessible::Description:
            return menuDescriptions().value(nameOf(m_action), m_action->whatsThis());
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The bar or menu gives the item's place in its own coordinates, and screen readers want
    // screen coordinates, hence the shift by the owner's global corner. Without an owner the
    // rectangle is empty.
    QRect rect() const override {
        QWidget* shownIn = owner();
        QRect place;
        if (auto* bar = qobject_cast<QMenuBar*>(shownIn)) place = bar->actionGeometry(m_action);
        if (auto* menu = qobject_cast<QMenu*>(shownIn)) place = menu->actionGeometry(m_action);
        return shownIn ? place.translated(shownIn->mapToGlobal(QPoint(0, 0))) : place;
    }
    QAccessible::Role role() const override {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QWidget* shownIn = owner();
        // An item of a closed menu counts as invisible even when the command itself is visible,
        // because its owner is not shown.
        s.invisible = !shownIn || !shownIn->isVisible() || !m_action->isVisible();
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.focusable = !s.disabled;
        // The item the bar or menu has as its active one is reported as focused, which lets a
        // reader follow the arrow keys. At most one of these two casts succeeds.
        if (auto* bar = qobject_cast<QMenuBar*>(shownIn)) s.focused = bar->activeAction() == m_action;
        if (auto* menu = qobject_cast<QMenu*>(shownIn)) s.focused = menu->activeAction() == m_action;
        s.hasPopup = m_action->menu() != nullptr;
        return s;
    }
    // The pointer travels as void*, so it must first be cast to the action base: that base lies at
    // another address in the object than the first one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // A title offers opening its menu, a command offers being pressed and a separator nothing.
    // doAction takes the same names.
    QStringList actionNames() const override {
        if (m_action->isSeparator()) return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        // A disabled command does nothing, as with a click on it.
        if (!m_action->isEnabled()) return;
        if (name == pressAction()) m_action->trigger();
        if (name != showMenuAction() || !m_action->menu()) return;
        // A menu shown is hidden; one hidden is opened where it stands.
        if (m_action->menu()->isVisible()) return m_action->menu()->hide();
        if (auto* bar = qobject_cast<QMenuBar*>(owner())) bar->setActiveAction(m_action);
        if (auto* menu = qobject_cast<QMenu*>(owner())) menu->setActiveAction(m_action);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        // The shortcut belongs to pressing the command, so other action names, and commands
        // without a shortcut, have no key.
        if (name != pressAction() || m_action->shortcut().isEmpty()) return {};
        return {m_action->shortcut().toString(QKeySequence::NativeText)};
    }

    // The object name a command's description goes by: its own, or for a menu's title its menu's.
    static QString nameOf(const QAction* action) {
        // The menus are found by their own object names, such as "mnuArkiv", because the action
        // that Qt makes for a menu's title is a separate object. The factory uses the same rule to
        // recognise the program's items.
        return action->menu() ? action->menu()->objectName() : action->objectName();
    }

private:
    // The menu bar or menu that shows the command.
    QWidget* owner() const {
        // Also reached through isValid after the action is gone, so the null test must come first.
        if (!m_action) return nullptr;
        // An action can belong to other widgets too, such as a window that holds it for its
        // shortcut; those are passed over. When several menus show it, the first one found counts.
        for (QObject* shownIn : m_action->associatedObjects())
            if (qobject_cast<QMenu*>(shownIn) || qobject_cast<QMenuBar*>(shownIn))
                return static_cast<QWidget*>(shownIn);
        return nullptr;
    }
    QPointer<QAction> m_action;
};

// Qt calls this with the object's class name and then with those of its base classes until an
// adapter is returned. Null means "not ours" and lets Qt go on to its own adapters. Qt owns the
// adapter returned and keeps it for the object, so what is tested here, the object name and the
// label's property, must be set before the object is first asked about.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object) return nullptr;
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        // The program's own commands and menus: every other action keeps Qt's own interface.
        return MenuItemAccessible::nameOf(action).startsWith(QLatin1String("mnu"))
                   ? new MenuItemAccessible(action)
                   : nullptr;
    }
    // Actions are not widgets, so they had to be dealt with before this test; past it the cast to
    // QWidget is sound.
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("ImageButton")) return new ImageButtonAccessible(widget);
    if (className == QLatin1String("DiagramView")) return new DiagramAccessible(widget);
    // Reached for subclasses of QLabel as well, once Qt has come down to that base class name.
    if (className == QLatin1String("QLabel") && widget->property(FramedLabelProperty).toBool())
        return new FramedLabelAccessible(widget);
    return nullptr;
}

} // namespace

namespace Accessibility {

// The one factory also serves the diagram, the framed labels and the menu items. The flag lets
// describe call this for every window while the factory is registered once.
void installImageButtons() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

void setReadout(QWidget* diagram, const QString& readout) {
    // An unset property reads as an empty text, so clearing a readout that was never set sends
    // nothing either. Repeated equal readouts during a drag are not announced again.
    if (diagram->property(ReadoutProperty).toString() == readout) return;
    // Stored even when no screen reader is active, so that one started later reads the current
    // value through DiagramAccessible.
    diagram->setProperty(ReadoutProperty, readout);
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(diagram, readout);
    QAccessible::updateAccessibility(&event);
}

// Replaces whatever description the widget has, unlike describe, which fills in only empty ones.
void setDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() == description) return;
    widget->setAccessibleDescription(description);
    descriptionChanged(widget);
}

void setDescriber(QWidget* diagram, const std::function<QString()>& describe) {
    // The old one must go first: describers are found by their shared name, and with two children
    // of that name the earlier could still answer. Deleting null, when there was none, does
    // nothing. No event is sent here; descriptionChanged does that.
    delete Describer::of(diagram);
    new Describer(diagram, describe);
}

// Carries no text: the reader is told to ask again. That suits the diagram, whose description is
// worked out only when asked for.
void descriptionChanged(QWidget* widget) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

// Fills gaps only, so names and descriptions set before the call are kept. Controls added to the
// window later are not covered, and the window itself is not among its own children.
void describe(QWidget* window) {
    installImageButtons();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto name = names().constFind(w->objectName());
        if (w->accessibleName().isEmpty() && name != names().constEnd()) w->setAccessibleName(*name);
        // The description comes from the tool tip first and from the table second; a tool tip of
        // blanks counts as none. The text is copied, so a tool tip changed later does not alter
        // it.
        const auto description = descriptions().constFind(w->objectName());
        if (w->accessibleDescription().isEmpty() && !w->toolTip().trimmed().isEmpty())
            w->setAccessibleDescription(w->toolTip().trimmed());
        else if (w->accessibleDescription().isEmpty() && description != descriptions().constEnd())
            w->setAccessibleDescription(*description);
        // Only labels placed directly in a group box are marked; the factory reads the mark when
        // the label's adapter is made.
        if (qobject_cast<QLabel*>(w) && qobject_cast<QGroupBox*>(w->parentWidget()))
            w->setProperty(FramedLabelProperty, true);
        // The items get their text apart from the list's own description, since a reader moving
        // through the rows asks each item.
        if (auto* list = qobject_cast<QListWidget*>(w); list && itemDescriptions().contains(w->objectName()))
            describeItems(list, itemDescriptions().value(w->objectName()));
    }
}

} // namespace Accessibility
