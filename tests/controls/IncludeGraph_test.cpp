// The setup controls include one another without a circle: a class pair (its header and source
// file) may include the headers of the pairs below it, never one that leads back to it. The
// program's folders include only their own and lower ones (framework < driver < controls < app;
// board stands beside them on the framework's core alone), the framework's rooms only those their libraries link, and no include
// chain from controls/, app/ or board/ reaches a Qt header: Qt stays inside the framework.

#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using TGraph = std::map<std::string, std::set<std::string>>;

const fs::path ControlsFolder = CONTROLS_FOLDER;

// Class pair (file stem) -> the stems of the controls' headers that its two files include.
TGraph ReadIncludes(const fs::path& folder)
{
    static const std::regex Include(R"re(^\s*#\s*include\s*"controls/(\w+)\.h")re");
    TGraph graph;
    for (const auto& file : fs::directory_iterator(folder)) {
        const std::string extension = file.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        const std::string stem = file.path().stem().string();
        graph[stem];
        std::ifstream in(file.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, match, Include) && match[1] != stem)
                graph[stem].insert(match[1]);
    }
    return graph;
}

// One circle as the stems along it, first repeated last; empty when there is none.
std::vector<std::string> FindCircle(const TGraph& graph)
{
    enum TMark { Unvisited, OnPath, Done };
    std::map<std::string, TMark> marks;
    std::vector<std::string> path;
    std::vector<std::string> circle;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        marks[node] = OnPath;
        path.push_back(node);
        const auto edges = graph.find(node);
        if (edges != graph.end())
            for (const std::string& next : edges->second) {
                if (marks[next] == OnPath) {
                    circle.assign(std::find(path.begin(), path.end(), next), path.end());
                    circle.push_back(next);
                    return true;
                }
                if (marks[next] == Unvisited && visit(next))
                    return true;
            }
        path.pop_back();
        marks[node] = Done;
        return false;
    };
    for (const auto& [node, edges] : graph)
        if (marks[node] == Unvisited && visit(node))
            break;
    return circle;
}

std::string Joined(const std::vector<std::string>& stems)
{
    std::string text;
    for (const std::string& stem : stems)
        text += (text.empty() ? "" : " -> ") + stem;
    return text;
}

std::string JoinedPath(const std::vector<std::string>& files)
{
    return Joined(files);
}

const fs::path SourceFolder = SOURCE_FOLDER;

// The quoted and the angle-bracket includes of one file, in file order.
struct TIncludes {
    std::vector<std::string> Quoted;
    std::vector<std::string> System;
};

TIncludes ReadFileIncludes(const fs::path& file)
{
    static const std::regex Include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    TIncludes includes;
    std::ifstream in(file);
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, match, Include))
            (match[1] == "<" ? includes.System : includes.Quoted).push_back(match[2]);
    return includes;
}

bool IsQtHeader(const std::string& name)
{
    return !name.empty() && (name.front() == 'Q' || name.rfind("qt", 0) == 0);
}

// The first include chain from a file (a path below root) to a Qt header, as the files along it
// and the Qt header last; nullopt when there is none. Quoted includes are followed within root.
std::optional<std::vector<std::string>> QtChain(const fs::path& root, const std::string& file)
{
    std::set<std::string> seen{file};
    std::vector<std::string> path;
    std::function<bool(const std::string&)> visit = [&](const std::string& name) {
        path.push_back(name);
        const TIncludes includes = ReadFileIncludes(root / name);
        for (const std::string& header : includes.System)
            if (IsQtHeader(header)) {
                path.push_back("<" + header + ">");
                return true;
            }
        for (const std::string& header : includes.Quoted)
            if (fs::exists(root / header) && seen.insert(header).second && visit(header))
                return true;
        path.pop_back();
        return false;
    };
    if (visit(file))
        return path;
    return std::nullopt;
}

// The sources and headers of the folders below root, as paths relative to root.
std::vector<std::string> SourcesIn(const fs::path& root, const std::vector<std::string>& folders)
{
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto& file : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = file.path().extension().string();
            if (extension == ".h" || extension == ".cpp")
                files.push_back(fs::relative(file.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Every include chain from the folders' files to a Qt header, one "a -> b -> <QHeader>" each.
std::vector<std::string> QtChains(const fs::path& root, const std::vector<std::string>& folders)
{
    std::vector<std::string> chains;
    for (const std::string& file : SourcesIn(root, folders))
        if (const auto chain = QtChain(root, file))
            chains.push_back(JoinedPath(*chain));
    return chains;
}

// Which folders or framework rooms each one may include: its own and those beneath it.
const std::map<std::string, std::set<std::string>>& AllowedIncludes()
{
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        const std::set<std::string> framework{"framework/core", "framework/codecs", "framework/graphics",
                                              "framework/forms", "framework/qt", "framework/kernel",
                                              "framework/widgets", "framework/printing"};
        std::map<std::string, std::set<std::string>> rules{
            {"framework/core", {"framework/core"}},
            {"framework/codecs", {"framework/core", "framework/codecs"}},
            {"framework/graphics", {"framework/core", "framework/codecs", "framework/qt", "framework/graphics"}},
            {"framework/forms", {"framework/core", "framework/forms"}},
            {"framework/qt", {"framework/core", "framework/qt"}},
            {"framework/kernel",
             {"framework/core", "framework/codecs", "framework/graphics", "framework/qt", "framework/kernel"}},
            {"framework/widgets", framework},
            {"framework/printing", {"framework/printing"}},
            // The model links nothing of the layer: it includes only header-only core headers,
            // which the Qt check below keeps free of Qt.
            {"board", {"board", "framework/core"}},
        };
        rules["driver"] = framework;
        rules["driver"].insert("driver");
        rules["controls"] = rules["driver"];
        rules["controls"].insert("controls");
        rules["app"] = rules["controls"];
        rules["app"].insert({"app", "board"});
        return rules;
    }();
    return allowed;
}

// The folder or framework room a path lies in ("controls", "framework/kernel"); empty for others.
std::string PlaceOf(const std::string& path)
{
    const std::string::size_type slash = path.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string folder = path.substr(0, slash);
    if (folder != "framework")
        return AllowedIncludes().count(folder) ? folder : std::string();
    const std::string::size_type room = path.find('/', slash + 1);
    return room == std::string::npos ? std::string() : path.substr(0, room);
}

// Every include of a folder's file into a folder or room above it, one "file includes header" each.
std::vector<std::string> WrongWayIncludes(const fs::path& root)
{
    std::vector<std::string> wrong;
    for (const std::string& file : SourcesIn(root, {"framework", "driver", "controls", "app", "board"})) {
        const std::string place = PlaceOf(file);
        const auto allowed = AllowedIncludes().find(place);
        if (allowed == AllowedIncludes().end())
            continue;
        for (const std::string& header : ReadFileIncludes(root / file).Quoted)
            if (const std::string target = PlaceOf(header); !target.empty() && !allowed->second.count(target))
                wrong.push_back(file + " includes " + header);
    }
    return wrong;
}

// A small source tree written into a temporary folder for the checks to read.
class TSourceTree {
public:
    TSourceTree() : FRoot(fs::temp_directory_path() / ("IncludeGraph_test." + std::to_string(::getpid())))
    {
        fs::remove_all(FRoot);
    }
    ~TSourceTree() { fs::remove_all(FRoot); }
    void Write(const std::string& file, const std::string& text)
    {
        fs::create_directories((FRoot / file).parent_path());
        std::ofstream(FRoot / file) << text;
    }
    const fs::path& Root() const { return FRoot; }

private:
    fs::path FRoot;
};

TEST(IncludeGraph, FindsACircleWhereOneIs)
{
    const TGraph graph{{"A", {"B"}}, {"B", {"C"}}, {"C", {"A"}}, {"D", {"A"}}};
    EXPECT_EQ(Joined(FindCircle(graph)), "A -> B -> C -> A");
    EXPECT_TRUE(FindCircle({{"A", {"B"}}, {"B", {}}, {"C", {"A", "B"}}}).empty());
}

TEST(IncludeGraph, TheControlsIncludeNoCircle)
{
    const TGraph graph = ReadIncludes(ControlsFolder);
    ASSERT_TRUE(graph.count("BoardHighlight") && graph.count("BoardImage")) << ControlsFolder << " was not read";
    EXPECT_TRUE(graph.at("BoardImage").count("BoardHighlight")) << "the board image knows the highlights it carries";
    const std::vector<std::string> circle = FindCircle(graph);
    EXPECT_TRUE(circle.empty()) << Joined(circle);
}

TEST(IncludeGraph, ThePopupAndTheMenuKnowNothingOfTheHighlightOrTheBoard)
{
    const TGraph graph = ReadIncludes(ControlsFolder);
    for (const std::string lower : {"PopupForm", "HighlightMenu", "HighlightHost"})
        for (const std::string upper : {"BoardHighlight", "BoardImage"})
            EXPECT_FALSE(graph.at(lower).count(upper)) << lower << " includes " << upper;
}

TEST(IncludeGraph, FindsAChainToQtAndAWrongWayInclude)
{
    TSourceTree tree;
    tree.Write("framework/graphics/Picture.h", "#pragma once\n#include \"framework/core/Types.h\"\n#include <QImage>\n");
    tree.Write("framework/core/Types.h", "#pragma once\n#include <string>\n");
    tree.Write("framework/kernel/Form.h", "#pragma once\n#include \"framework/core/Types.h\"\n");
    tree.Write("controls/Board.h", "#pragma once\n#include \"framework/kernel/Form.h\"\n#include \"framework/graphics/Picture.h\"\n");
    tree.Write("controls/Board.cpp", "#include \"controls/Board.h\"\n#include \"app/Main.h\"\n");
    tree.Write("app/Main.h", "#pragma once\n#include \"controls/Board.h\"\n");
    tree.Write("board/Rules.h", "#pragma once\n#include <vector>\n");
    tree.Write("framework/core/Files.cpp", "#include \"framework/kernel/Form.h\"\n");

    EXPECT_EQ(QtChains(tree.Root(), {"controls", "app", "board"}),
              (std::vector<std::string>{"app/Main.h -> controls/Board.h -> framework/graphics/Picture.h -> <QImage>",
                                        "controls/Board.cpp -> controls/Board.h -> framework/graphics/Picture.h -> <QImage>",
                                        "controls/Board.h -> framework/graphics/Picture.h -> <QImage>"}));
    EXPECT_EQ(WrongWayIncludes(tree.Root()),
              (std::vector<std::string>{"controls/Board.cpp includes app/Main.h",
                                        "framework/core/Files.cpp includes framework/kernel/Form.h"}));
}

TEST(IncludeGraph, NoChainFromTheProgramsFoldersReachesQt)
{
    ASSERT_TRUE(fs::exists(SourceFolder / "controls/BoardImage.h")) << SourceFolder << " was not read";
    for (const std::string& chain : QtChains(SourceFolder, {"controls", "app", "board"}))
        ADD_FAILURE() << chain;
}

TEST(IncludeGraph, NoFolderIncludesAHigherOne)
{
    ASSERT_TRUE(fs::exists(SourceFolder / "framework/kernel/Application.h")) << SourceFolder << " was not read";
    for (const std::string& include : WrongWayIncludes(SourceFolder))
        ADD_FAILURE() << include;
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
