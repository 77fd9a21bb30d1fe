#include "framework/widgets/PrintModule.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Library.h"

#include <QCoreApplication>

namespace {

// Installed, the module lies in <prefix>/lib/<package>/modules/ beside <prefix>/bin/; in a build
// tree, in lib/<package>/modules/ of the build folder, where the program and the test and benchmark programs one
// folder below it find it. Nothing from the environment or the working folder is ever loaded, and
// a place is passed over unless its file and every folder up to the root pass the library trust
// check: "../lib" beside a program built under a shared folder such as /tmp may be anyone's.
TPrintPageFunction LoadPrintPage()
{
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::string file = std::string(SETTINGS_MODULE_DIR) + "/libsettings-print.so";
    for (const std::string& path : {programFolder + "/../" + file, programFolder + "/" + file}) {
        TLibrary library;
        if (library.LoadFile(path))
            if (void* symbol = library.Symbol(PrintPageExport))
                return reinterpret_cast<TPrintPageFunction>(symbol);
    }
    throw Exception("the printing module " + file + " is missing beside the program");
}

}

TPrintOutcome PrintThroughModule(const TPrintJob& job)
{
    // Loaded once and kept: the library is never unloaded.
    static const TPrintPageFunction printPage = LoadPrintPage();
    return printPage(job);
}
