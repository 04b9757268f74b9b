#include "filedrop.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// The one local file a drag carries; empty for anything else (text, several files, a web address).
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    return QFileInfo(path).isDir() ? QString() : path;
}

} // namespace

FileDrop::FileDrop(QWidget* window, std::function<void(const QString&)> dropped)
    : QObject(window), m_window(window), m_dropped(std::move(dropped)) {
    window->setAcceptDrops(true);
    // A drag goes to the control under the pointer when it takes drops (a text box does), so the
    // drags of the whole program are looked at, not only the window's own.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove &&
        event->type() != QEvent::Drop)
        return false;
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || control->window() != m_window) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = droppedFile(drop->mimeData());
    // Anything but one file is the control's own to take or not; the window itself takes nothing else.
    if (path.isEmpty()) {
        if (control != m_window) return false;
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The file opens once the drop is over, so that the file manager is not kept waiting.
    if (event->type() == QEvent::Drop) QTimer::singleShot(0, m_window, [this, path] { m_dropped(path); });
    return true;
}
