#pragma once

#include "framework/kernel/Form.h"

#include <string>

class TButton;
class TMemo;

// The technical-support window: how to reach the maker's support, and a Close button whose
// click handler the support component supplies.
class TTechForm : public TForm {
    LAYER_CLASS(TTechForm, TForm)
public:
    // Builds the window hidden, its text naming the company and how to call it.
    TTechForm(TComponent* owner, const std::string& companyName, const std::string& callHow);

    TMemo* TechMemo = nullptr;
    TButton* CloseButton = nullptr;

private:
    void BuildMemo(const std::string& text);
    void BuildCloseButton();
};

// The support text: two paragraphs separated by an empty line (CR LF CR LF).
std::string TechSupportText(const std::string& companyName, const std::string& callHow);
