// The window under a dark desktop theme: every text stays readable on the background it is shown on.
#include "app/frmvesk.h"
#include "platform/ui/lightpalette.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>

namespace {

// A dark theme as the desktop hands it to Qt (Adwaita-dark's colours).
QPalette darkDesktop() {
    QPalette p;
    const QColor window(53, 53, 53), base(36, 36, 36), text(238, 238, 236);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase, QPalette::ToolTipBase})
        p.setColor(role, window);
    p.setColor(QPalette::Base, base);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                      QPalette::BrightText})
        p.setColor(role, text);
    return p;
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is made
// linear first, with a straight line near black and a power curve above it, and then weighted. The
// weights sum to 1.
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the arguments does not matter, since the lighter colour always goes on top. Equal
// colours give 1; black on white gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of the widget's place in the rendered window: its background.
QColor backgroundOf(const QImage& shot, const QWidget& window, const QWidget& widget) {
    // The widget's place is cut to the picture, because a pixel read outside it is not valid.
    const QRect area = QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()).intersected(shot.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    // Glyphs cover fewer pixels than the surface behind them, so the most frequent colour is taken
    // as background. An empty area leaves this at 0, which is returned as black.
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    return QColor::fromRgb(most);
}

// Every visible label and box of the window whose text falls below 4.5 : 1 against its background.
QStringList unreadable(QWidget& window) {
    // RGB32 has no varying alpha, so equal colours become equal keys when backgroundOf counts
    // them.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList found;
    int checked = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->width() < 2 || widget->height() < 2) continue;
        // A widget under a floating panel is not seen.
        const QWidget* top = window.childAt(widget->mapTo(&window, widget->rect().center()));
        // childAt gives the innermost widget at the point, which for a list is its viewport. A
        // widget covered by its own child is therefore still seen, while one covered by another
        // panel is skipped. The centre point alone decides.
        if (!top || (top != widget && !widget->isAncestorOf(top))) continue;
        QColor text;
        QWidget* surface = widget;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty()) continue;
            // A label may draw its text with another palette role than WindowText, so the role is
            // asked for.
            text = label->palette().color(label->foregroundRole());
        } else if (qobject_cast<QLineEdit*>(widget)) {
            text = widget->palette().color(QPalette::Text);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            text = view->palette().color(QPalette::Text);
            // Rows are painted on the viewport. Measuring the whole view would count its frame and
            // scroll bars too.
            surface = view->viewport();
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
            text = edit->palette().color(QPalette::Text);
            surface = edit->viewport();
        } else {
            continue;
        }
        ++checked;
        const QColor back = backgroundOf(shot, window, *surface);
        const double ratio = contrast(text, back);
        // The dark theme's text (238, 238, 236) on white would give 1.05 / 0.90, about 1.2, and be
        // listed here.
        if (ratio < 4.5)
            found << QStringLiteral("%1 (%2 on %3: %4)")
                         .arg(widget->objectName(), text.name(), back.name())
                         .arg(ratio, 0, 'f', 1);
    }
    // Without this a window where nothing was measured would give an empty list and pass as
    // readable.
    if (checked < 5) found << QStringLiteral("only %1 texts checked").arg(checked);
    return found;
}

} // namespace

// The palette belongs to the application and is set once, so each test builds its window under the
// same colours.
class TestDarkTheme : public QObject {
    Q_OBJECT
private slots:
    // The desktop's dark theme comes first; the program sets its own colours over it at start.
    void initTestCase() {
        QApplication::setPalette(darkDesktop());
        LightPalette::install();
    }
    void diagramModeIsReadable();
    void holdingsModeIsReadable();
    void floatingPanelsAreReadable_data();
    void floatingPanelsAreReadable();
};

void TestDarkTheme::diagramModeIsReadable() {
    WindowFixture f;
    FrmVesk& w = f.start();
    QVERIFY(control(w, "lstFonder")->isVisible());
    const QStringList bad = unreadable(w);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join("; ")));
}

void TestDarkTheme::holdingsModeIsReadable() {
    WindowFixture f;
    FrmVesk& w = f.start();
    QTest::mouseClick(control(w, "cmdVeskData"), Qt::LeftButton);
    QVERIFY(control(w, "txtNamn")->isVisible());
    const QStringList bad = unreadable(w);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join("; ")));
}

void TestDarkTheme::floatingPanelsAreReadable_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("panel");
    QTest::newRow("totals") << "mnuTotal"
                            << "panTotal";
    QTest::newRow("price point editor") << "mnuPEdit"
                                        << "panPlottData";
}

void TestDarkTheme::floatingPanelsAreReadable() {
    QFETCH(QString, command);
    QFETCH(QString, panel);
    WindowFixture f;
    FrmVesk& w = f.start();
    auto* action = w.findChild<QAction*>(command);
    QVERIFY(action);
    action->trigger();
    // unreadable skips hidden widgets, so a panel that did not open would otherwise pass
    // unmeasured.
    QVERIFY(control(w, panel)->isVisible());
    const QStringList bad = unreadable(w);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join("; ")));
}

QTEST_MAIN(TestDarkTheme)
#include "tst_darktheme.moc"
