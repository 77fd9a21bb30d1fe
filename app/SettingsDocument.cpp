/*
 * Ties a window's title and two File menu entries to the settings file in use. Opening and saving
 * go out through the hooks, and Opened then records the path with the option values of that
 * moment, the state later values are compared with. The title is set only in Changed, so the owner
 * must call that after an option changes.
 */
#include "app/SettingsDocument.h"

#include "app/MenuText.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Notice.h"

#include <filesystem>

namespace {

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TMenuItem* NewEntry(TForm& form, const std::string& name, const std::string& caption)
{
    auto* entry = new TMenuItem(&form);
    entry->SetName(name);
    entry->SetCaption(caption);
    return entry;
}

}

TSettingsDocument::TSettingsDocument(TForm& form, TMenuItem& fileMenu, int saveIndex, int recentIndex, THooks hooks,
                                     TRecentFiles recent)
    : FForm(form), FHooks(std::move(hooks)), FRecent(std::move(recent)), FPlainTitle(form.Caption())
{
    FRecentMenu = NewEntry(form, "OpenRecent1", "Open &Recent");
    fileMenu.Insert(recentIndex, FRecentMenu);
    FSave = NewEntry(form, "SaveSettingsNow1", "Sa&ve Settings");
    FSave->SetShortCut("Ctrl+S");
    // The handler keeps this object's address, so the document must neither move nor go away while
    // the entry can be clicked.
    FSave->OnClick = [this](TObject*) { Save(); };
    // saveIndex counts the menu before Open Recent went in: with recentIndex 1 and saveIndex 3,
    // the entry once at 3 is now at 4, so Save goes in at 4.
    fileMenu.Insert(saveIndex + (recentIndex <= saveIndex ? 1 : 0), FSave);
    ShowRecent();
}

void TSettingsDocument::Opened(const std::string& path)
{
    FFile = path;
    FFileValues = FHooks.Values();
    FRecent.Add(path);
    ShowRecent();
    Changed();
}

void TSettingsDocument::Changed()
{
    FForm.SetCaption(Title());
}

bool TSettingsDocument::Modified() const
{
    // Values are compared rather than a flag kept, so setting an option back clears the mark.
    return !FFile.empty() && FHooks.Values() != FFileValues;
}

std::string TSettingsDocument::Title() const
{
    if (FFile.empty())
        return FPlainTitle;
    return (Modified() ? "*" : "") + BaseName(FFile) + " \u2013 " + FPlainTitle;
}

void TSettingsDocument::Save()
{
    if (FFile.empty())
        FHooks.SaveAs();
    else
        FHooks.Save(FFile);
}

void TSettingsDocument::OpenRecent(std::size_t index)
{
    if (index >= FRecent.Files().size())
        return;
    // A copy, because Remove and Opened shift the list, and a reference into it would then name
    // another file.
    const std::string path = FRecent.Files()[index];
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        FRecent.Remove(path);
        ShowRecent();
        ShowNotice(FForm, path + " no longer exists: it was taken off the list of recent files.");
        return;
    }
    FHooks.Open(path);
}

void TSettingsDocument::ShowRecent()
{
    const std::vector<std::string>& files = FRecent.Files();
    // An entry is made when the list first grows to it, and after that only renamed or hidden:
    // one of them may be the entry being clicked. A start with no recent files makes none.
    while (FRecentEntries.size() < files.size()) {
        const std::size_t index = FRecentEntries.size();
        TMenuItem* entry = NewEntry(FForm, "RecentFile" + std::to_string(index + 1), "");
        // The entry holds its place, not a path: it opens whatever file is there when clicked,
        // matching the caption set below.
        entry->OnClick = [this, index](TObject*) { OpenRecent(index); };
        FRecentMenu->Add(entry);
        FRecentEntries.push_back(entry);
    }
    for (std::size_t i = 0; i < FRecentEntries.size(); ++i) {
        FRecentEntries[i]->SetVisible(i < files.size());
        if (i < files.size())
            FRecentEntries[i]->SetCaption("&" + std::to_string(i + 1) + " " + MenuText(files[i]));
    }
    FRecentMenu->SetEnabled(!files.empty());
}
