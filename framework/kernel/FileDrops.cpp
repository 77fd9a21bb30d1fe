#include "framework/kernel/FileDrops.h"

#include "framework/kernel/Application.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

}

// Watches every widget of the application: each window takes drops once it shows, and a drop of
// local files on any of them goes to the handler.
class TFileDrops::TWatch : public QObject {
public:
    explicit TWatch(THandler handler) : FHandler(std::move(handler))
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->setAcceptDrops(true);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (widget->isWindow())
                widget->setAcceptDrops(true);
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (LocalFiles(drag->mimeData()).empty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<std::string> files = LocalFiles(drop->mimeData());
            if (files.empty())
                return false;
            drop->acceptProposedAction();
            // The file manager waits for the drop to end: the files open once it has, and once no
            // dialog waits for the user.
            QTimer::singleShot(0, this, [this, files] { Application->RunWhenNoModal([handler = FHandler, files] { handler(files); }); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    THandler FHandler;
};

TFileDrops::TFileDrops(THandler handler) : FWatch(std::make_unique<TWatch>(std::move(handler)))
{
}

TFileDrops::~TFileDrops() = default;
