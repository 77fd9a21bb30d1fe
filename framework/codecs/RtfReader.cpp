/*
 * Turns RTF bytes into formatted text in a Qt document. Read walks the bytes once and sends
 * braces, control words and plain characters to their handlers, while a stack of group states
 * holds the current formatting and destination. Shown text gathers in FPending and is inserted by
 * Flush, which must run before the formatting changes. Font and colour table groups fill lookup
 * tables instead, and CurrentFormat consults these at each insertion. A fault is thrown as
 * ERtfError, and ReadRtf then empties the document.
 */
#include "framework/codecs/RtfReader.h"

#include "framework/core/CharClass.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t MaxGroupDepth = 256;
// Sizes are in half points as in \fs, so this is 12 points.
constexpr int DefaultHalfPoints = 24;
constexpr int MaxHalfPoints = 3276;
constexpr int MaxParameter = 1'000'000'000;

// Where the text of a group goes.
enum class Destination { Text, FontTable, ColourTable, Skip };

// The character formatting and destination a group saves and restores.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = DefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    int colour = -1; // -1: the default colour
    int unicodeSkip = 1;
};

// Windows-1252 code points of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t DecodeCp1252(unsigned char byte)
{
    // Byte 0x93 becomes 0x201C, while 0xE9 lies outside the table and keeps its value.
    if (byte >= 0x80 && byte <= 0x9F)
        return Cp1252High[byte - 0x80];
    return byte;
}

// Control words that stand for one character.
const std::map<std::string_view, char16_t>& SpecialCharacters()
{
    static const std::map<std::string_view, char16_t> characters = {
        {"tab", u'\t'},         {"line", 0x2028},       {"emdash", 0x2014},
        {"endash", 0x2013},     {"bullet", 0x2022},     {"lquote", 0x2018},
        {"rquote", 0x2019},     {"ldblquote", 0x201C},  {"rdblquote", 0x201D},
        {"emspace", 0x2003},    {"enspace", 0x2002},    {"qmspace", 0x2005}};
    return characters;
}

// Destinations whose content is never shown.
bool IsSkippedDestination(std::string_view word)
{
    // Matched as whole words. Groups nested in such a destination inherit the skipping, since a
    // new group starts as a copy of its parent.
    static constexpr std::string_view words[] = {
        "info", "stylesheet", "pict", "object", "objdata", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "ftnsep", "ftnsepc", "ftncn",
        "aftnsep", "aftnsepc", "aftncn", "listtable", "listoverridetable", "revtbl", "rsidtbl",
        "filetbl", "xmlnstbl", "generator", "themedata", "colorschememapping", "latentstyles",
        "datastore", "pgdsctbl", "nonshppict", "xe", "tc", "txe", "rxe", "fldinst", "author",
        "title", "subject", "keywords", "comment", "operator", "doccomm", "creatim", "revtim",
        "printim", "buptim", "private"};
    return std::ranges::find(words, word) != std::end(words);
}

// Characters a document never gets: control codes, and the markers the text document
// uses internally for frames and embedded objects.
bool IsShowable(char16_t c)
{
    // The tab lies below 0x20, so it must be let through before the control codes are refused.
    if (c == u'\t' || c == 0x2028)
        return true;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    return c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC;
}


int HexValue(char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Groups all insertions into one edit: within it the cursor does not lay out the
// block again after each insertion, which would make reading quadratic.
class EditBlock {
public:
    explicit EditBlock(QTextCursor& cursor) : FCursor(cursor) { FCursor.beginEditBlock(); }
    // Runs on exceptions too, so the edit is closed before ReadRtf clears the document.
    ~EditBlock() { FCursor.endEditBlock(); }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    QTextCursor& FCursor;
};

// Reads one RTF text into a text document: a lexer over the bytes and a stack of group states.
class RtfReader {
public:
    RtfReader(const QByteArray& rtf, QTextDocument& document);
    void Read();

private:
    bool AtEnd() const { return FPos >= FRtf.size(); }
    // Neither Peek nor Next checks the end; the caller must test AtEnd first.
    char Peek() const { return FRtf[FPos]; }
    char Next() { return FRtf[FPos++]; }
    // Needs an open group. The required opening brace pushes the first state, and Read returns as
    // soon as the last one is popped.
    GroupState& State() { return FStates.back(); }

    void OpenGroup();
    bool CloseGroup();
    void ReadControl();
    void ReadControlWord();
    int ReadParameter(bool& hasParameter);
    void ReadHexEscape();
    void ControlSymbol(char symbol);
    void ControlWord(const std::string& word, bool hasParameter, int parameter);
    bool DestinationWord(const std::string& word);
    void TableWord(const std::string& word, int parameter);
    void FormattingWord(const std::string& word, bool hasParameter, int parameter);
    void Unicode(int parameter);
    void SkipBinary(int count);
    bool SkipFallback();
    void Character(char16_t c);
    void TableCharacter(char16_t c);
    void Flush();
    QTextCharFormat CurrentFormat() const;

    const QByteArray& FRtf;
    qsizetype FPos = 0;
    QTextCursor FCursor;
    std::vector<GroupState> FStates;
    // Text read under one formatting and not yet in the document.
    QString FPending;
    int FFallbackLeft = 0;
    int FDefaultFont = 0;
    std::map<int, QString> FFonts;
    int FTableFont = 0;
    QString FFontName;
    // The position in this list is the number \cf uses; an invalid QColor stands for the default
    // colour.
    std::vector<QColor> FColours;
    std::array<int, 3> FRgb = {0, 0, 0};
    // Tells an entry with no components, the default colour, from one that spells out black.
    bool FRgbGiven = false;
};

RtfReader::RtfReader(const QByteArray& rtf, QTextDocument& document)
    : FRtf(rtf), FCursor(&document)
{
}

void RtfReader::Read()
{
    if (!FRtf.startsWith("{\\rtf"))
        throw ERtfError("Not an RTF document: it must start with {\\rtf");
    const EditBlock edit(FCursor);
    while (!AtEnd()) {
        // Raw line breaks are not text. They are tested before SkipFallback, so they do not use up
        // a fallback character.
        const char c = Next();
        if (c == '{')
            OpenGroup();
        else if (c == '}') {
            // Bytes after the outermost closing brace are not read.
            if (CloseGroup())
                return;
        } else if (c == '\\')
            ReadControl();
        else if (c != '\r' && c != '\n' && !SkipFallback())
            Character(DecodeCp1252(static_cast<unsigned char>(c)));
    }
    throw ERtfError("Unbalanced braces: the RTF document ends inside a group");
}

void RtfReader::OpenGroup()
{
    // Tested before the push: 256 open groups are accepted and the next one throws.
    if (FStates.size() >= MaxGroupDepth)
        throw ERtfError("RTF groups are nested more than " + std::to_string(MaxGroupDepth) + " deep");
    Flush();
    // Fallback dropping does not reach across a brace, even if fewer characters came than
    // announced.
    FFallbackLeft = 0;
    FStates.push_back(FStates.empty() ? GroupState{} : State());
}

// Returns true when the outermost group closed: the document is complete.
bool RtfReader::CloseGroup()
{
    // Must come before the pop, because CurrentFormat reads the top state: in {\b x} the x would
    // otherwise lose its bold, and at the outermost brace no state would be left.
    Flush();
    FFallbackLeft = 0;
    FStates.pop_back();
    return FStates.empty();
}

void RtfReader::ReadControl()
{
    if (AtEnd())
        throw ERtfError("The RTF document ends with a backslash");
    if (IsAsciiLetter(Peek()))
        ReadControlWord();
    else
        ControlSymbol(Next());
}

// A control word is letters, an optional signed number, and one optional space as delimiter.
void RtfReader::ReadControlWord()
{
    std::string word;
    while (!AtEnd() && IsAsciiLetter(Peek()))
        word += Next();
    bool hasParameter = false;
    const int parameter = ReadParameter(hasParameter);
    // Just one space belongs to the word; a second one is text.
    if (!AtEnd() && Peek() == ' ')
        ++FPos;
    // Handled ahead of the fallback test, because the raw bytes must be stepped over even where a
    // fallback is due; read as RTF, they could open or close groups. Any other control word counts
    // as one fallback character.
    if (word == "bin")
        SkipBinary(parameter);
    else if (!SkipFallback())
        ControlWord(word, hasParameter, parameter);
}

// Reads the number after a control word; values beyond MaxParameter are clamped.
int RtfReader::ReadParameter(bool& hasParameter)
{
    // A minus sign counts only with a digit behind it; otherwise it stays in the input as text.
    const bool negative = FPos + 1 < FRtf.size() && Peek() == '-' && IsAsciiDigit(FRtf[FPos + 1]);
    if (negative)
        ++FPos;
    hasParameter = !AtEnd() && IsAsciiDigit(Peek());
    long long value = 0;
    // Clamping at each digit keeps the product far inside long long and the result inside int:
    // 12345678901 ends as 1000000000. Without digits the value is 0.
    while (!AtEnd() && IsAsciiDigit(Peek()))
        value = std::min<long long>(MaxParameter, value * 10 + (Next() - '0'));
    return static_cast<int>(negative ? -value : value);
}

void RtfReader::ReadHexEscape()
{
    // For \'e9 the digits give 14 * 16 + 9 = 233, the code of é. Both digits are consumed and
    // checked before the fallback test, so a dropped escape leaves none behind as text.
    const int high = AtEnd() ? -1 : HexValue(Next());
    const int low = AtEnd() ? -1 : HexValue(Next());
    if (high < 0 || low < 0)
        throw ERtfError("Invalid hex escape in the RTF document: \\' needs two hex digits");
    if (!SkipFallback())
        Character(DecodeCp1252(static_cast<unsigned char>(high * 16 + low)));
}

void RtfReader::ControlSymbol(char symbol)
{
    // Goes first because ReadHexEscape does its own fallback test; dropping the symbol here would
    // leave its two digits to be read as text.
    if (symbol == '\'') {
        ReadHexEscape();
        return;
    }
    if (SkipFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        Character(static_cast<char16_t>(symbol));
        break;
    case '~':
        Character(0x00A0);
        break;
    case '-':
        Character(0x00AD);
        break;
    case '_':
        Character(0x2011);
        break;
    case '*':
        // The rest of the group is skipped whatever word follows, since ControlWord looks at Skip
        // before it tries DestinationWord.
        State().destination = Destination::Skip;
        break;
    case '\r':
    case '\n':
        // A backslash before a line break means a new paragraph. With CR LF the CR triggers it and
        // Read passes over the LF.
        ControlWord("par", false, 0);
        break;
    default:
        break;
    }
}

void RtfReader::ControlWord(const std::string& word, bool hasParameter, int parameter)
{
    const auto& specials = SpecialCharacters();
    // Characters need no flush, as they leave the formatting alone and simply join the pending
    // run.
    if (const auto special = specials.find(word); special != specials.end()) {
        Character(special->second);
        return;
    }
    if (word == "u") {
        Unicode(parameter);
        return;
    }
    // In "a\b b" the a must be inserted before \b takes effect, or it would turn bold as well.
    Flush();
    // Skip is tested first, so that a table word inside a skipped group cannot switch it back on.
    if (State().destination == Destination::Skip || DestinationWord(word))
        return;
    if (State().destination == Destination::Text)
        FormattingWord(word, hasParameter, parameter);
    else
        TableWord(word, parameter);
}

// Switches the current group to a table or skipped destination; false for any other word.
bool RtfReader::DestinationWord(const std::string& word)
{
    // The switch lasts until CloseGroup pops this state, after which the outer group's destination
    // applies again.
    if (word == "fonttbl")
        State().destination = Destination::FontTable;
    else if (word == "colortbl")
        State().destination = Destination::ColourTable;
    else if (IsSkippedDestination(word))
        State().destination = Destination::Skip;
    else
        return false;
    return true;
}

void RtfReader::TableWord(const std::string& word, int parameter)
{
    if (State().destination == Destination::FontTable) {
        // In "\f1\froman Times;" \f1 picks the slot, \froman is ignored and the text up to the
        // semicolon becomes the name.
        if (word == "f") {
            FTableFont = parameter;
            FFontName.clear();
        }
        return;
    }
    const int index = word == "red" ? 0 : word == "green" ? 1 : word == "blue" ? 2 : -1;
    if (index >= 0) {
        FRgb[index] = std::clamp(parameter, 0, 255);
        FRgbGiven = true;
    }
}

void RtfReader::FormattingWord(const std::string& word, bool hasParameter, int parameter)
{
    // Changes go to the top of the stack and so end with the group, except \deff, which is kept
    // for the whole document. \plain resets the formatting but keeps the destination and the
    // fallback count. \b and \i switch on without a number and off with 0; \fs with 0 or less
    // returns to 12 points.
    GroupState& state = State();
    if (word == "par")
        FCursor.insertBlock();
    else if (word == "plain")
        state = GroupState{state.destination, -1, DefaultHalfPoints, false, false, -1, state.unicodeSkip};
    else if (word == "f")
        state.font = parameter;
    else if (word == "deff")
        FDefaultFont = parameter;
    else if (word == "fs")
        state.halfPoints = parameter > 0 ? std::min(parameter, MaxHalfPoints) : DefaultHalfPoints;
    else if (word == "cf")
        state.colour = parameter;
    else if (word == "b")
        state.bold = !hasParameter || parameter != 0;
    else if (word == "i")
        state.italic = !hasParameter || parameter != 0;
    else if (word == "uc")
        state.unicodeSkip = std::max(parameter, 0);
}

// \uN: a UTF-16 code unit as a signed 16-bit number, followed by \ucN fallback characters to drop.
void RtfReader::Unicode(int parameter)
{
    if (parameter < 0)
        parameter += 0x10000;
    if (parameter >= 0 && parameter <= 0xFFFF)
        Character(static_cast<char16_t>(parameter));
    // Set even when the number was out of range and gave no character, so its fallback text is
    // dropped too.
    FFallbackLeft = State().unicodeSkip;
}

// \binN: N bytes of raw data, never text.
void RtfReader::SkipBinary(int count)
{
    // A negative count skips nothing, and one that is too large stops at the end, where Read
    // reports the unbalanced braces.
    FPos += std::min<qsizetype>(std::max(count, 0), FRtf.size() - FPos);
}

// Drops one fallback character after \uN; true when the current one is dropped.
bool RtfReader::SkipFallback()
{
    if (FFallbackLeft == 0)
        return false;
    --FFallbackLeft;
    return true;
}

void RtfReader::Character(char16_t c)
{
    switch (State().destination) {
    case Destination::Text:
        if (IsShowable(c))
            FPending += QChar(c);
        break;
    case Destination::FontTable:
    case Destination::ColourTable:
        TableCharacter(c);
        break;
    case Destination::Skip:
        break;
    }
}

// In the tables ';' ends an entry; in the font table the other text is the family name.
void RtfReader::TableCharacter(char16_t c)
{
    const bool fontTable = State().destination == Destination::FontTable;
    if (c != u';') {
        if (fontTable && IsShowable(c))
            FFontName += QChar(c);
        return;
    }
    if (fontTable) {
        // A font number defined twice keeps the later name.
        FFonts[FTableFont] = FFontName.trimmed();
        FFontName.clear();
        return;
    }
    // Entries without components are stored too, to keep the numbering: "\colortbl;\red255;" gives
    // an invalid colour at 0 and red at 1.
    FColours.push_back(FRgbGiven ? QColor(FRgb[0], FRgb[1], FRgb[2]) : QColor());
    FRgb = {0, 0, 0};
    FRgbGiven = false;
}

// Inserts the text gathered so far with the formatting it was read under.
void RtfReader::Flush()
{
    if (FPending.isEmpty())
        return;
    FCursor.insertText(FPending, CurrentFormat());
    FPending.clear();
}

QTextCharFormat RtfReader::CurrentFormat() const
{
    const GroupState& state = FStates.back();
    QTextCharFormat format;
    // The default font is looked up at insertion, so \deff may come before the font table. An
    // unknown number or an empty name leaves the family unset.
    const auto font = FFonts.find(state.font < 0 ? FDefaultFont : state.font);
    if (font != FFonts.end() && !font->second.isEmpty())
        format.setFontFamilies(QStringList{font->second});
    // Dividing by 2.0 keeps half sizes: \fs25 gives 12.5 points.
    format.setFontPointSize(state.halfPoints / 2.0);
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    // A number outside the table or a default entry sets no foreground, which leaves the colour to
    // the document.
    if (state.colour >= 0 && static_cast<std::size_t>(state.colour) < FColours.size()
        && FColours[state.colour].isValid())
        format.setForeground(FColours[state.colour]);
    return format;
}

} // namespace

void ReadRtf(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    try {
        RtfReader(rtf, document).Read();
    } catch (const ERtfError&) {
        // Text inserted before the fault is removed, so the caller finds an empty document along
        // with the exception.
        document.clear();
        throw;
    }
}
