#pragma once

#include "controls/BoardHighlight.h"

#include <string>
#include <vector>

class QImage;
class TBoardImage;
class TForm;
class TMainMenu;
class TRadioPanel;

// A host window for highlight tests: a main menu with "&File" and "&Help", and a board image
// at (88, 202) showing a plain picture of one colour. Tests add highlights and radio panels,
// then paint the board so that every highlight has had its first paint. The primary screen
// is pretended to be 1600 x 1200 and the pointer sits far away until a test moves it.
class THighlightBoard {
public:
    explicit THighlightBoard(TColor pictureColor = clBlack, int pictureWidth = 600, int pictureHeight = 300);
    ~THighlightBoard();
    THighlightBoard(const THighlightBoard&) = delete;
    THighlightBoard& operator=(const THighlightBoard&) = delete;

    TBoardHighlight* AddHighlight(const std::string& name, const std::string& title, TRect bounds,
                                  THighlightType kind = htSettings);
    TRadioPanel* AddPanel(const std::string& name, TRect bounds, const std::vector<std::string>& lines = {});
    // Shows the host, paints the board with its highlights and lets Qt deliver what followed.
    void Paint();
    // What the board image shows now, painted afresh.
    QImage Grab() const;
    std::vector<std::string> TopLevelCaptions() const;
    std::vector<std::string> EntryCaptions(const std::string& groupCaption) const;
    // The entry with this caption under the top-level entry with the group caption, or null.
    TMenuItem* Entry(const std::string& groupCaption, const std::string& caption) const;

    static void PointAt(TPoint screenPoint);
    static void PointAway();
    static void ProcessMessages();

    TForm* Host;
    TMainMenu* Menu;
    TBoardImage* Board;
};
