#pragma once

#include "framework/core/Types.h"
#include "framework/kernel/Panel.h"

class TMainMenu;

// The control that carries highlights as its children: the board image. Highlights ask it only for
// what they need of their board, so that it can know them without their knowing it.
class THighlightHost : public TCustomPanel {
    LAYER_CLASS(THighlightHost, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;

    // The menu in which the highlights list themselves; nullptr for none.
    virtual TMainMenu* Menu() const = 0;
    // Where the form definition put the board, before it centred itself.
    virtual TPoint DesignPosition() const = 0;
    // How much smaller than designed the board is drawn: 1 while its window holds it whole.
    virtual double Fit() const = 0;
};
