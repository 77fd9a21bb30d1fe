#pragma once

#include <QAccessible>
#include <QString>
#include <utility>

// Where the piece of text of a kind that holds an offset begins and ends. A line is a paragraph,
// the text between two line breaks with its break, not a line as wrapped on the screen, so that a
// screen reader never hears half a word; offsets outside the text are taken as its nearest end.
std::pair<int, int> TextSegmentAt(const QString& text, int offset, QAccessible::TextBoundaryType kind);

// Makes the layer's memos and rich-text views readable through that text interface; installed once.
void InstallMemoAccessibility();
