#pragma once

#include "board/BoardModel.h"
#include "framework/core/Exceptions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The board's options in the terms of a settings file: one value per option of the board's
// declaration, in its order (a radio group's item index; 0 off and 1 on for a check box).
struct TBoardOptions {
    std::vector<int> Values;

    // The declaration's start values.
    static TBoardOptions StartOf(const TBoardDeclaration& board);
    friend bool operator==(const TBoardOptions&, const TBoardOptions&) = default;
};

// A settings file or command-line value that cannot be used. The message names the file, the
// line and the key where they are known; Place() and Reason() give its two halves, when known,
// for a message of another form (the command line's "Settings: PLACE: REASON.").
class ESettingsError : public Exception {
public:
    using Exception::Exception;
    ESettingsError(const std::string& message, const std::string& place, const std::string& reason)
        : Exception(message), FPlace(place), FReason(reason) {}
    const std::string& Place() const { return FPlace; }
    const std::string& Reason() const { return FReason; }

private:
    std::string FPlace;
    std::string FReason;
};

// The file type of settings files: the name ending the save dialog proposes, and the dialogs'
// filters (files saved by earlier versions end in ".ini").
inline constexpr const char* SettingsFileExtension = ".ztsettings";
inline constexpr const char* SettingsFileDefaultName = "settings.ztsettings";
inline constexpr const char* SettingsFileFilters = "Settings files (*.ztsettings *.ini);;All files (*)";

// The functions below read and write the options of the board the declaration describes: the
// keys are its options' names, the values their words.

// Sets one option from its key and value in the file's words, in any letter case; throws
// ESettingsError naming the key for an unknown key or a value the key does not take.
void SetBoardOption(const TBoardDeclaration& board, TBoardOptions& options, const std::string& key,
                    const std::string& value);
// A "key=value" argument applied like a file line.
void SetBoardOptionAssignment(const TBoardDeclaration& board, TBoardOptions& options, const std::string& assignment);

// Whether options are settled is decided here, for settings files and --set values alike.
// The first rule answering a choice (not a press) that would change the values (one per option)
// were one of its "when" options chosen again: one of its "when" conditions and all its "if"
// conditions hold, and a "set" differs. -1 when the values are settled, as the rules leave them
// after every choice.
int RuleUnsettling(const TBoardDeclaration& board, const std::vector<int>& values);
// The reason the options are refused: the refusal of the rule RuleUnsettling names, or empty when
// they are settled.
std::string UnsettledReason(const TBoardDeclaration& board, const TBoardOptions& options);

// The options a settings file gives, starting from the given options for the keys it leaves
// out. Group names, keys and values are read in any letter case; a key given twice is refused,
// and so are options a rule would change. Throws ESettingsError naming the file, the line and the key.
TBoardOptions ReadBoardSettings(const TBoardDeclaration& board, const std::string& text, const TBoardOptions& start,
                                const std::string& fileName);
// The settings file for the options, with the board's model named.
std::string WriteBoardSettings(const TBoardDeclaration& board, const TBoardOptions& options);

// The model's options in a settings file's terms.
TBoardOptions BoardOptionsOf(const TBoardModel& model);
// Chooses the options one by one, in the order of a settings file's keys (the declaration's), so
// that the rules run as for the user's clicks; show receives what each choice changed.
void ApplyBoardOptions(TBoardModel& model, const TBoardOptions& options,
                       const std::function<void(const TBoardChange&)>& show);

// A settings text and the name its messages give it: a file's path, or "standard input".
struct TSettingsText {
    std::string Name;
    std::string Text;
};

// The summary "Settings --summary" prints: the board from its start values with the settings, when
// given, and then the "KEY=VALUE" assignments (its --set values, the last of a key counting) applied
// through the rules as a user's choices are. Throws ESettingsError when the settings cannot be read
// or an assignment used, or when the options they give are not settled (its place then "--set").
std::string SettingsSummary(const TBoardDeclaration& board, const std::optional<TSettingsText>& settings,
                            const std::vector<std::string>& assignments);
