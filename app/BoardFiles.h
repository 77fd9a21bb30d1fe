#pragma once

#include "board/BoardDeclaration.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class EReadError;
struct FormObject;
class TGraphic;
class TPicture;

// Where a board of the family comes from: the program's own resources (ZT-CARRIER-X), or a folder
// named by "Settings --board DIR" holding the board's form definition (MainForm.dfm), its
// declaration (Board.rules) and the photograph the definition names.
class TBoardFiles {
public:
    static constexpr const char* DefinitionName = "MainForm.dfm";
    static constexpr const char* DeclarationName = "Board.rules";

    // The embedded board.
    TBoardFiles() = default;
    // A board in a folder; throws Exception naming the folder when it is no readable folder.
    explicit TBoardFiles(const std::string& folder);

    bool Embedded() const { return FFolder.empty(); }
    const std::string& Folder() const { return FFolder; }
    // A file as messages name it: its path in the folder, or its name among the embedded resources.
    std::string PathOf(const std::string& name) const;

    // The form definition's text; throws Exception naming the file when it cannot be read.
    std::string Definition() const;
    // A fault the form reader found in the definition, naming a folder's file: "Form definition
    // DIR/MainForm.dfm, line N: WHY" (the embedded board's message stays as the reader gives it).
    std::string DefinitionFault(const EReadError& error) const;
    // Reads the declaration, the definition's syntax and the photographs it names (both densities,
    // decoded in full), before a window exists; throws Exception naming the file and the line.
    void Check() const;
    // The declaration: a folder's read and checked in full (BoardCheck.h), the embedded one only
    // read (the build checked it in full); throws Exception naming the file and the line. Read once:
    // later calls, on this object or a copy of it, give what the first one read.
    const TBoardDeclaration& Declaration() const;
    // Loads the photograph the definition names, with NAME@2x.jpg beside it for screens of twice
    // the density when there is one; throws Exception naming the file when either cannot be used
    // (broken, larger than 4 megapixels, or a rendering not exactly twice the photograph's size).
    // Each is decoded once: later loads, on this object or a copy of it, share its pixels.
    void LoadPhotograph(TPicture& picture, const std::string& name) const;

private:
    void UsePhotograph(const std::string& name, const std::function<void()>& load) const;
    void CheckPhotographs(const FormObject& object) const;
    std::string Read(const std::string& name, std::size_t limit) const;

    std::string FFolder;
    // The declaration once read, shared by the copies.
    std::shared_ptr<std::optional<TBoardDeclaration>> FDeclaration = std::make_shared<std::optional<TBoardDeclaration>>();
    // The folder's photographs once decoded, by name, shared by the copies.
    std::shared_ptr<std::map<std::string, std::shared_ptr<const TGraphic>>> FPhotographs =
        std::make_shared<std::map<std::string, std::shared_ptr<const TGraphic>>>();
};
