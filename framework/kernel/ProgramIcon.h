#pragma once

#include <string>
#include <vector>

class QIcon;

// One rendering of the program's icon: an embedded image of Size x Size pixels.
struct TIconRendering {
    int Size = 0;
    std::string Resource;
};

// The program's icon from its renderings. Nothing is decoded until a size is asked for. Window
// managers are offered the sizes they draw in title bars, task bars and switchers; a larger request
// (an About box at a high scale) gets the smallest rendering that is large enough.
QIcon ProgramIcon(std::vector<TIconRendering> renderings);

// The largest size offered to window managers; every rendering reaches them scaled from these.
constexpr int LargestWindowIcon = 64;
