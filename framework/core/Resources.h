#pragma once

#include <optional>
#include <string>

// The bytes of a file embedded in the program under "resources/"; nothing if there is none.
std::optional<std::string> ReadEmbeddedResource(const std::string& name);
