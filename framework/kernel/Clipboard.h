#pragma once

#include <string>

// The system clipboard's plain text.
void SetClipboardText(const std::string& text);
std::string ClipboardText();
