/*
 * Turns help requests into files under the program's help folder and passes them to one installed
 * handler. Topics are cut down to a path inside that folder, and any path that climbs out is
 * refused. Context ids are looked up in Map.ini, and the folder's index.htm is the fallback. With
 * no handler installed, both Show functions only log the request and return false.
 */
#include "console/Help.h"

#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace corvale {

namespace {

// Empty until SetHelpHandler installs one.
HelpHandler g_helpHandler;

std::string HelpFolder()
{
    return ProgramPath("help");
}

// The topic's path inside the help folder, with "/" separators; "" when it
// is empty or would leave the folder.
std::string TopicPath(std::string topic)
{
    // "Main.chm::/pages/a.htm" keeps only "/pages/a.htm", and the loop below strips that to
    // "pages/a.htm".
    const auto marker = topic.find("::");
    if (marker != std::string::npos)
        topic = topic.substr(marker + 2);
    std::replace(topic.begin(), topic.end(), '\\', '/');
    while (!topic.empty() && topic.front() == '/')
        topic.erase(topic.begin());
    const std::filesystem::path path(topic);
    // A ".." anywhere in the path rejects the whole topic, so "a/../../x" opens nothing.
    for (const auto& part : path)
        if (part == "..")
            return {};
    return topic;
}

std::string ExistingFile(const std::string& relative)
{
    if (relative.empty())
        return {};
    const std::string file = HelpFolder() + "/" + relative;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path give "" instead of throwing.
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

}  // namespace

std::string ResolveHelpFile(const HelpRequest& request)
{
    // A topic that names no existing file gets no index fallback; only context ids do.
    if (!request.topic.empty())
        return ExistingFile(TopicPath(request.topic));
    // Id 42 reads key "42" of section [Map]; a missing key yields "", which ExistingFile rejects.
    const std::string mapped =
        profile::ReadString("Map", std::to_string(request.contextId), "", HelpFolder() + "/Map.ini");
    if (const std::string file = ExistingFile(TopicPath(mapped)); !file.empty())
        return file;
    return ExistingFile("index.htm");
}

bool ShowHelpTopic(const std::string& topic)
{
    HelpRequest request;
    request.topic = topic;
    if (g_helpHandler)
        return g_helpHandler(request);
    std::cerr << "Corvale: no help window for topic " << topic << '\n';
    return false;
}

bool ShowHelpContext(const std::string& helpFile, std::uint32_t contextId)
{
    HelpRequest request;
    request.helpFile = helpFile;
    request.contextId = contextId;
    if (g_helpHandler)
        return g_helpHandler(request);
    std::cerr << "Corvale: no help window for context " << contextId << '\n';
    return false;
}

HelpHandler SetHelpHandler(HelpHandler handler)
{
    // The old handler is moved out first so the caller can restore it later.
    HelpHandler previous = std::move(g_helpHandler);
    g_helpHandler = std::move(handler);
    return previous;
}

}  // namespace corvale
