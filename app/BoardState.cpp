/*
 * Carries option values between a board model and TBoardOptions by position: an index into Values
 * is the number Choose receives.
 */
#include "app/BoardState.h"

TBoardOptions BoardOptionsOf(const TBoardModel& model)
{
    return TBoardOptions{model.Values()};
}

void ApplyBoardOptions(TBoardModel& model, const TBoardOptions& options,
                       const std::function<void(const TBoardChange&)>& show)
{
    for (std::size_t option = 0; option < options.Values.size(); ++option)
        show(model.Choose(static_cast<int>(option), options.Values[option]));
}
