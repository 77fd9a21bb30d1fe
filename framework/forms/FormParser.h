#pragma once

#include <string>
#include <vector>

// One property value of a form definition, as written in the text.
struct FormValue {
    enum class Kind { Integer, String, Identifier, Set, List, Binary };
    Kind kind = Kind::Integer;
    long long integer = 0;            // Integer
    std::string text;                 // String (UTF-8) or Identifier
    std::vector<std::string> items;   // Set (identifiers) or List (strings)
    std::vector<unsigned char> bytes; // Binary
    int line = 0;                     // line of the value's first token
};

// A "Name = value" line of a form definition.
struct FormProperty {
    std::string name;
    FormValue value;
    int line = 0;
};

// An "object Name: TClass ... end" block with its properties and nested objects, in file order.
struct FormObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
};

// Parses a whole definition: exactly one top-level object. Throws EReadError naming the line on any fault.
FormObject ParseFormDefinition(const std::string& text);
