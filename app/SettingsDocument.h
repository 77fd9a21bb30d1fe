#pragma once

#include "app/RecentFiles.h"

#include <functional>
#include <string>
#include <vector>

class TForm;
class TMenuItem;

// The settings file a window shows, as a document: its name in the window's title with a mark
// while the options differ from it, Save to it (Save As while there is none), and the files used
// last under Open Recent.
class TSettingsDocument {
public:
    struct THooks {
        // Opens the file as Open Settings does, reporting a failure; Opened follows a success.
        std::function<void(const std::string& path)> Open;
        // Saves to the file as Save Settings As does, reporting a failure; Saved follows a success.
        std::function<void(const std::string& path)> Save;
        std::function<void()> SaveAs;
        // The options now, to compare with those of the file.
        std::function<std::vector<int>()> Values;
    };

    // Adds "Save Settings" and "Open Recent" to the file menu before the entries at the indexes.
    TSettingsDocument(TForm& form, TMenuItem& fileMenu, int saveIndex, int recentIndex, THooks hooks,
                      TRecentFiles recent);

    // The file was opened or saved: it is the document now, with the options as they are.
    void Opened(const std::string& path);
    void Saved(const std::string& path) { Opened(path); }
    // The options may have changed: the title says whether they differ from the file's.
    void Changed();

    const std::string& File() const { return FFile; }
    bool Modified() const;
    // The window's title: "NAME.ztsettings – Setup", with "*" first while modified; without a
    // file the form's own caption.
    std::string Title() const;
    TMenuItem* SaveEntry() const { return FSave; }
    TMenuItem* RecentMenu() const { return FRecentMenu; }
    const TRecentFiles& Recent() const { return FRecent; }

private:
    void Save();
    void OpenRecent(std::size_t index);
    void ShowRecent();

    TForm& FForm;
    THooks FHooks;
    TRecentFiles FRecent;
    std::string FPlainTitle;
    std::string FFile;
    std::vector<int> FFileValues;
    TMenuItem* FSave = nullptr;
    TMenuItem* FRecentMenu = nullptr;
    std::vector<TMenuItem*> FRecentEntries;
};
