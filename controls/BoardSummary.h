#pragma once

#include <string>

class TBoardImage;
class TBoardHighlight;
class TPageDocument;

// A page with the heading, the board photograph, each panel's drawn bank and labels under its
// title, and the summary text given.
void ComposeBoardSummaryPage(TPageDocument& page, TBoardImage& board, const std::string& heading,
                             const std::string& summaryText);

// A caption as the user reads it: "&x" marks gone, "&&" shown as "&".
std::string WithoutMnemonics(const std::string& caption);
