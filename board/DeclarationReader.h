#pragma once

#include "board/BoardDeclaration.h"

#include <string>
#include <vector>

// A declaration as its statements give it, before ReadBoardDeclaration looks up the names that
// rules and starts refer to and checks what concerns several statements.

// "OPTION = VALUE" as written.
struct TWrittenCondition {
    std::string Option;
    std::string Value;
    int Line = 0;
};

// A "say" line: its conditions and its sentence.
struct TWrittenSentence {
    std::vector<TWrittenCondition> Conditions;
    std::string Text;
    int Line = 0;
};

struct TWrittenRule {
    std::string Name;
    int Line = 0;
    std::vector<TWrittenCondition> When, If, Set;
    std::string PressBank; // "when press BANK"; empty without one
    int PressLine = 0;
    std::vector<TWrittenSentence> Sentences;
    std::string Refusal;
};

struct TWrittenOption {
    TOptionDeclaration Option; // all but its Start
    std::string Start;         // the "start" value as written; empty without one
};

struct TWrittenDeclaration {
    std::string Board;
    std::vector<TBankDeclaration> Banks;
    std::vector<TWrittenOption> Options;
    std::vector<TWrittenRule> Rules;
};

// Reads the statements one by one, checking each as it comes: its syntax, the names it declares
// (each once), the switches of its bank and the limits on the declaration's size (board/README.md).
// Throws EBoardDeclaration naming the source and the line.
TWrittenDeclaration ReadWrittenDeclaration(const std::string& text, const std::string& source);
