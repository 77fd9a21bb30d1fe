#include "framework/kernel/Menus.h"

#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/core/FreeWatch.h"
#include "framework/core/LayerCast.h"
#include "framework/core/Strings.h"
#include "framework/qt/QtGeometry.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner)
{
}

TMenuItem::~TMenuItem()
{
    MarkDestroying();
    while (!FItems.empty())
        delete FItems.back();
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::SetCaption(const std::string& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    Changed(false);
}

void TMenuItem::SetChecked(bool checked)
{
    if (checked == FChecked)
        return;
    FChecked = checked;
    Changed(false);
}

void TMenuItem::SetCheckable(bool checkable)
{
    if (checkable == FCheckable)
        return;
    FCheckable = checkable;
    Changed(false);
}

void TMenuItem::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Changed(false);
}

void TMenuItem::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    Changed(true);
}

void TMenuItem::SetShortCut(const std::string& shortCut)
{
    if (shortCut == FShortCut)
        return;
    FShortCut = shortCut;
    Changed(false);
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    if (item->FParent)
        item->FParent->Remove(item);
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Changed(true);
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
    item->FAction = nullptr;
    Changed(true);
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    if (auto* item = LayerCast<TMenuItem>(parent))
        item->Add(this);
    else if (auto* menu = LayerCast<TMainMenu>(parent))
        menu->Items()->Add(this);
}

TMainMenu* TMenuItem::Menu() const
{
    const TMenuItem* item = this;
    while (item->FParent)
        item = item->FParent;
    return item->FRootOf;
}

void TMenuItem::Changed(bool structure) const
{
    TMainMenu* menu = Menu();
    // While the menu or its form goes away there is no bar worth mirroring any more.
    if (!menu || menu->IsDestroying() || (menu->Owner() && menu->Owner()->IsDestroying()))
        return;
    if (structure)
        menu->Rebuild();
    else
        menu->UpdateItem(this);
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(this))
{
    FItems->FRootOf = this;
}

TMainMenu::~TMainMenu()
{
    MarkDestroying();
    if (FForm)
        FForm->SetMenu(nullptr);
}

void TMainMenu::AttachTo(TForm* form, QMenuBar* bar)
{
    FForm = form;
    FBar = bar;
    FBar->setNativeMenuBar(false);
    FBar->show();
    Rebuild();
}

void TMainMenu::Detach()
{
    if (FBar) {
        FBar->clear();
        FBar->hide();
    }
    FBar = nullptr;
    FForm = nullptr;
}

void TMainMenu::Rebuild()
{
    if (!FBar)
        return;
    // Actions may be running their own trigger right now: let Qt delete them later.
    for (QAction* action : FBar->actions()) {
        FBar->removeAction(action);
        if (action->menu())
            action->menu()->deleteLater();
        action->deleteLater();
    }
    Fill(FBar, FItems);
}

void TMainMenu::Fill(QWidget* target, TMenuItem* parent)
{
    for (TMenuItem* item : parent->FItems) {
        item->FAction = nullptr;
        if (!item->Visible())
            continue;
        const QString caption = QString::fromStdString(item->Caption());
        QAction* action = nullptr;
        if (item->IsLine()) {
            action = new QAction(target);
            action->setSeparator(true);
        } else if (item->Count() > 0) {
            auto* menu = new QMenu(caption, target);
            Fill(menu, item);
            action = menu->menuAction();
        } else {
            action = new QAction(caption, target);
            QObject::connect(action, &QAction::triggered, action, [this, item, action] {
                action->setChecked(item->Checked());
                CallGuarded(item, [this, item] {
                    const bool wasChecked = item->Checked();
                    TWatched<TMenuItem> clicked;
                    clicked.Set(item);
                    item->Click();
                    if (clicked.Get())
                        AnnounceUnchecked(*item, wasChecked);
                });
            });
        }
        // The action is complete before its menu shows it, so that screen readers learn its
        // check state with it.
        item->FAction = action;
        UpdateItem(item);
        target->addAction(action);
    }
}

void TMainMenu::UpdateItem(const TMenuItem* item)
{
    QAction* action = item->FAction;
    if (!action)
        return;
    if (!item->IsLine())
        action->setText(QString::fromStdString(item->Caption()));
    action->setCheckable(item->Checkable() || item->Checked());
    action->setChecked(item->Checked());
    action->setEnabled(item->Enabled());
    // "Ctrl+Shift+Z; Ctrl+Y": more than one key combination, the first shown in the menu.
    action->setShortcuts(QKeySequence::listFromString(QString::fromStdString(item->ShortCut()), QKeySequence::PortableText));
    // The program's other windows (popups, help) have no menu bar of their own: its shortcuts work
    // there too. A modal dialog still blocks them, as Qt keeps application shortcuts from windows
    // that a modal dialog shadows.
    action->setShortcutContext(Qt::ApplicationShortcut);
}

void TMainMenu::AnnounceUnchecked(const TMenuItem& item, bool wasChecked) const
{
    // Taking a check mark off may close a window without moving the keyboard: say what happened.
    if (!wasChecked || item.Checked() || !FForm)
        return;
    AnnounceAccessible(FForm, StripAccelChars(item.Caption()) + " not checked");
}

bool TMainMenu::PopupByLetter(int key, TPoint at)
{
    if (!FBar)
        return false;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)));
    for (QAction* action : FBar->actions()) {
        if (!action->menu() || !action->isVisible() || !action->isEnabled()
            || QKeySequence::mnemonic(action->text()) != pressed)
            continue;
        QMenu* menu = action->menu();
        menu->popup(ToQPoint(at));
        // As the menu bar does for Alt and a letter, the first entry is marked, which also tells
        // screen readers that the menu opened and where the keyboard is.
        for (QAction* entry : menu->actions())
            if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
                menu->setActiveAction(entry);
                break;
            }
        return true;
    }
    return false;
}
