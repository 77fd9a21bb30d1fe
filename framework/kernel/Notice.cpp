/*
 * Shows one line of text at a time in a label at the foot of a form's client area, and reads it
 * back. ShowNotice hides the line wherever it stands, picks the form, reuses or makes the label of
 * its client widget, sizes and places it, then starts the timer that hides it and announces the
 * text. Label and timer are found again by object name, so no pointer to them is kept here.
 */
#include "framework/kernel/Notice.h"

#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/QtBridge.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <vector>

namespace {

constexpr int NoticeMilliseconds = 4000;
constexpr int NoticeMargin = 8;
const char* const NoticeName = "notice";

QLabel* NoticeIn(const QWidget* client)
{
    // Only direct children count, so that a label of the same name deeper in the widget tree isn't
    // taken for this client's own.
    return client ? client->findChild<QLabel*>(NoticeName, Qt::FindDirectChildrenOnly) : nullptr;
}

// The notice lines of every program window.
std::vector<QLabel*> Notices()
{
    std::vector<QLabel*> notices;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QLabel* label : window->findChildren<QLabel*>(NoticeName))
            notices.push_back(label);
    return notices;
}

// The window the user is in, when it is one of the program's forms, else the form itself.
TForm& NoticeForm(TForm& form)
{
    if (auto* active = dynamic_cast<TForm*>(ControlOfWidget(QApplication::activeWindow())); active && active->Visible())
        return *active;
    return form;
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
    // As a child of the label the timer is deleted with it. It can share the label's object name
    // because each lookup also asks for the type.
    auto* timer = new QTimer(label);
    timer->setObjectName(NoticeName);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    return label;
}

}

void ShowNotice(TForm& form, const std::string& text)
{
    // Comes before the return for an empty text below, which relies on it to take the old line
    // away.
    for (QLabel* shown : Notices())
        shown->hide();
    TForm& target = NoticeForm(form);
    QWidget* client = ClientWidgetOf(target);
    if (!client || text.empty())
        return;
    QLabel* label = NoticeIn(client);
    if (!label)
        label = MakeNotice(client);
    label->setText(QString::fromStdString(text));
    // A narrow window, a popup say, breaks a long line rather than cutting it.
    label->setWordWrap(false);
    // Lifts the fixed size that an earlier wrapped text may have left on a reused label;
    // adjustSize() could not fit the new text otherwise.
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label->adjustSize();
    // In a client 300 wide, a label wider than 284 is wrapped at 284 and then placed at x = 8.
    if (label->width() > client->width() - 2 * NoticeMargin) {
        label->setWordWrap(true);
        label->setFixedWidth(client->width() - 2 * NoticeMargin);
        label->setFixedHeight(label->heightForWidth(label->width()));
    }
    label->move((client->width() - label->width()) / 2, client->height() - label->height() - NoticeMargin);
    label->raise();
    label->show();
    // Starting a running timer begins its time anew, so a line that replaces another after 3
    // seconds still gets its full 4.
    label->findChild<QTimer*>(NoticeName)->start(NoticeMilliseconds);
    AnnounceAccessible(&target, text);
}

std::string ShownNotice()
{
    for (const QLabel* label : Notices())
        if (label->isVisible())
            return label->text().toStdString();
    return "";
}
