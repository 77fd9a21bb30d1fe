#pragma once

#include <string>

class TBoardImage;
class TBoardHighlight;
class TPageDocument;

// A page with the heading, the board photograph with each bank's ring and title at its place, each
// panel's drawn bank (a picture) and labels (text) under its title, and the summary text given.
void ComposeBoardSummaryPage(TPageDocument& page, TBoardImage& board, const std::string& heading,
                             const std::string& summaryText);

// A caption as the user reads it: "&x" marks gone, "&&" shown as "&".
std::string WithoutMnemonics(const std::string& caption);
