/*
 * Checks an RTF reader that fills a QTextDocument, comparing the blocks of text and the character
 * formats it produces. Tests pass RTF through Read and inspect the fixture's document: BlockTexts
 * gives the text with its paragraph breaks, FormatOf the format of a run found by its text. Tables
 * of small inputs cover decoding, formatting and malformed data, and a complete help document
 * covers them together. Several tests read repeatedly into the same document, so they also rely on
 * a read replacing what was there.
 */
#include "framework/codecs/RtfReader.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <string>

namespace {

// The help document the program shows, byte for byte as it is stored (CR LF line ends).
const char* const HelpDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;\\red255\\green64\\blue64;}"
    "\\viewkind4\\uc1\\pard\\f0\\cf0\r\n"
    "\\fs32 {\\b TELMO ZT-CARRIER-X Series Settings Program}\\fs24\r\n"
    "\\par\\par This program will help you configure ...\r\n"
    "\\par\\par {\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\r\n"
    "\\par\\par {\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration options ...}";

// A font table and a colour table whose first entry is "auto".
const std::string Tables =
    "{\\fonttbl{\\f0\\fswiss Verdana;}{\\f1\\fmodern\\fcharset0 Courier New;}{\\f2 Caf\\'e9;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

class RtfReaderTest : public ::testing::Test {
protected:
    // The bytes go in unchanged, without any text decoding, so raw Windows-1252 bytes reach the
    // reader as written.
    void Read(const std::string& rtf) { ReadRtf(QByteArray::fromStdString(rtf), Document); }

    // The text of every block, blocks joined by '\n'; line separators and other characters kept as read.
    QString BlockTexts() const
    {
        // A line break inside a paragraph stays in the block's text as U+2028, so it can be told
        // from a paragraph break, which appears as '\n'.
        QStringList texts;
        for (QTextBlock block = Document.begin(); block.isValid(); block = block.next())
            texts << block.text();
        return texts.join(u'\n');
    }

    // The format of the first fragment whose text contains `needle`.
    QTextCharFormat FormatOf(const QString& needle) const
    {
        for (QTextBlock block = Document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().contains(needle))
                    return it.fragment().charFormat();
        // Records the failure but goes on; the caller then gets an empty format and its own checks
        // fail as well.
        ADD_FAILURE() << "no text run contains \"" << needle.toStdString() << "\" in \""
                      << BlockTexts().toStdString() << "\"";
        return {};
    }

    QTextDocument Document;
};

// Gives an empty string when the format names no family, which is what the unknown font case
// expects.
QString Family(const QTextCharFormat& format) { return format.fontFamilies().toStringList().value(0); }

bool IsBold(const QTextCharFormat& format) { return format.fontWeight() == QFont::Bold; }

QColor Foreground(const QTextCharFormat& format)
{
    // An unset foreground still returns a brush with a black colour, so the property is tested
    // first; the invalid QColor then means that no colour was set.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

TEST_F(RtfReaderTest, HelpDocumentHasItsParagraphsSeparatedByEmptyOnes)
{
    Read(HelpDocument);
    // Each pair of \par words ends one paragraph and leaves an empty one behind it, hence the
    // blank lines.
    const QString expected = QString::fromUtf8(
        "TELMO ZT-CARRIER-X Series Settings Program\n"
        "\n"
        "This program will help you configure ...\n"
        "\n"
        "Yellow circles provide information on configuring jumpers and switches.\n"
        "\n"
        "Note: Make sure to set the jumpers for each option group \u2014 the configuration options ...");
    EXPECT_EQ(BlockTexts(), expected);
}

TEST_F(RtfReaderTest, HelpDocumentIsVerdanaThroughout)
{
    Read(HelpDocument);
    int runs = 0;
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it, ++runs)
            EXPECT_EQ(Family(it.fragment().charFormat()), "Verdana") << it.fragment().text().toStdString();
    // One run each for the title and the second text, and two each for the last two paragraphs,
    // where a bold group ends. Empty paragraphs have no runs. The count also keeps the loop from
    // passing on an empty document.
    EXPECT_EQ(runs, 6);
}

TEST_F(RtfReaderTest, HelpDocumentRunsHaveTheirSizeWeightAndColour)
{
    struct Run {
        const char* text;
        double points;
        bool bold;
        QColor colour;
    };
    const QColor grey(64, 64, 64);
    // \fs counts half-points, so \fs32 is 16 pt and \fs24 is 12 pt. This colour table has no empty
    // first entry, so \cf0 is a real colour, the grey; text after a closed group returns to it.
    const Run runs[] = {
        {"TELMO ZT-CARRIER-X Series Settings Program", 16, true, grey},
        {"This program will help you configure ...", 12, false, grey},
        {"Yellow circles", 12, true, QColor(255, 255, 64)},
        {" provide information", 12, false, grey},
        {"Note:", 16, true, grey},
        {" Make sure to set", 12, false, grey},
    };
    Read(HelpDocument);
    for (const Run& run : runs) {
        SCOPED_TRACE(run.text);
        const QTextCharFormat format = FormatOf(QString::fromUtf8(run.text));
        EXPECT_DOUBLE_EQ(format.fontPointSize(), run.points);
        EXPECT_EQ(IsBold(format), run.bold);
        EXPECT_EQ(Foreground(format), run.colour);
    }
}

TEST_F(RtfReaderTest, TextIsDecodedAsRead)
{
    struct Case {
        // Shown by SCOPED_TRACE with a failure, since all the cases run inside one test.
        const char* name;
        std::string rtf;
        const char* text; // UTF-8
    };
    const Case cases[] = {
        {"plain text", "{\\rtf1 Hello world}", "Hello world"},
        {"escaped symbols", "{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}"},
        {"one space after a word is its delimiter", "{\\rtf1 \\b bold\\b0  two}", "bold two"},
        {"a number ends a word", "{\\rtf1 \\fs24x}", "x"},
        {"a hyphen without digits is text", "{\\rtf1 \\foo-bar}", "-bar"},
        {"a negative number belongs to the word", "{\\rtf1 \\li-20 x}", "x"},
        {"CR and LF are not text", "{\\rtf1 a\r\nb\rc\nd}", "abcd"},
        {"hex escapes are Windows-1252", "{\\rtf1 \\'e9\\'80\\'93q\\'94}", "\u00e9\u20ac\u201cq\u201d"},
        {"raw bytes are Windows-1252", "{\\rtf1 caf\xe9 \x80\x97}", "caf\u00e9 \u20ac\u2014"},
        {"typographic words", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         "\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
        {"typographic spaces", "{\\rtf1 a\\emspace b\\enspace c\\qmspace d}", "a\u2003b\u2002c\u2005d"},
        {"em dash keeps one of two spaces", "{\\rtf1 a \\emdash  b}", "a \u2014 b"},
        {"tab and line break", "{\\rtf1 a\\tab b\\line c}", "a\tb\u2028c"},
        {"non-breaking space", "{\\rtf1 a\\~b}", "a\u00a0b"},
        {"unicode skips one fallback", "{\\rtf1 \\u8212?x}", "\u2014x"},
        {"uc2 skips a hex escape and a byte", "{\\rtf1 \\uc2\\u8212\\'97?x}", "\u2014x"},
        {"uc0 skips nothing", "{\\rtf1 \\uc0\\u8212 x}", "\u2014x"},
        {"negative unicode wraps to 16 bits", "{\\rtf1 \\u-4064?}", "\uf020"},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "\U0001F600"},
        {"uc is restored at group end", "{\\rtf1 {\\uc0 a}\\u233?b}", "a\u00e9b"},
        {"a group start ends the fallback", "{\\rtf1 \\uc3\\u233{x}y}", "\u00e9xy"},
        {"a group end ends the fallback", "{\\rtf1 {\\u233}xy}", "\u00e9xy"},
        {"line ends do not count as fallback", "{\\rtf1 \\u233\r\n?x}", "\u00e9x"},
        {"starred destination is skipped", "{\\rtf1 a{\\*\\generator Writer 1.0;}b}", "ab"},
        {"known destinations are skipped", "{\\rtf1 {\\info{\\title T}{\\author A}}a{\\stylesheet{\\s0 Normal;}}b}", "ab"},
        {"unknown words are skipped", "{\\rtf1 \\zzunknown12 a\\qc b}", "ab"},
        {"field result is shown", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"paragraphs", "{\\rtf1 a\\par b\\par\\par c}", "a\nb\n\nc"},
        {"backslash before a line end is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
        {"binary data holds braces", "{\\rtf1 {\\pict\\bin3 }{\\}x}", "x"},
        {"binary data is not text", "{\\rtf1 a\\bin2 {}b}", "ab"},
        {"text after the final brace is ignored", "{\\rtf1 a}b}{", "a"},
        {"control characters are dropped", "{\\rtf1 a\x01\x7f" "b\\'07c}", "abc"},
        {"empty document", "{\\rtf1}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document still holds the previous case's text, so a read that appended would fail
        // from the second case on.
        Read(c.rtf);
        EXPECT_EQ(BlockTexts(), QString::fromUtf8(c.text));
    }
}

TEST_F(RtfReaderTest, RunsGetFontSizeWeightAndColour)
{
    struct Case {
        const char* name;
        std::string body; // placed after the tables; the run to inspect is "x"
        const char* family;
        double points;
        bool bold;
        bool italic;
        QColor colour; // invalid: no colour set, the default applies
    };
    const QColor red(255, 0, 0);
    // The colour table opens with an empty entry, so 0 is automatic, 1 red and 2 blue, while 7 and
    // -1 lie outside it and set no colour. \fs30 is 30 / 2 = 15 pt; \fs99999 would be 49999.5 pt
    // and is held at 1638. Numbers too long for an integer must end at a limit as well and not
    // wrap round. The text before a tested run is "a", so that "x" marks a single place.
    const Case cases[] = {
        {"defaults", "x", "Verdana", 12, false, false, {}},
        {"font number", "\\f1 x", "Courier New", 12, false, false, {}},
        {"font name with a hex escape", "\\f2 x", "Caf\u00e9", 12, false, false, {}},
        {"unknown font sets no family", "\\f9 x", "", 12, false, false, {}},
        {"default font", "\\deff1 x", "Courier New", 12, false, false, {}},
        {"size in half-points", "\\fs30 x", "Verdana", 15, false, false, {}},
        {"zero size falls back to 12 pt", "\\fs0 x", "Verdana", 12, false, false, {}},
        {"huge size is clamped", "\\fs99999 x", "Verdana", 1638, false, false, {}},
        {"overlong number is clamped", "\\fs99999999999999999999 x", "Verdana", 1638, false, false, {}},
        {"overlong negative number", "\\cf-99999999999999999999 x", "Verdana", 12, false, false, {}},
        {"bold", "\\b x", "Verdana", 12, true, false, {}},
        {"bold with 1", "\\b1 x", "Verdana", 12, true, false, {}},
        {"bold off", "\\b\\b0 x", "Verdana", 12, false, false, {}},
        {"italic", "\\i x", "Verdana", 12, false, true, {}},
        {"italic off", "\\i\\i0 x", "Verdana", 12, false, false, {}},
        {"colour 1", "\\cf1 x", "Verdana", 12, false, false, red},
        {"colour 2", "\\cf2 x", "Verdana", 12, false, false, QColor(0, 0, 255)},
        {"auto colour", "\\cf1\\cf0 x", "Verdana", 12, false, false, {}},
        {"colour out of range", "\\cf7 x", "Verdana", 12, false, false, {}},
        {"negative colour", "\\cf-1 x", "Verdana", 12, false, false, {}},
        {"group restores formatting", "{\\b\\i\\cf1\\fs40\\f1 a}x", "Verdana", 12, false, false, {}},
        {"group inherits formatting", "\\b\\cf1{\\i x}", "Verdana", 12, true, true, red},
        {"plain resets formatting", "\\b\\i\\cf1\\fs40\\f1\\plain x", "Verdana", 12, false, false, {}},
        {"plain returns to the default font", "\\deff1\\f0\\plain x", "Courier New", 12, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The body follows \deff0 and the tables, so a case with \deff1 changes the default font
        // after the fonts are known.
        Read("{\\rtf1\\ansi\\deff0" + Tables + c.body + "}");
        const QTextCharFormat format = FormatOf("x");
        EXPECT_EQ(Family(format), QString::fromUtf8(c.family));
        EXPECT_DOUBLE_EQ(format.fontPointSize(), c.points);
        EXPECT_EQ(IsBold(format), c.bold);
        EXPECT_EQ(format.fontItalic(), c.italic);
        EXPECT_EQ(Foreground(format), c.colour);
    }
}

TEST_F(RtfReaderTest, FontTableEntriesNeedNoGroupsAndAreTrimmed)
{
    // These entries are separated by semicolons alone. One space ends \froman, so the second
    // space, the one before the semicolon and the line end between entries would be part of a name
    // if it were not trimmed.
    Read("{\\rtf1{\\fonttbl\\f0\\fnil Arial;\r\n\\f1\\froman  Times New Roman ;}{\\f1 a}\\f0 b}");
    EXPECT_EQ(Family(FormatOf("a")), "Times New Roman");
    EXPECT_EQ(Family(FormatOf("b")), "Arial");
    EXPECT_EQ(BlockTexts(), "ab");
}

TEST_F(RtfReaderTest, ReadingReplacesTheDocument)
{
    // Two paragraphs of old text, so that a leftover block would show as well as leftover
    // characters.
    Document.setPlainText("old\ntext");
    Read("{\\rtf1 new}");
    EXPECT_EQ(BlockTexts(), "new");
}

// All insertions form one edit, so a single undo takes the whole text away.
TEST_F(RtfReaderTest, ReadingIsOneEdit)
{
    // Uses several formats and a paragraph break, which would be separate undo steps if they were
    // inserted one by one.
    Read("{\\rtf1 a{\\b b}c\\par d}");
    ASSERT_EQ(BlockTexts(), "abc\nd");
    Document.undo();
    EXPECT_TRUE(Document.isEmpty());
    // No earlier step may remain either, or a second undo could bring back a state from before the
    // read.
    EXPECT_FALSE(Document.isUndoAvailable());
}

TEST_F(RtfReaderTest, MalformedInputRaisesAndLeavesTheDocumentEmpty)
{
    struct Case {
        const char* name;
        std::string rtf;
        const char* message; // part of the error message
    };
    // Each input has one defect. In "too deep" the outer brace and 300 inner ones match the 301
    // closing braces, so depth is the sole reason to fail. "binary data past the end" announces
    // 100 bytes where one is left, and the brace in it counts as data, not as a group end.
    const Case cases[] = {
        {"empty", "", "Not an RTF"},
        {"plain text", "hello", "Not an RTF"},
        {"cut header", "{\\rt", "Not an RTF"},
        {"text before the header", " {\\rtf1 x}", "Not an RTF"},
        {"missing final brace", "{\\rtf1 abc", "Unbalanced"},
        {"unclosed inner group", "{\\rtf1 {\\b abc}", "Unbalanced"},
        {"binary data past the end", "{\\rtf1 \\bin100 }", "Unbalanced"},
        {"ends with a backslash", "{\\rtf1 abc\\", "backslash"},
        {"cut hex escape", "{\\rtf1 \\'4", "hex"},
        {"bad hex digits", "{\\rtf1 \\'zz}", "hex"},
        {"too deep", "{\\rtf1 " + std::string(300, '{') + std::string(301, '}'), "nested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old text is put in first, so that an empty document afterwards shows that the failed
        // read cleared it.
        Document.setPlainText("old text");
        try {
            Read(c.rtf);
            // Not fatal, so the remaining cases still run. An exception of another type is not
            // caught here and ends the test as a failure.
            ADD_FAILURE() << "no ERtfError";
        } catch (const ERtfError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_TRUE(Document.isEmpty());
    }
}

TEST_F(RtfReaderTest, NestingIsLimitedTo256Groups)
{
    // The outer RTF group counts towards the depth: 255 inner groups make 256, which is accepted,
    // and 256 make 257, which is refused.
    auto nested = [](int inner) {
        return "{\\rtf1 " + std::string(inner, '{') + "x" + std::string(inner, '}') + "}";
    };
    Read(nested(255));
    EXPECT_EQ(BlockTexts(), "x");
    EXPECT_THROW(Read(nested(256)), ERtfError);
}

} // namespace

int main(int argc, char** argv)
{
    // Lets the tests run without a display, but keeps a platform the user has chosen. It must come
    // before the application object, which reads the variable when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's font and text classes need this object, so it is created before the tests and lives
    // until they have finished. It also removes Qt's own options from argv before GoogleTest reads
    // the rest.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
