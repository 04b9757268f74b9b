// The help window on a small or scaled screen: the whole window, frame included, on the screen.
#include "tools/ui/helpwindow.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void fitsTheWorkAreaOfAScreenScaledTwice();
};

namespace {

// Shows the help over a window filling the screen; 0 when the help lies inside the work area.
int showHelp() {
    QWidget window;
    const QRect work = window.screen()->availableGeometry();
    window.setGeometry(work);
    window.show();
    HelpWindow help(&window);
    help.show();
    if (!QTest::qWaitForWindowExposed(&help)) return 2;
    const QRect frame = help.frameGeometry();
    qInfo("work area %d,%d %dx%d, help %d,%d %dx%d", work.x(), work.y(), work.width(), work.height(),
          frame.x(), frame.y(), frame.width(), frame.height());
    // Room is left for a title bar, which a window manager puts above the window.
    return work.contains(frame) && frame.height() < work.height() ? 0 : 1;
}

} // namespace

void TestHelpWindow::fitsTheWorkAreaOfAScreenScaledTwice() {
    // The test screen is 800 × 600, so at a scale of 2 the help's 720 × 600 is more than it holds.
    QProcess child; // killed and reaped by its destructor whatever the outcome
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("VESK_SHOW_HELP", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAll().constData());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // As the child of the test: shows the help at this process's scale.
    if (qEnvironmentVariableIsSet("VESK_SHOW_HELP")) return showHelp();
    TestHelpWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_helpwindow.moc"
