#pragma once

#include "framework/Control.h"

// A translucent ring over one spot of the board picture.
class TBoardHighlight : public TGraphicControl {
    LAYER_CLASS(TBoardHighlight, TGraphicControl)
public:
    explicit TBoardHighlight(TComponent* owner) : TGraphicControl(owner) {}
};
