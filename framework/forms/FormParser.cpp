/*
 * Turns the text of a form definition into a FormObject tree, or throws EReadError with a line
 * number. TDefinitionLexer cuts the text into tokens on demand, and TDefinitionParser descends
 * recursively through objects, properties and values, using the one waiting token to choose its
 * branch. Token lines matter too, because a class name or a value has to start on a given line.
 * Values are only sorted by their written form; whether one suits its property is not decided
 * here. The lexer refers to the caller's text without copying it, so the text must stay alive and
 * unchanged during the parse.
 */
#include "framework/forms/FormParser.h"

#include "framework/core/CharClass.h"

#include "framework/core/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

// Bounds the recursion of ReadObject, and so the depth of the finished tree. The root counts as
// level 1: 64 nested objects pass and the 65th is refused.
constexpr int MaxNesting = 64;
constexpr std::size_t MaxQuotedLength = 40;
constexpr char32_t MaxCodePoint = 0x10FFFF;

enum class TokenKind { EndOfText, Identifier, Integer, String, Binary, Symbol };

// Which field holds data depends on kind: integer for Integer, bytes for Binary, text for
// identifiers, strings and symbols. A string is stored decoded, without its quotes and # codes.
struct Token {
    TokenKind kind = TokenKind::EndOfText;
    // The line on which the token starts; binary data may end on a later one.
    int line = 1;
    std::string text; // identifier name, string value or symbol character
    long long integer = 0;
    std::vector<unsigned char> bytes;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// True if c is a digit of the base (10 or 16), giving its value.
bool DigitOf(char c, unsigned base, unsigned& value)
{
    if (IsAsciiDigit(c))
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    else
        return false;
    // Letters have set value to 10 to 15 by now, so base 10 refuses them here. A caller may use
    // value only after a true result.
    return value < base;
}

// Quotes text for a message, shortened so hostile input cannot flood it.
std::string Quote(std::string_view text)
{
    if (text.size() > MaxQuotedLength)
        return "'" + std::string(text.substr(0, MaxQuotedLength)) + "...'";
    return "'" + std::string(text) + "'";
}

// Length of the well-formed UTF-8 sequence starting text[pos], or 0 if there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos)
{
    // The lead byte is read unchecked, so pos must be below text.size().
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only start overlong forms, F5 and above would pass 0x10FFFF, and 80 to BF
    // only continue a sequence, so no branch takes them. C3 A9 goes through this one: 3 from the
    // lead, then (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Keeps the loop below inside the text when a sequence is cut off at the end.
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong; ED A0 80 decodes to 0xD800, a surrogate, which
    // UTF-8 may not contain.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > MaxCodePoint || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// Refuses nothing itself, so the code must already be checked for range and surrogates, as
// ReadCharacter does. 0xE9 becomes two bytes: 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads digits in base into a value of at most limit; false if there are none, one is no digit, or it is too large.
bool ParseMagnitude(std::string_view digits, unsigned base, std::uint64_t limit, std::uint64_t& magnitude)
{
    magnitude = 0;
    for (const char c : digits) {
        unsigned digit = 0;
        // Tests before multiplying, so magnitude can neither overflow nor pass limit. With base 10
        // and limit 127, 12 followed by 7 passes, as (127 - 7) / 10 = 12, but 12 followed by 8
        // fails, as (127 - 8) / 10 = 11. The limit must be at least base - 1, or the subtraction
        // would wrap.
        if (!DigitOf(c, base, digit) || magnitude > (limit - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
    }
    return !digits.empty();
}

// Shows the character at text[pos] for a message: quoted if printable, else as a byte value.
std::string ShowCharacter(std::string_view text, std::size_t pos)
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    const std::size_t length = Utf8SequenceLength(text, pos);
    // A byte that starts no valid sequence has length 0, so a lone E9 is shown as byte $E9 and
    // never copied raw into the message.
    if (byte > ' ' && byte != 0x7F && length > 0)
        return Quote(text.substr(pos, length));
    const char* hexDigits = "0123456789ABCDEF";
    return std::string("byte $") + hexDigits[byte >> 4] + hexDigits[byte & 0x0F];
}

// Describes a token for an error message.
std::string Describe(const Token& token)
{
    switch (token.kind) {
    case TokenKind::EndOfText:
        return "the end of the text";
    case TokenKind::Identifier:
        return Quote(token.text);
    case TokenKind::Integer:
        return "the number " + std::to_string(token.integer);
    case TokenKind::String:
        return "a string";
    case TokenKind::Binary:
        return "binary data";
    case TokenKind::Symbol:
        break;
    }
    return Quote(token.text);
}

// Splits a form definition into tokens, one at a time; throws EReadError on text that forms no token.
class TDefinitionLexer {
public:
    explicit TDefinitionLexer(const std::string& text) : FText(text) {}
    Token Next();

private:
    // Gives '\0' past the end, so lookahead needs no bounds check. A NUL byte in the text looks
    // the same; AtEnd tells the two apart.
    char At(std::size_t pos) const { return pos < FText.size() ? FText[pos] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }
    void SkipBlanks();
    Token Make(TokenKind kind, int line) const;
    Token ReadIdentifier();
    Token ReadNumber();
    Token ReadSymbol();
    Token ReadString();
    void ReadQuoted(std::string& out, int line);
    void ReadCharacter(std::string& out, int line);
    char32_t ReadCharacterCode(int line);
    Token ReadBinary();
    [[noreturn]] void UnknownCharacter() const;

    const std::string& FText;
    std::size_t FPos = 0;
    int FLine = 1;
};

// The first character, and for '+' also the second, picks the reader. Each reader starts at that
// character and leaves FPos just behind its token. At the end of the text further calls keep
// returning EndOfText.
Token TDefinitionLexer::Next()
{
    SkipBlanks();
    if (AtEnd())
        return Make(TokenKind::EndOfText, FLine);
    const char c = FText[FPos];
    const char after = At(FPos + 1);
    if (IsIdentStart(c))
        return ReadIdentifier();
    // '+' starts a number only directly before a digit or '$'; otherwise it is the symbol that
    // joins strings. '-' has no other use, so a lone one goes to ReadNumber and fails there as a
    // bad number.
    if (IsAsciiDigit(c) || c == '$' || c == '-' || (c == '+' && (IsAsciiDigit(after) || after == '$')))
        return ReadNumber();
    if (c == '\'' || c == '#')
        return ReadString();
    if (c == '{')
        return ReadBinary();
    return ReadSymbol();
}

// The only place that advances FLine. ReadQuoted refuses line breaks and ReadBinary leaves its
// blanks to this method, so the count stays right for later tokens. Only '\n' counts, which makes
// "\r\n" a single line end.
void TDefinitionLexer::SkipBlanks()
{
    for (; !AtEnd() && IsBlank(FText[FPos]); ++FPos) {
        if (FText[FPos] == '\n')
            ++FLine;
    }
}

Token TDefinitionLexer::Make(TokenKind kind, int line) const
{
    Token token;
    token.kind = kind;
    token.line = line;
    return token;
}

// Letters, digits and '_', with '.' allowed between parts: "Font.Name".
Token TDefinitionLexer::ReadIdentifier()
{
    // A '.' joins the name only if an identifier start follows it. "Font." therefore ends before
    // the dot, which ReadSymbol then refuses.
    const std::size_t start = FPos;
    while (IsIdentChar(At(FPos)) || (At(FPos) == '.' && IsIdentStart(At(FPos + 1))))
        ++FPos;
    Token token = Make(TokenKind::Identifier, FLine);
    token.text = FText.substr(start, FPos - start);
    return token;
}

// An optionally signed decimal or $hex integer that fits in 64 bits.
Token TDefinitionLexer::ReadNumber()
{
    const std::size_t start = FPos;
    if (FText[FPos] == '-' || FText[FPos] == '+')
        ++FPos;
    // Takes in letters, '$' and '.' as well, so "12ab" or "1.5" fails as one bad number instead of
    // splitting into a number and a second token.
    while (IsIdentChar(At(FPos)) || At(FPos) == '$' || At(FPos) == '.')
        ++FPos;
    const std::string_view whole(FText.data() + start, FPos - start);
    const bool negative = whole.front() == '-';
    std::string_view digits = whole.substr(whole.front() == '-' || whole.front() == '+' ? 1 : 0);
    const bool hex = !digits.empty() && digits.front() == '$';
    if (hex)
        digits.remove_prefix(1);
    // A negative number may reach 2^63, one more than a positive one, which matches the range of
    // long long.
    const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    if (!ParseMagnitude(digits, hex ? 16 : 10, limit, magnitude))
        throw EReadError(FLine, "bad number " + Quote(whole));
    Token token = Make(TokenKind::Integer, FLine);
    // Negates while still unsigned, because 2^63 does not fit in long long: 0 - 2^63 wraps to
    // 2^63, and the cast turns that into the lowest value.
    token.integer = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return token;
}

// The token's text is exactly one character long, and PeekSymbol relies on that when it reads
// text[0].
Token TDefinitionLexer::ReadSymbol()
{
    const char c = FText[FPos];
    if (std::string_view("=:[](),+").find(c) == std::string_view::npos)
        UnknownCharacter();
    ++FPos;
    Token token = Make(TokenKind::Symbol, FLine);
    token.text = std::string(1, c);
    return token;
}

void TDefinitionLexer::UnknownCharacter() const
{
    throw EReadError(FLine, "unknown token: unexpected character " + ShowCharacter(FText, FPos));
}

// Quoted pieces and #NN character codes, written next to each other: 'a'#13#10'b'.
Token TDefinitionLexer::ReadString()
{
    Token token = Make(TokenKind::String, FLine);
    // Pieces join only while they touch, as no blanks are skipped here: 'a' 'b' gives two tokens,
    // which ReadList keeps as two items.
    while (!AtEnd()) {
        if (FText[FPos] == '\'')
            ReadQuoted(token.text, token.line);
        else if (FText[FPos] == '#')
            ReadCharacter(token.text, token.line);
        else
            break;
    }
    return token;
}

// Appends one quoted piece to out, starting at its opening quote. Two quotes in a row stand for
// one, so 'it''s' gives it's.
void TDefinitionLexer::ReadQuoted(std::string& out, int line)
{
    const std::size_t pieceStart = out.size();
    ++FPos;
    for (;;) {
        // A string may not cross a line end, so a forgotten quote is reported on its own line and
        // does not swallow the lines after it.
        if (AtEnd() || FText[FPos] == '\n')
            throw EReadError(line, "unterminated string: the closing quote is missing");
        const char c = FText[FPos++];
        if (c != '\'') {
            out += c;
        } else if (At(FPos) == '\'') {
            out += '\'';
            ++FPos;
        } else {
            break;
        }
    }
    // Checks only the bytes this piece added; earlier pieces were checked or encoded when they
    // were appended. A character cannot begin in one quoted piece and end in the next.
    if (!IsValidUtf8(std::string_view(out).substr(pieceStart)))
        throw EReadError(line, "the string is not valid UTF-8 text");
}

// A #NN code point; a UTF-16 surrogate pair written as two codes is joined into one character.
void TDefinitionLexer::ReadCharacter(std::string& out, int line)
{
    char32_t code = ReadCharacterCode(line);
    if (code >= 0xDC00 && code <= 0xDFFF)
        throw EReadError(line, "character code #" + std::to_string(code) + " is an unpaired surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
        // The second code must follow at once, without blanks. If there is none, low is 0 and
        // fails the range check below.
        const char32_t low = At(FPos) == '#' ? ReadCharacterCode(line) : 0;
        if (low < 0xDC00 || low > 0xDFFF)
            throw EReadError(line, "character code #" + std::to_string(code) + " is an unpaired surrogate");
        // Each half carries ten bits: #$D83D#$DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
}

// Starts at the '#' and stops at the first character that is no digit of the base, which may be
// the '#' of the next code. #65 and #$41 both give 65.
char32_t TDefinitionLexer::ReadCharacterCode(int line)
{
    ++FPos;
    const bool hex = At(FPos) == '$';
    if (hex)
        ++FPos;
    const unsigned base = hex ? 16 : 10;
    const std::size_t start = FPos;
    std::uint64_t code = 0;
    for (unsigned digit = 0; DigitOf(At(FPos), base, digit);) {
        // Holds the value at one past the largest code point, so a long run of digits cannot
        // overflow and still fails the check below.
        code = std::min<std::uint64_t>(code * base + digit, std::uint64_t{MaxCodePoint} + 1);
        ++FPos;
    }
    if (FPos == start)
        throw EReadError(line, "bad character code: '#' must be followed by a number");
    if (code > MaxCodePoint)
        throw EReadError(line, "character code #" + std::string(FText, start, FPos - start).substr(0, MaxQuotedLength)
                                   + " is out of range");
    return static_cast<char32_t>(code);
}

// Hex digits between braces, possibly over several lines.
Token TDefinitionLexer::ReadBinary()
{
    Token token = Make(TokenKind::Binary, FLine);
    ++FPos;
    bool halfByte = false; // a first hex digit waits for its partner
    unsigned high = 0;
    for (;;) {
        if (AtEnd())
            throw EReadError(token.line, "unterminated binary data: no '}' before the end of the text");
        const char c = FText[FPos];
        if (c == '}')
            break;
        if (IsBlank(c)) {
            // Going through SkipBlanks keeps FLine right. Blanks may even split a pair: {4 1} is
            // the single byte 0x41.
            SkipBlanks();
            continue;
        }
        unsigned digit = 0;
        if (!DigitOf(c, 16, digit))
            throw EReadError(FLine, "bad character " + ShowCharacter(FText, FPos) + " in the binary data begun on line "
                                        + std::to_string(token.line));
        // Here high is the digit just before this one: for {41} the byte is 4 * 16 + 1 = 0x41.
        if (halfByte)
            token.bytes.push_back(static_cast<unsigned char>(high * 16 + digit));
        high = digit;
        halfByte = !halfByte;
        ++FPos;
    }
    ++FPos;
    if (halfByte)
        throw EReadError(token.line, "binary data has an odd number of hex digits");
    return token;
}

// Builds the object tree from the tokens of a form definition, with one token of lookahead.
class TDefinitionParser {
public:
    // Fetches the first token at once so that Peek is valid from the start; text that begins with
    // no valid token already throws here.
    explicit TDefinitionParser(const std::string& text) : FLexer(text) { FNext = FLexer.Next(); }
    FormObject ReadDefinition();

private:
    const Token& Peek() const { return FNext; }
    Token Take();
    bool PeekSymbol(char symbol) const;
    bool PeekKeyword(std::string_view keyword) const;
    FormObject ReadObject(int depth);
    void ReadHeader(FormObject& object);
    FormProperty ReadProperty();
    FormValue ReadValue(int equalsLine);
    std::string ReadStringExpression();
    std::vector<std::string> ReadSet();
    std::vector<std::string> ReadList();
    [[noreturn]] void FailInside(const char* construct, char closer, const char* expected, int openLine) const;

    TDefinitionLexer FLexer;
    Token FNext;
};

// Hands over the waiting token and reads the one after it. A lexer error therefore surfaces while
// the token before the bad text is being taken.
Token TDefinitionParser::Take()
{
    Token token = std::move(FNext);
    FNext = FLexer.Next();
    return token;
}

bool TDefinitionParser::PeekSymbol(char symbol) const
{
    return FNext.kind == TokenKind::Symbol && FNext.text[0] == symbol;
}

// Keywords are matched without regard to case, as the format's writers vary.
bool TDefinitionParser::PeekKeyword(std::string_view keyword) const
{
    // The keyword must be given in lower case, because only the token's letters are folded. Equal
    // sizes keep the index below valid for both.
    if (FNext.kind != TokenKind::Identifier || FNext.text.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        const char c = FNext.text[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != keyword[i])
            return false;
    }
    return true;
}

// Requires one object and nothing after it. The two checks for 'end' only give a more exact
// message; the general checks after them would refuse it as well.
FormObject TDefinitionParser::ReadDefinition()
{
    if (Peek().kind == TokenKind::EndOfText)
        throw EReadError(1, "the form definition is empty");
    if (PeekKeyword("end"))
        throw EReadError(Peek().line, "unbalanced 'end': there is no object to close");
    if (!PeekKeyword("object"))
        throw EReadError(Peek().line, "expected 'object' at the start, found " + Describe(Peek()));
    FormObject root = ReadObject(1);
    if (PeekKeyword("end"))
        throw EReadError(Peek().line, "unbalanced 'end': there is no object to close");
    if (Peek().kind != TokenKind::EndOfText)
        throw EReadError(Peek().line, "text after the final 'end': " + Describe(Peek()));
    return root;
}

// Reads "object Name: TClass", its body and its "end"; depth counts the objects open, this one included.
FormObject TDefinitionParser::ReadObject(int depth)
{
    // The caller has already seen 'object', so it is taken without a check.
    const Token keyword = Take();
    if (depth > MaxNesting)
        throw EReadError(keyword.line, "objects are nested deeper than " + std::to_string(MaxNesting) + " levels");
    FormObject object;
    object.line = keyword.line;
    ReadHeader(object);
    for (;;) {
        // To the lexer, keywords are identifiers like any other, so they must be tested before the
        // property case. A property can therefore not be called End or Object.
        if (PeekKeyword("end")) {
            Take();
            return object;
        }
        // Properties and nested objects may alternate in the text. Each list keeps its own order,
        // but how the two were mixed remains visible only in the line numbers.
        if (PeekKeyword("object"))
            object.children.push_back(ReadObject(depth + 1));
        else if (Peek().kind == TokenKind::Identifier)
            object.properties.push_back(ReadProperty());
        else if (Peek().kind == TokenKind::EndOfText)
            throw EReadError(object.line, "missing 'end': object " + Quote(object.name) + " is never closed");
        else
            throw EReadError(Peek().line, "expected a property, 'object' or 'end', found " + Describe(Peek()));
    }
}

// Fills in name and className. Both ':' and the class must share the name's line: if "object A:"
// were followed by a line "Caption = 'x'", Caption would otherwise be taken as the class.
void TDefinitionParser::ReadHeader(FormObject& object)
{
    if (Peek().kind != TokenKind::Identifier)
        throw EReadError(object.line, "expected an object name after 'object', found " + Describe(Peek()));
    const Token name = Take();
    object.name = name.text;
    if (!PeekSymbol(':') || Peek().line != name.line)
        throw EReadError(name.line, "missing ': TClass' after object name " + Quote(name.text));
    Take();
    if (Peek().kind != TokenKind::Identifier || Peek().line != name.line)
        throw EReadError(name.line, "missing class name after " + Quote(name.text + ":"));
    object.className = Take().text;
}

// A repeated name is not refused; each occurrence becomes its own entry, in text order.
FormProperty TDefinitionParser::ReadProperty()
{
    const Token name = Take();
    if (!PeekSymbol('='))
        throw EReadError(name.line, "missing '=' after property name " + Quote(name.text));
    const int equalsLine = Take().line;
    FormProperty property;
    property.name = name.text;
    property.line = name.line;
    property.value = ReadValue(equalsLine);
    return property;
}

// The value must start on the line of its '='; lists, sets and binary data may then go on over further lines.
FormValue TDefinitionParser::ReadValue(int equalsLine)
{
    FormValue value;
    value.line = Peek().line;
    // Without the line rule, "Left =" followed by a line "Top = 5" would make Top the value of
    // Left, and the complaint would come only at the second '='.
    if (Peek().kind == TokenKind::EndOfText || Peek().line != equalsLine)
        throw EReadError(equalsLine, "missing value after '='");
    switch (Peek().kind) {
    case TokenKind::Integer:
        value.kind = FormValue::Kind::Integer;
        value.integer = Take().integer;
        return value;
    case TokenKind::Identifier:
        // True, enumeration names, component references and handler names all arrive this way; the
        // property's setter decides what the name means.
        value.kind = FormValue::Kind::Identifier;
        value.text = Take().text;
        return value;
    case TokenKind::String:
        value.kind = FormValue::Kind::String;
        value.text = ReadStringExpression();
        return value;
    case TokenKind::Binary:
        value.kind = FormValue::Kind::Binary;
        value.bytes = Take().bytes;
        return value;
    default:
        break;
    }
    // Only symbols get this far, since the end of the text was refused above. '[' and '(' open a
    // value, and the others are errors.
    if (PeekSymbol('[')) {
        value.kind = FormValue::Kind::Set;
        value.items = ReadSet();
    } else if (PeekSymbol('(')) {
        value.kind = FormValue::Kind::List;
        value.items = ReadList();
    } else {
        throw EReadError(Peek().line, "expected a value after '=', found " + Describe(Peek()));
    }
    return value;
}

// A string, joined with further strings by '+', which may end a line.
std::string TDefinitionParser::ReadStringExpression()
{
    std::string text = Take().text;
    // The next string may stand on a later line, but an error is reported at the '+'. A string
    // without a '+' before it is left waiting for the caller.
    while (PeekSymbol('+')) {
        const int plusLine = Take().line;
        if (Peek().kind != TokenKind::String)
            throw EReadError(plusLine, "expected a string after '+', found " + Describe(Peek()));
        text += Take().text;
    }
    return text;
}

// [name, name, ...], possibly empty.
std::vector<std::string> TDefinitionParser::ReadSet()
{
    const int openLine = Take().line;
    std::vector<std::string> items;
    while (!PeekSymbol(']')) {
        // A comma is due before each name but the first, so [] passes while [a b] and [a,] fail.
        if (!items.empty()) {
            if (!PeekSymbol(','))
                FailInside("set", ']', "',' or ']'", openLine);
            Take();
        }
        if (Peek().kind != TokenKind::Identifier)
            FailInside("set", ']', "a name", openLine);
        items.push_back(Take().text);
    }
    Take();
    return items;
}

// ( 'text' 'text' ... ), possibly empty and over several lines.
std::vector<std::string> TDefinitionParser::ReadList()
{
    const int openLine = Take().line;
    std::vector<std::string> items;
    while (!PeekSymbol(')')) {
        if (Peek().kind != TokenKind::String)
            FailInside("list", ')', "a string or ')'", openLine);
        // One item may consist of several joined strings: ('a' 'b' + 'c') gives the two items a
        // and bc.
        items.push_back(ReadStringExpression());
    }
    Take();
    return items;
}

// Reports the token that does not belong in a set or list; the end of the text leaves it unterminated.
void TDefinitionParser::FailInside(const char* construct, char closer, const char* expected, int openLine) const
{
    // An unterminated set or list is reported at its opening line, because the end of the text
    // does not show where the closer was forgotten.
    if (Peek().kind == TokenKind::EndOfText)
        throw EReadError(openLine, std::string("unterminated ") + construct + ": no '" + closer
                                       + "' before the end of the text");
    throw EReadError(Peek().line, std::string("expected ") + expected + " in the " + construct + " begun on line "
                                      + std::to_string(openLine) + ", found " + Describe(Peek()));
}

} // namespace

// The temporary parser lasts until the return expression is complete, so its reference to text
// does not outlive the call.
FormObject ParseFormDefinition(const std::string& text)
{
    return TDefinitionParser(text).ReadDefinition();
}
