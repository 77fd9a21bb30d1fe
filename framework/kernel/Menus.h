#pragma once

#include "framework/core/Component.h"

#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QMenu;
class QWidget;
class TForm;
class TMainMenu;

// One entry of a menu, with its own sub-entries. The model is the truth: the Qt menu bar
// mirrors captions, check marks and structure, and never changes a check mark by itself.
class TMenuItem : public TComponent {
    LAYER_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    // An entry that can carry a check mark: screen readers then say "checked" or "not checked".
    bool Checkable() const { return FCheckable; }
    void SetCheckable(bool checkable);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // A key combination that runs the entry, in portable text such as "Ctrl+O"; several are
    // separated by "; ", the first shown in the menu; empty for none.
    const std::string& ShortCut() const { return FShortCut; }
    void SetShortCut(const std::string& shortCut);
    // An entry captioned "-" is a separator line between its neighbours.
    bool IsLine() const { return FCaption == "-" && FItems.empty(); }

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(index); }
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);

    TNotifyEvent OnClick;
    virtual void Click();

    void SetParentComponent(TComponent* parent) override;
    TMainMenu* Menu() const;

private:
    friend class TMainMenu;
    void Changed(bool structure) const;

    std::string FCaption;
    bool FChecked = false;
    bool FCheckable = false;
    bool FEnabled = true;
    bool FVisible = true;
    std::string FShortCut;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    TMainMenu* FRootOf = nullptr;
    QAction* FAction = nullptr;
};

// A form's menu bar: its root item's entries are the top-level menus.
class TMainMenu : public TComponent {
    LAYER_CLASS(TMainMenu, TComponent)
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    TMenuItem* Items() const { return FItems; }
    void AttachTo(TForm* form, QMenuBar* bar);
    void Detach();
    // Rebuilds the Qt menu bar from the model.
    void Rebuild();
    void UpdateItem(const TMenuItem* item);
    // Opens at a screen point the top-level menu whose "&" letter the key (a Qt key code) is,
    // as Alt and that letter would in the menu's own window; false when no menu has that letter.
    bool PopupByLetter(int key, TPoint at);

private:
    void Fill(QWidget* target, TMenuItem* parent);
    void AnnounceUnchecked(const TMenuItem& item, bool wasChecked) const;

    TMenuItem* FItems;
    TForm* FForm = nullptr;
    QMenuBar* FBar = nullptr;
};
