#pragma once

#include <string>
#include <vector>

class TBoardImage;
class TBoardHighlight;
class TPageDocument;

// The board's switch banks in words, one line per highlight that has a radio panel, in the order
// of the highlights' menu entries, whatever popups were opened before: the title, a colon, the switch positions as
// the bank describes them to screen readers, then the panel's options, e.g.
// "USB & CPU Type: switch 1 OFF, switch 2 ON; USB Lane: USB #0; PCIe/104 Stack: Type 2".
std::vector<std::string> BoardSummaryLines(const TBoardImage& board);
std::string BoardSummaryText(const TBoardImage& board);

// A page with the heading, the board photograph with each bank's ring and title at its place, each
// panel's drawn bank (a picture) and labels (text) under its title, and the summary text.
void ComposeBoardSummaryPage(TPageDocument& page, TBoardImage& board, const std::string& heading);

// A caption as the user reads it: "&x" marks gone, "&&" shown as "&".
std::string WithoutMnemonics(const std::string& caption);
