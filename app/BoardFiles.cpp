#include "app/BoardFiles.h"

#include "board/BoardCheck.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"
#include "framework/core/Resources.h"
#include "framework/forms/FormParser.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Picture.h"

#include <filesystem>
#include <span>

namespace {

// A definition or a declaration is a few kilobytes; a photograph some hundreds.
constexpr std::size_t LargestText = 1 << 20;
constexpr std::size_t LargestPhotograph = 32 << 20;
// A photograph is shown at its own size in the main window: one larger than a large screen only
// costs memory and time. Its double-density rendering has exactly twice its width and height.
constexpr unsigned long long LargestPhotographPixels = 4'000'000;

std::span<const unsigned char> Bytes(const std::string& data)
{
    return {reinterpret_cast<const unsigned char*>(data.data()), data.size()};
}

// "board.jpg" -> "board@2x.jpg".
std::string DoubleDensityName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name + "@2x" : name.substr(0, dot) + "@2x" + name.substr(dot);
}

}

TBoardFiles::TBoardFiles(const std::string& folder) : FFolder(folder.empty() ? "." : folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(FFolder, error))
        throw Exception("The board folder " + FFolder + " does not exist or is not a folder.");
}

std::string TBoardFiles::PathOf(const std::string& name) const
{
    if (Embedded())
        return name;
    return FFolder + (FFolder.back() == '/' ? "" : "/") + name;
}

std::string TBoardFiles::Read(const std::string& name, std::size_t limit) const
{
    if (Embedded()) {
        std::optional<std::string> text = ReadEmbeddedResource(name);
        if (!text)
            throw Exception("The board's file " + name + " is missing from the program.");
        return std::move(*text);
    }
    try {
        return ReadFileContent(PathOf(name), limit);
    } catch (const Exception& error) {
        throw Exception("The board's file " + PathOf(name) + " cannot be read: " + error.what() + ".");
    }
}

std::string TBoardFiles::Definition() const
{
    return Read(DefinitionName, LargestText);
}

std::string TBoardFiles::DefinitionFault(const EReadError& error) const
{
    const std::string message = error.what();
    if (Embedded())
        return message;
    const std::size_t why = message.find(": ");
    return "Form definition " + PathOf(DefinitionName) + ", line " + std::to_string(error.Line()) +
           (why == std::string::npos ? "" : message.substr(why));
}

void TBoardFiles::Check() const
{
    Declaration();
    FormObject definition;
    try {
        definition = ParseFormDefinition(Definition());
    } catch (const EReadError& error) {
        throw Exception(DefinitionFault(error));
    }
    CheckPhotographs(definition);
}

const TBoardDeclaration& TBoardFiles::Declaration() const
{
    if (*FDeclaration)
        return **FDeclaration;
    const std::string text = Read(DeclarationName, LargestText);
    const std::string source = std::string("Board declaration ") + PathOf(DeclarationName);
    try {
        // The embedded declaration is compiled in and passed the full check when the program was
        // built (resources/CheckBoard.cpp): trying all its states again at every start would cost
        // time for an answer that cannot change, so it is only read.
        *FDeclaration = Embedded() ? ReadBoardDeclaration(text, source) : LoadBoardDeclaration(text, source);
        return **FDeclaration;
    } catch (const EBoardDeclaration& error) {
        throw Exception(error.what());
    }
}

void TBoardFiles::UsePhotograph(const std::string& name, const std::function<void()>& load) const
{
    try {
        load();
    } catch (const EInvalidGraphic& error) {
        throw Exception("the photograph " + PathOf(name) + " cannot be used: " + error.what());
    }
}

void TBoardFiles::CheckPhotographs(const FormObject& object) const
{
    for (const FormProperty& property : object.properties) {
        if (property.name != "Picture" || property.value.kind != FormValue::Kind::String)
            continue;
        try {
            TPicture picture;
            LoadPhotograph(picture, property.value.text);
        } catch (const Exception& error) {
            throw Exception("Form definition " + PathOf(DefinitionName) + ", line " + std::to_string(property.line) +
                            ": " + error.what());
        }
    }
    for (const FormObject& child : object.children)
        CheckPhotographs(child);
}

void TBoardFiles::LoadPhotograph(TPicture& picture, const std::string& name) const
{
    if (Embedded()) {
        picture.LoadFromResource(name);
        return;
    }
    // Only a file of the folder itself: the definition cannot reach elsewhere.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw Exception("\"" + name + "\" is not the name of a file in the board folder " + FFolder);
    // The check before the window decoded it already; the copy shares its pixels.
    if (const auto known = FPhotographs->find(name); known != FPhotographs->end()) {
        picture.SetGraphic(known->second->Clone());
        return;
    }
    auto jpeg = std::make_unique<TJPEGImage>();
    UsePhotograph(name, [&] { jpeg->LoadFromData(Bytes(Read(name, LargestPhotograph)), LargestPhotographPixels); });
    const std::string dense = DoubleDensityName(name);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(PathOf(dense), error)))
        UsePhotograph(dense, [&] { jpeg->LoadHighDensityData(Bytes(Read(dense, LargestPhotograph)), 2); });
    (*FPhotographs)[name] = jpeg->Clone();
    picture.SetGraphic(std::move(jpeg));
}
