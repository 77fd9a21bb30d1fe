#include "app/BoardState.h"

#include "board/BoardCheck.h"
#include "framework/core/Resources.h"

#include <utility>
#include <vector>

namespace {

constexpr const char* DeclarationName = "Board.rules";

// The settings file's fields by the declaration's option names, in the order of the file's keys.
std::vector<std::pair<std::string, int>> NamedValues(const TBoardOptions& options)
{
    std::vector<std::pair<std::string, int>> values{{"usb-lane", options.UsbLane},
                                                    {"stack-type", options.StackType},
                                                    {"slot1", options.SlotMode[0]},
                                                    {"slot2", options.SlotMode[1]}};
    for (int slot = 0; slot < 4; ++slot)
        values.emplace_back("wireless-slot" + std::to_string(slot + 1), options.Wireless[slot] ? 1 : 0);
    return values;
}

}

TBoardDeclaration LoadEmbeddedBoard()
{
    const std::optional<std::string> text = ReadEmbeddedResource(DeclarationName);
    if (!text)
        throw Exception("The board declaration is missing from the program.");
    try {
        return LoadBoardDeclaration(*text, std::string("Board declaration ") + DeclarationName);
    } catch (const EBoardDeclaration& error) {
        throw Exception(error.what());
    }
}

TBoardOptions BoardOptionsOf(const TBoardModel& model)
{
    TBoardOptions options;
    const auto value = [&model](const std::string& name, int fallback) {
        const int option = model.Declaration().FindOption(name);
        return option < 0 ? fallback : model.Value(option);
    };
    options.UsbLane = value("usb-lane", options.UsbLane);
    options.StackType = value("stack-type", options.StackType);
    for (int slot = 0; slot < 2; ++slot)
        options.SlotMode[slot] = value("slot" + std::to_string(slot + 1), options.SlotMode[slot]);
    for (int slot = 0; slot < 4; ++slot)
        options.Wireless[slot] = value("wireless-slot" + std::to_string(slot + 1), options.Wireless[slot]) != 0;
    return options;
}

void ApplyBoardOptions(TBoardModel& model, const TBoardOptions& options,
                       const std::function<void(const TBoardChange&)>& show)
{
    for (const auto& [name, value] : NamedValues(options)) {
        const int option = model.Declaration().FindOption(name);
        if (option >= 0)
            show(model.Choose(option, value));
    }
}
