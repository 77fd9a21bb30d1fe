#pragma once

#include "framework/printing/PrintJob.h"

// Prints a page through the print module, loading it on first use from the program's own module
// folder. Throws Exception when the module cannot be loaded.
TPrintOutcome PrintThroughModule(const TPrintJob& job);
