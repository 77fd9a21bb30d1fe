#pragma once

#include <string>
#include <string_view>

// The support component's values that the help document speaks of.
struct THelpDocumentValues {
    std::string CompanyName;
    std::string CardName;
    // The series suffix " Series" follows the card name.
    bool Series = true;
    // The board repeats option groups for each port: add the note on setting every group.
    bool MultiPort = false;
    // The host lists installed cards: tell how to open the list from the File menu.
    bool CardList = false;
};

// The help window's document as RTF, CR LF line ends, with the values inserted as plain text.
std::string BuildHelpDocument(const THelpDocumentValues& values);

// Text made safe for RTF: backslashes and braces are escaped so that they show as themselves.
std::string RtfEscape(std::string_view text);
