#pragma once

#include "framework/kernel/SingleInstance.h"

#include <memory>
#include <string>

// Claims this user's and session's only copy of the program. Returns nullptr when a copy already
// runs and has taken this start's request (this start should end): it comes forward and opens the
// settings file, when one is given, as Open Settings does. Otherwise returns the claim, which does
// the same for every later start for as long as it is held. Each board folder (--board) has a copy
// of its own, apart from the embedded board's; the display names the session.
std::unique_ptr<TSingleInstance> ClaimSingleStart(const std::string& settingsFile, const std::string& boardFolder = {},
                                                  const std::string& display = TSingleInstance::CurrentDisplay());

// The key of the claim: the program's, and for a board folder the program's with a hash of the
// folder's absolute path, the same however the folder is spelt.
std::string SingleStartKey(const std::string& boardFolder);
