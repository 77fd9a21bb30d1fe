#pragma once

// Chooses the window system before the toolkit starts. Where an X server is reachable (DISPLAY
// is set) and the user has not chosen a platform (QT_QPA_PLATFORM is unset or empty), the program
// runs through X, where windows can be placed and kept on top; a user's own choice always wins.
// Returns whether the choice was made here.
bool PreferX11WhereAvailable();
