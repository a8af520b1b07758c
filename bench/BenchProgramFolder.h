#pragma once

// What the benchmarks share: a program folder of their own with the built
// catalogue, and configurations grown to size with virtual hosts.

#include "model/CatalogueChecksum.h"
#include "platform/AtomicFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvale::bench {

// A temporary program folder, named by CORVALE_HOME, holding the catalogue
// and its checksum from `stage` and a Corvale.ini of `ini`; empty when it
// cannot be made or the catalogue fails its checksum.
inline std::string MakeProgramFolder(const std::string& stage, const std::string& ini)
{
    std::string folder = (std::filesystem::temp_directory_path() / "corvale-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return {};
    ::setenv("CORVALE_HOME", folder.c_str(), 1);
    std::error_code ec;
    std::filesystem::copy_file(stage + "/Corvale.dll", folder + "/Corvale.dll", ec);
    std::filesystem::copy_file(stage + "/apache.dll", folder + "/apache.dll", ec);
    if (ec || !VerifyCatalogueChecksum(CataloguePath()) || !WriteFileAtomic(folder + "/Corvale.ini", ini))
        return {};
    return folder;
}

// Appends virtual hosts with a directory each (under documentRoot) until
// the text holds `limit` lines; `lines` counts what it holds.
inline void AppendVirtualHosts(std::string& text, int& lines, int limit, const std::string& documentRoot)
{
    auto add = [&](const std::string& line) {
        text += line + "\r\n";
        ++lines;
    };
    for (int host = 0; lines < limit; ++host) {
        const std::string number = std::to_string(host);
        add("# virtual host " + number);
        add("<VirtualHost 10.0." + std::to_string(host / 250) + "." + std::to_string(host % 250) + ":80>");
        add("ServerName host" + number + ".example.test");
        add("DocumentRoot \"" + documentRoot + "/host" + number + "\"");
        add("ErrorLog logs/host" + number + "-error.log");
        add("<Directory \"" + documentRoot + "/host" + number + "\">");
        add("Options Indexes FollowSymLinks");
        add("AllowOverride None");
        add("Order allow,deny");
        add("Allow from all");
        add("</Directory>");
        add("</VirtualHost>");
    }
}

}  // namespace corvale::bench
