#pragma once

#include <string>

class TForm;

// The platform's file dialogs, modal over a form. Filters read "Settings files (*.ini)", several
// separated by ";;". The chosen path, or an empty string when the user cancels.
std::string PromptOpenFileName(TForm* parent, const std::string& caption, const std::string& filters);
std::string PromptSaveFileName(TForm* parent, const std::string& caption, const std::string& filters,
                               const std::string& suggestedName);
