// Where the board's declaration comes from: the embedded one is only read at start (the build checked
// it in full), a board folder's is read and checked in full, its rules tried from every state.
#include "app/BoardFiles.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"
#include "framework/core/Resources.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Everything a declaration says, one line per bank, option, value and rule.
std::string Dump(const TBoardDeclaration& board)
{
    std::ostringstream text;
    text << "board " << board.Board << "\n";
    for (const TBankDeclaration& bank : board.Banks)
        text << "bank " << bank.Id << " " << bank.Switches << " " << bank.Popup << " \"" << bank.Title << "\" "
             << bank.Press << " line " << bank.Line << "\n";
    for (const TOptionDeclaration& option : board.Options) {
        text << "option " << option.Kind << " " << option.Id << " " << option.Control << " \"" << option.Caption
             << "\" \"" << option.Group << "\" bank " << option.Bank << " start " << option.Start << " line "
             << option.Line << "\n";
        for (const TOptionValue& value : option.Values) {
            text << "  value \"" << value.Caption << "\" " << value.Word << " line " << value.Line << ":";
            for (const TSwitchSetting& setting : value.Switches)
                text << " " << setting.Switch << "=" << setting.On;
            text << "\n";
        }
    }
    const auto conditions = [&](const char* what, const std::vector<TOptionCondition>& list) {
        for (const TOptionCondition& condition : list)
            text << "  " << what << " " << board.Describe(condition) << "\n";
    };
    for (const TRuleDeclaration& rule : board.Rules) {
        text << "rule " << rule.Name << " line " << rule.Line << " press " << rule.PressBank << " refuse \""
             << rule.Refusal << "\"\n";
        conditions("when", rule.When);
        conditions("if", rule.If);
        conditions("set", rule.Set);
        for (const TRuleSentence& sentence : rule.Sentences) {
            conditions("say if", sentence.Conditions);
            text << "  say \"" << sentence.Text << "\" line " << sentence.Line << "\n";
        }
    }
    return text.str();
}

class BoardFolder : public ::testing::Test {
protected:
    // A board folder holding only a declaration.
    std::string Folder(const std::string& declaration)
    {
        const std::string folder = FTemporary.path().toStdString();
        WriteFileAtomically(folder + "/" + TBoardFiles::DeclarationName, declaration);
        return folder;
    }

    QTemporaryDir FTemporary;
};

// The embedded declaration as the program reads it at start, without trying its states, is the
// declaration that the full check of the same text gives: its banks, options, start values and rules.
TEST_F(BoardFolder, HoldingTheEmbeddedDeclarationGivesWhatTheProgramReads)
{
    const std::optional<std::string> text = ReadEmbeddedResource(TBoardFiles::DeclarationName);
    ASSERT_TRUE(text);
    const TBoardDeclaration checked = TBoardFiles(Folder(*text)).Declaration();
    const TBoardDeclaration read = TBoardFiles().Declaration();
    EXPECT_EQ(Dump(read), Dump(checked));
    EXPECT_EQ(read.Board, "ZT-CARRIER-X");
    EXPECT_EQ(read.Options.size(), 8u);
    EXPECT_EQ(read.Rules.size(), 3u);
}

// A board folder's declaration is read and checked once, by whichever copy asks first: the file
// replaced afterwards by one that cannot be used changes nothing for them.
TEST_F(BoardFolder, IsReadOnceForEveryCopy)
{
    const std::string folder = Folder(ReadFileContent(SECOND_BOARD_FOLDER "/Board.rules"));
    const TBoardFiles files(folder);
    const TBoardFiles copy = files;
    EXPECT_EQ(copy.Declaration().Board, "TEST-SUPPLY");
    Folder("board TEST-SUPPLY\nno bank\n");
    EXPECT_EQ(&files.Declaration(), &copy.Declaration());
    EXPECT_EQ(files.Declaration().Board, "TEST-SUPPLY");
    EXPECT_THROW(TBoardFiles(folder).Declaration(), Exception);
}

// Rules that undo each other are seen only by trying them: the text reads well, yet a folder holding
// it is refused, both when the window is about to open (Check) and by the declaration itself.
TEST_F(BoardFolder, WhoseRulesUndoEachOtherIsRefusedNamingTheFileAndTheLine)
{
    const std::string rules = ReadFileContent(SECOND_BOARD_FOLDER "/Board.rules") +
                              "\nrule FanMeansTwelveVolts\n"
                              "  when fan = on\n"
                              "  set volts = \"12 V\"\n"
                              "  say \"The fan runs on 12 V.\"\n";
    EXPECT_NO_THROW(ReadBoardDeclaration(rules, "Board.rules"));
    std::filesystem::copy(SECOND_BOARD_FOLDER, FTemporary.path().toStdString(),
                          std::filesystem::copy_options::recursive);
    const TBoardFiles files(Folder(rules));
    const std::string expected = "Board declaration " + files.PathOf("Board.rules") +
                                 ", line 23: the rule \"FanMeansTwelveVolts\" (line 23) sets volts = 12 V, undoing "
                                 "the choice itself: the rules contradict each other.";
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"Declaration", [&files] { files.Declaration(); }},
        {"Check", [&files] { files.Check(); }},
    };
    for (const auto& [name, load] : paths) {
        try {
            load();
            ADD_FAILURE() << name << " accepted the folder";
        } catch (const Exception& error) {
            EXPECT_EQ(std::string(error.what()), expected) << name;
        }
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
