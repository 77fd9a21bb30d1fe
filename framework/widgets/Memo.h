#pragma once

#include "framework/core/Strings.h"
#include "framework/kernel/WinControl.h"

class QAbstractScrollArea;
class QPlainTextEdit;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// What the multi-line text controls share: read-only state, scroll bars, and a background in
// the control's colour with text in its font.
class TCustomMemo : public TWinControl {
    LAYER_CLASS(TCustomMemo, TWinControl)
public:
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle scrollBars);

    TAccessibleRole AccessibleRole() const override { return arText; }

protected:
    TCustomMemo(TComponent* owner, QAbstractScrollArea* widget);
    bool PaintsItself() const override { return false; }
    void FontChanged() override;
    void ColorChanged() override;
    // Tells the widget the new ReadOnly value.
    virtual void ReadOnlyChanged() = 0;

private:
    void ApplyPalette();
    void ApplyScrollBars();

    bool FReadOnly = false;
    TScrollStyle FScrollBars = ssNone;
};

// Plain multi-line text whose lines mirror Lines(): any change of the list shows at once,
// and what the user types goes back into the list.
class TMemo : public TCustomMemo {
    LAYER_CLASS(TMemo, TCustomMemo)
public:
    explicit TMemo(TComponent* owner);

    TStrings& Lines() { return FLines; }
    const TStrings& Lines() const { return FLines; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

protected:
    void ReadOnlyChanged() override;

private:
    QPlainTextEdit* Edit() const;
    void LinesChanged();
    void WidgetTextChanged();

    TStrings FLines;
    bool FWordWrap = true;
    TAlignment FAlignment = taLeftJustify;
    bool FTakingWidgetText = false;
};
