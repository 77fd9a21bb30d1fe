#include "framework/kernel/Notice.h"

#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/QtBridge.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr int NoticeMilliseconds = 4000;
constexpr int NoticeMargin = 8;
const char* const NoticeName = "notice";

QLabel* NoticeOf(const TForm& form)
{
    QWidget* client = ClientWidgetOf(form);
    return client ? client->findChild<QLabel*>(NoticeName, Qt::FindDirectChildrenOnly) : nullptr;
}

QLabel* MakeNotice(QWidget* client)
{
    auto* label = new QLabel(client);
    label->setObjectName(NoticeName);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::ToolTipBase);
    label->setForegroundRole(QPalette::ToolTipText);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMargin(4);
    label->setTextFormat(Qt::PlainText);
    auto* timer = new QTimer(label);
    timer->setObjectName(NoticeName);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    return label;
}

}

void ShowNotice(TForm& form, const std::string& text)
{
    QWidget* client = ClientWidgetOf(form);
    if (!client)
        return;
    QLabel* label = NoticeOf(form);
    if (text.empty()) {
        if (label)
            label->hide();
        return;
    }
    if (!label)
        label = MakeNotice(client);
    label->setText(QString::fromStdString(text));
    label->adjustSize();
    label->move((client->width() - label->width()) / 2, client->height() - label->height() - NoticeMargin);
    label->raise();
    label->show();
    label->findChild<QTimer*>(NoticeName)->start(NoticeMilliseconds);
    AnnounceAccessible(&form, text);
}

std::string ShownNotice(const TForm& form)
{
    const QLabel* label = NoticeOf(form);
    return label && label->isVisible() ? label->text().toStdString() : std::string();
}
