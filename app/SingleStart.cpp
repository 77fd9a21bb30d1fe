#include "app/SingleStart.h"

#include "app/MainForm.h"
#include "app/ProgramInfo.h"
#include "framework/core/StableHash.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/SingleInstance.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

std::string SingleStartKey(const std::string& boardFolder)
{
    std::string key = ProgramInfo::ApplicationId;
    if (boardFolder.empty())
        return key;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(boardFolder, error), error);
    const std::string path = (folder.has_filename() ? folder : folder.parent_path()).string();
    return key + ".board-" + StableHashHex(path);
}

std::unique_ptr<TSingleInstance> ClaimSingleStart(const std::string& settingsFile, const std::string& boardFolder,
                                                  const std::string& display)
{
    auto instance = std::make_unique<TSingleInstance>(SingleStartKey(boardFolder), display);
    if (instance->HandOver(settingsFile))
        return nullptr;
    // A request that arrives while a dialog waits for the user waits too. Of the requests that
    // wait, the last file counts, so that a burst of them opens one file and shows one message.
    auto waiting = std::make_shared<std::optional<std::string>>();
    instance->Serve([waiting](const std::string& file) {
        const bool scheduled = waiting->has_value();
        if (!scheduled || !file.empty())
            *waiting = file;
        if (scheduled)
            return;
        Application->RunWhenNoModal([waiting] {
            const std::string next = std::exchange(*waiting, std::nullopt).value_or("");
            if (!MainForm)
                return;
            MainForm->Restore();
            if (!next.empty())
                MainForm->OpenSettingsFileReporting(next);
        });
    });
    return instance;
}
