/*
 * Shows modal message boxes from a text and a set of flags, and holds back work that must wait
 * until no dialog is open. Each box is counted in FMessageBoxesOpen for as long as its call lasts,
 * and ModalOpen joins that count with Qt's own modal widget. RunWhenNoModal runs an action at once
 * or queues it in FAfterModal, which a repeating timer empties in order of arrival once ModalOpen
 * turns false.
 */
#include "framework/kernel/Application.h"

#include "framework/kernel/CountedScope.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

// The program's own icon in a message box, named for screen readers (a bare picture says nothing).
void ShowProgramIcon(QMessageBox& box)
{
    box.setIconPixmap(QApplication::windowIcon().pixmap(64));
    // The label's object name is internal to Qt: should the lookup find nothing, the box still
    // shows its picture, just without a spoken name.
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        picture->setAccessibleName(QCoreApplication::applicationName() + QStringLiteral(" icon"));
}

}

bool TApplication::ModalOpen() const
{
    // The count covers a box answered by FMessageBoxHandler, for which Qt has no modal widget to
    // report.
    return FMessageBoxesOpen > 0 || QApplication::activeModalWidget() != nullptr;
}

void TApplication::RunWhenNoModal(std::function<void()> action)
{
    // A waiting queue also holds back a new action, even with no dialog open any more, so that it
    // can't overtake the earlier ones.
    if (!ModalOpen() && FAfterModal.empty()) {
        CallGuarded(this, action);
        return;
    }
    FAfterModal.push_back(std::move(action));
    if (!FModalWatch) {
        // A dialog's end is not announced: its absence is looked for a few times a second.
        FModalWatch = std::make_unique<QTimer>();
        FModalWatch->setInterval(100);
        QObject::connect(FModalWatch.get(), &QTimer::timeout, FModalWatch.get(), [this] {
            if (ModalOpen())
                return;
            FModalWatch->stop();
            // An action may open a dialog itself: the ones after it wait for that one in turn.
            while (!FAfterModal.empty() && !ModalOpen()) {
                // Moved out and erased before it runs, because the action may call RunWhenNoModal
                // and so change the queue under a reference to its front.
                const std::function<void()> next = std::move(FAfterModal.front());
                FAfterModal.erase(FAfterModal.begin());
                CallGuarded(this, next);
            }
            if (!FAfterModal.empty())
                FModalWatch->start();
        });
    }
    FModalWatch->start();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    // Counted also while a handler answers in place of the box.
    const TCountedScope counted(FMessageBoxesOpen);
    if (FMessageBoxHandler)
        return FMessageBoxHandler(text, caption, flags);
    QMessageBox box;
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(caption));
    // The icon is one value within these four bits, not a set of separate flags, so it is compared
    // whole; any other value leaves the box without an icon.
    switch (flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    case MB_USERICON: ShowProgramIcon(box); break;
    default: break;
    }
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    for (const auto& button : buttons)
        box.addButton(button.first);
    // MB_YESNO with MB_DEFBUTTON2 gives index 1, the No button; a box with OK alone stays at 0, so
    // the index is never out of range.
    const size_t defaultIndex = (flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex].first);
    box.setEscapeButton(buttons.back().first);
    if (flags & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (flags & MB_SETFOREGROUND) {
        // Raising and activating act on a window that is already shown, so this comes before
        // exec() starts its loop.
        box.show();
        box.raise();
        box.activateWindow();
    }
    const int answer = box.exec();
    for (const auto& button : buttons)
        if (button.first == answer)
            return button.second;
    // An answer that matches none of the buttons counts as the last one, the same as Escape.
    return buttons.back().second;
}
