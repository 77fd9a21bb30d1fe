#pragma once

#include "framework/kernel/Application.h"

#include <string>

// Who the program is: its names, version, desktop id and licence, in one place.
namespace ProgramInfo {

inline constexpr const char* Name = "Settings";
inline constexpr const char* Title = "Setup";
inline constexpr const char* Version = SETTINGS_VERSION;
// The one id of the desktop entry, the icon, the metadata and the single-instance socket.
inline constexpr const char* ApplicationId = "com.telmo.CarrierSetup";
inline constexpr const char* Licence = "MIT License";

TProgramIdentity Identity();
// The About box's text for the board the program serves.
std::string AboutText(const std::string& board);

}
