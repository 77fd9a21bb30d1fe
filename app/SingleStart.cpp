#include "app/SingleStart.h"

#include "app/MainForm.h"
#include "app/ProgramInfo.h"
#include "framework/kernel/SingleInstance.h"

std::unique_ptr<TSingleInstance> ClaimSingleStart(const std::string& settingsFile)
{
    auto instance = std::make_unique<TSingleInstance>(ProgramInfo::ApplicationId);
    if (instance->HandOver(settingsFile))
        return nullptr;
    instance->Serve([](const std::string& file) {
        if (!MainForm)
            return;
        MainForm->Restore();
        if (!file.empty())
            MainForm->OpenSettingsFileReporting(file);
    });
    return instance;
}
