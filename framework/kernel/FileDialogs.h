#pragma once

#include <string>

class TForm;

// Where the program's file dialogs open: the folder of the file last chosen in this run, else the
// user's documents folder, else the home folder; never the folder the program was started in.
class TDialogFolder {
public:
    std::string StartFolder() const;
    // Remembers the folder of a chosen file; an empty path (a cancelled dialog) changes nothing.
    void Remember(const std::string& chosenPath);

private:
    std::string FLast;
};

// The platform's file dialogs, modal over a form, opening in the folder's start folder and
// remembering the folder of the chosen file. Filters read "Settings files (*.ini)", several
// separated by ";;". The chosen path, or an empty string when the user cancels.
std::string PromptOpenFileName(TForm* parent, const std::string& caption, const std::string& filters,
                               TDialogFolder& folder);
// A name typed without an extension gets that of the chosen filter (".pdf" for "(*.pdf)"), and
// the question whether to replace an existing file is asked for the name with it.
std::string PromptSaveFileName(TForm* parent, const std::string& caption, const std::string& filters,
                               const std::string& suggestedName, TDialogFolder& folder);
// The extension that a filter such as "PDF documents (*.pdf)" gives to a name without one: "pdf",
// or empty when its first pattern names no single extension.
std::string FilterExtension(const std::string& filter);
