#pragma once

#include "app/BoardOptions.h"
#include "board/BoardModel.h"

#include <functional>

// The model's options in a settings file's terms.
TBoardOptions BoardOptionsOf(const TBoardModel& model);
// Chooses the options one by one, in the order of a settings file's keys (the declaration's), so
// that the rules run as for the user's clicks; show receives what each choice changed.
void ApplyBoardOptions(TBoardModel& model, const TBoardOptions& options,
                       const std::function<void(const TBoardChange&)>& show);
