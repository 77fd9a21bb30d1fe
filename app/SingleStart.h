#pragma once

#include "framework/kernel/SingleInstance.h"

#include <memory>

// Claims this user's and display's only copy of the program. Returns nullptr when a copy already
// runs and has come forward (this start should end); otherwise the claim, which brings the main
// window forward whenever a later start asks, for as long as it is held.
std::unique_ptr<TSingleInstance> ClaimSingleStart();
