/*
 * Builds the program's identity and its About text from the same constants, so name and version
 * agree in both.
 */
#include "app/ProgramInfo.h"

namespace ProgramInfo {

TProgramIdentity Identity()
{
    TProgramIdentity identity{Name, Version, ApplicationId, {}};
    // Each size needs an icon resource of that name: 16 gives ":/resources/icons/16.png".
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        identity.IconRenderings.push_back({size, ":/resources/icons/" + std::to_string(size) + ".png"});
    return identity;
}

std::string AboutText(const std::string& board)
{
    return std::string(Title) + " " + Version + "\n\n"
           + "Sets the DIP switches of the " + board + " carrier board.\n\n"
           + "Program: " + Name + " " + Version + "\n"
           + "Board: " + board + "\n"
           + "Qt: " + TApplication::ToolkitVersion() + "\n"
           + "Licence: " + Licence;
}

}
