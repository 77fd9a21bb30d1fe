/*
 * Assembles an RTF document by appending to one string. The fixed prologue opens the outer group,
 * the heading and paragraphs follow, and a final brace closes that group. Company and card names
 * pass through RtfEscape before they are inserted, while the constant texts hold RTF markup and go
 * in as they are.
 */
#include "controls/HelpDocument.h"

namespace {

constexpr std::string_view Crlf = "\r\n";

// The colour table counts from 0, so \cf1, \cf2 and \cf3 in the paragraphs pick its second, third
// and fourth entries: yellow, blue and red. Reordering the entries recolours the text.
constexpr std::string_view Prologue =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;\\red255\\green64\\blue64;}"
    "\\viewkind4\\uc1\\pard\\f0\\cf0";

// The closing space ends the control word; without it the first letters of a paragraph would be
// read as part of \par.
constexpr std::string_view Paragraph = "\\par\\par ";

// The paragraphs on the circles and popups that the help of every board holds.
constexpr std::string_view CommonParagraphs[] = {
    "This program will help you configure the option jumpers and settings associated with this product. "
    "You should have the product in-hand when first using this program.",
    "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.",
    "{\\cf2\\fs24\\b Blue circles} are informational only. "
    "They provide information on standard and optional features of the product family.",
    "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually controlling "
    "the hardware device. Run this settings program again once the card is installed. "
    "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, "
    "then perform the {\\cf3 calibration circles}.",
    "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
    "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. "
    "You can have all or as many of these popups onscreen at the same time as you desire.",
};

constexpr std::string_view MultiPortNote =
    "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration options "
    "for each port are handled identically; this program only shows the setup once, but you need to perform "
    "this setup for each group of options on your device.";

void AddParagraph(std::string& document, std::string_view text)
{
    document.append(Crlf).append(Paragraph).append(text);
}

// Expects a card name that is already escaped; escaping it again would make the backslashes
// visible.
std::string CardListParagraph(const std::string& cardName)
{
    return "To see a list of " + cardName + " cards installed, click \"Display " + cardName
           + " Cards Installed\" under the File menu.";
}

}

std::string RtfEscape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // For example, A{1} becomes A\{1\}.
        if (c == '\\' || c == '{' || c == '}')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string BuildHelpDocument(const THelpDocumentValues& values)
{
    const std::string cardName = RtfEscape(values.CardName);
    std::string document(Prologue);
    document.append(Crlf).append("\\fs32 {\\b ").append(RtfEscape(values.CompanyName)).append(" ").append(cardName);
    if (values.Series)
        document.append(" Series");
    // The heading's size is set outside its bold group, so the closing brace does not undo it;
    // \fs24 takes the text from 16 down to 12 points.
    document.append(" Settings Program}\\fs24");
    for (const std::string_view text : CommonParagraphs)
        AddParagraph(document, text);
    if (values.MultiPort)
        AddParagraph(document, MultiPortNote);
    if (values.CardList)
        AddParagraph(document, CardListParagraph(cardName));
    document.append("}");
    return document;
}
