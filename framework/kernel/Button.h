#pragma once

#include "framework/kernel/WinControl.h"

// A push button; Enter presses a form's default button and Esc its cancel button.
class TButton : public TWinControl {
    LAYER_CLASS(TButton, TWinControl)
public:
    explicit TButton(TComponent* owner);
    bool Default() const { return FDefault; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool cancel) { FCancel = cancel; }

    bool QtEvent(QWidget* source, IBridge* bridge, QEvent* event) override;
    TAccessibleRole AccessibleRole() const override { return arPushButton; }

protected:
    bool PaintsItself() const override { return false; }
    void TextChanged() override;

private:
    bool FDefault = false;
    bool FCancel = false;
};
