// The setup controls include one another without a circle: a class pair (its header and source
// file) may include the headers of the pairs below it, never one that leads back to it.

#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
