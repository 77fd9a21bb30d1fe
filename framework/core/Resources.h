#pragma once

#include <optional>
#include <span>
#include <string>

// The bytes of a file embedded in the program under "resources/"; nothing if there is none.
std::optional<std::string> ReadEmbeddedResource(const std::string& name);

// The bytes of a file embedded uncompressed under "resources/", in place in the program, without a
// copy: they stay valid while the program runs. Nothing if there is none or it is stored compressed.
std::optional<std::span<const unsigned char>> EmbeddedResourceInPlace(const std::string& name);
