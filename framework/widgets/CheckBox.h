#pragma once

#include "framework/kernel/WinControl.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A box that is checked, unchecked or grayed, with its caption beside it. Every change of
// state runs OnClick at once, inside the call that made it, except while loading.
class TCheckBox : public TWinControl {
    LAYER_CLASS(TCheckBox, TWinControl)
public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState state);

    TAccessibleRole AccessibleRole() const override { return arCheckBox; }
    unsigned AccessibleState() const override;
    void AccessiblePress() override { Toggle(); }

protected:
    bool PaintsItself() const override { return false; }
    void TextChanged() override;

private:
    // What a click does: unchecked and grayed become checked, checked becomes unchecked.
    void Toggle();
    void PushState();

    TCheckBoxState FState = cbUnchecked;
};
