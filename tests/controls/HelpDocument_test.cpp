/*
 * Checks the RTF that BuildHelpDocument puts together, first byte for byte and then as a reader
 * shows it. Heading, Body, Note and CardList spell out the expected pieces, and each table case
 * joins them in the order the document must have: heading, body, optional note, optional card
 * list, closing brace. The expected names are escaped by hand, so a mistake in RtfEscape can't
 * hide itself. The last test runs a document through ReadRtf and looks at the plain text alone.
 */
#include "controls/HelpDocument.h"

#include "framework/kernel/Application.h"
#include "framework/codecs/RtfReader.h"
#include "support/TestMain.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <string>

namespace {

// The document's pieces, spelled out as the help must read.
std::string Heading(const std::string& company, const std::string& card, bool series)
{
    // The group opened by "{\rtf1" is left open, so each expected document adds the final "}"
    // itself. The colour table starts with a real entry, which makes \cf0 grey and \cf1 to \cf3
    // yellow, blue and red. \fs counts half points: 32 is 16 points, 24 is 12. The space after \b
    // only ends that control word, so with an empty company the space before the card still counts
    // as text.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
           "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
           "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\cf0\r\n"
           "\\fs32 {\\b "
           + company + " " + card + (series ? " Series" : "") + " Settings Program}\\fs24";
}

const std::string Body =
    "\r\n\\par\\par This program will help you configure the option jumpers and settings associated with this "
    "product. You should have the product in-hand when first using this program."
    "\r\n\\par\\par {\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches."
    "\r\n\\par\\par {\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard "
    "and optional features of the product family."
    "\r\n\\par\\par {\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
    "actually controlling the hardware device. Run this settings program again once the card is installed. "
    "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform the "
    "{\\cf3 calibration circles}."
    "\r\n\\par\\par Mouse over the highlight circles to see configuration or information popups for "
    "{\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain "
    "on-screen. You can have all or as many of these popups onscreen at the same time as you desire.";

// After \emdash the first space ends the control word and the second one is shown.
const std::string Note =
    "\r\n\\par\\par {\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
    "configuration options for each port are handled identically; this program only shows the setup once, but "
    "you need to perform this setup for each group of options on your device.";

// Puts the card in unchanged at both places, so a name with RTF characters must be passed already
// escaped.
std::string CardList(const std::string& card)
{
    return "\r\n\\par\\par To see a list of " + card + " cards installed, click \"Display " + card
           + " Cards Installed\" under the File menu.";
}

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits or underscores. The three flags in the values switch, in order, " Series", the note and
// the card list.
struct DocumentCase {
    const char* name;
    THelpDocumentValues values;
    std::string expected;
};

class HelpDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(HelpDocumentTest, IsAssembledByteForByte)
{
    EXPECT_EQ(BuildHelpDocument(GetParam().values), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HelpDocumentTest,
    ::testing::Values(
        DocumentCase{"BoardSettings", {"TELMO", "ZT-CARRIER-X", true, true, false},
                     Heading("TELMO", "ZT-CARRIER-X", true) + Body + Note + "}"},
        DocumentCase{"SinglePort", {"TELMO", "ZT-CARRIER-X", true, false, false},
                     Heading("TELMO", "ZT-CARRIER-X", true) + Body + "}"},
        DocumentCase{"CardListAfterTheNote", {"TELMO", "ZT-CARRIER-X", true, true, true},
                     Heading("TELMO", "ZT-CARRIER-X", true) + Body + Note + CardList("ZT-CARRIER-X") + "}"},
        DocumentCase{"CardListWithoutNote", {"TELMO", "ZT-CARRIER-X", true, false, true},
                     Heading("TELMO", "ZT-CARRIER-X", true) + Body + CardList("ZT-CARRIER-X") + "}"},
        DocumentCase{"NoSeries", {"TELMO", "ZT-CARRIER-X", false, true, false},
                     Heading("TELMO", "ZT-CARRIER-X", false) + Body + Note + "}"},
        DocumentCase{"EmptyCompanyKeepsTheSpace", {"", "ZT-CARRIER-X", true, false, false},
                     Heading("", "ZT-CARRIER-X", true) + Body + "}"},
        DocumentCase{"NamesAreEscaped", {"A{B}\\C", "Z}\\{", true, false, true},
                     Heading("A\\{B\\}\\\\C", "Z\\}\\\\\\{", true) + Body + CardList("Z\\}\\\\\\{") + "}"}),
    [](const auto& info) { return info.param.name; });

// The literals double each backslash for C++: the last case passes two backslashes and expects
// four.
TEST(RtfEscape, EscapesBackslashAndBracesOnly)
{
    EXPECT_EQ(RtfEscape(""), "");
    EXPECT_EQ(RtfEscape("ZT-CARRIER-X (rev. 2)"), "ZT-CARRIER-X (rev. 2)");
    EXPECT_EQ(RtfEscape("{a\\b}"), "\\{a\\\\b\\}");
    EXPECT_EQ(RtfEscape("\\\\"), "\\\\\\\\");
}

// The text of every block, blocks joined by '\n'.
std::string PlainBlocks(const std::string& rtf)
{
    QTextDocument document;
    ReadRtf(QByteArray::fromStdString(rtf), document);
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts.join(u'\n').toStdString();
}

TEST(HelpDocument, NamesWithRtfCharactersShowAsWrittenAndLeaveTheDocumentWhole)
{
    // Left unescaped, these names would open a bold group, start a new paragraph and close the
    // document's group early. All three flags are on, so there are eight pieces of text with seven
    // gaps of two \par each, which gives the 14 line breaks counted below.
    const std::string plain = PlainBlocks(BuildHelpDocument({"A{\\b B}", "C\\par}{D", true, true, true}));
    EXPECT_EQ(plain.substr(0, plain.find('\n')), "A{\\b B} C\\par}{D Series Settings Program");
    // Heading, five paragraphs, the note and the card list, each after an empty line.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 14);
    EXPECT_NE(plain.find("To see a list of C\\par}{D cards installed, click \"Display C\\par}{D Cards Installed\""),
              std::string::npos);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
