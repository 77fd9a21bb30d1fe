#include "app/SingleStart.h"

#include "app/ProgramInfo.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/SingleInstance.h"

std::unique_ptr<TSingleInstance> ClaimSingleStart()
{
    auto instance = std::make_unique<TSingleInstance>(ProgramInfo::ApplicationId);
    if (instance->HandOver())
        return nullptr;
    instance->Serve([] {
        if (Application && Application->MainForm())
            Application->MainForm()->Restore();
    });
    return instance;
}
