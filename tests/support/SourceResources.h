#pragma once

#include <string>
#include <vector>

// The bytes of a file in the repository's resources/ folder, such as the photographs' JPEG files
// that the build decodes into the program; empty when it cannot be read.
std::vector<unsigned char> SourceResource(const std::string& name);
