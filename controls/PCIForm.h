#pragma once

#include "framework/kernel/Form.h"

#include <string>

class TButton;
class TMemo;

// The installed-cards window: one line per card the driver reports, and a Close button whose
// click handler the support component supplies.
class TPCIForm : public TForm {
    LAYER_CLASS(TPCIForm, TForm)
public:
    // Builds the window hidden, with an empty list, its caption naming the card.
    TPCIForm(TComponent* owner, const std::string& cardName);

    TMemo* PCIMemo = nullptr;
    TButton* CloseButton = nullptr;

private:
    void BuildMemo();
    void BuildCloseButton();
};
