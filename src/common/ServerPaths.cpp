/*
 * Recovers a server's name from its working-copy path by position, cutting off the program folder
 * with its slash and the suffix.
 */
#include "common/ServerPaths.h"

#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <cstring>
#include <string_view>

namespace corvale {

std::string ServerNameFromConfigPath(const std::string& path)
{
    const std::size_t head = ProgramFolder().size() + 1;
    const std::size_t tail = std::strlen(kWorkingCopySuffix);
    // A path no longer than the folder, slash and suffix holds no name, so "" comes back.
    if (path.size() <= head + tail)
        return {};
    return Trim(std::string_view(path).substr(head, path.size() - head - tail));
}

}  // namespace corvale
