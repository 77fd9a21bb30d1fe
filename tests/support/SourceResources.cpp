/*
 * Turns a failed read into an empty vector, which a caller cannot tell from an empty file.
 */
#include "support/SourceResources.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"

std::vector<unsigned char> SourceResource(const std::string& name)
{
    try {
        const std::string bytes = ReadFileContent(std::string(RESOURCES_FOLDER) + "/" + name, 32 << 20);
        return {bytes.begin(), bytes.end()};
    } catch (const Exception&) {
        return {};
    }
}
