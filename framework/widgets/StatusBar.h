#pragma once

#include "framework/kernel/WinControl.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QStatusBar;
class TStatusPanels;

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

// One section of a status bar: its text, width in pixels and bevel. The last panel also takes
// whatever room is left.
class TStatusPanel {
public:
    explicit TStatusPanel(TStatusPanels& owner) : FOwner(owner) {}
    TStatusPanel(const TStatusPanel&) = delete;
    TStatusPanel& operator=(const TStatusPanel&) = delete;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel bevel);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

private:
    TStatusPanels& FOwner;
    std::string FText;
    int FWidth = 50;
    TStatusPanelBevel FBevel = pbLowered;
    TAlignment FAlignment = taLeftJustify;
};

// The ordered panels of a status bar; any change to the list or a panel runs OnChange.
class TStatusPanels {
public:
    int Count() const { return static_cast<int>(FPanels.size()); }
    // Panel i; throws when i is out of bounds.
    TStatusPanel* Items(int index) const;
    TStatusPanel* operator[](int index) const { return Items(index); }
    TStatusPanel* Add();
    void Delete(int index);
    void Clear();

    std::function<void()> OnChange;

private:
    friend class TStatusPanel;
    void Changed() const;

    std::vector<std::unique_ptr<TStatusPanel>> FPanels;
};

// A bar along the bottom of a form that shows panels of text, or one simple text across
// its whole width, with a size grip at its right end.
class TStatusBar : public TWinControl {
    LAYER_CLASS(TStatusBar, TWinControl)
public:
    explicit TStatusBar(TComponent* owner);

    TStatusPanels& Panels() { return FPanels; }
    const TStatusPanels& Panels() const { return FPanels; }
    // When on, SimpleText replaces the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool simple);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool sizeGrip);
    // When on, a text too long for its panel wraps at word boundaries over as many lines as it
    // needs; the bar's owner gives it the height that FittingHeight asks for.
    bool WrapText() const { return FWrapText; }
    void SetWrapText(bool wrap);
    // The height that shows every text whole at the bar's present width, at least the given one.
    int FittingHeight(int minimum) const;
    // Runs after a shown text changed, while WrapText is on.
    TNotifyEvent OnTextChange;

    TAccessibleRole AccessibleRole() const override { return arStatusBar; }
    // What the bar shows: the simple text, or the panels' texts joined by spaces.
    std::string AccessibleName() const override;

protected:
    bool PaintsItself() const override { return false; }

private:
    QStatusBar* Bar() const;
    void PanelsChanged();
    void ShowSimplePanel();
    void ShownTextChanged();

    TStatusPanels FPanels;
    std::vector<QLabel*> FLabels;
    QLabel* FSimpleLabel;
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
    bool FWrapText = false;
};
