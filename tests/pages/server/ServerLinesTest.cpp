// The line rules of the server pages that need no widgets: the ports of a
// virtual host's address list and the rewrite of the server's Listen lines.
#include "model/ModelTestKit.h"
#include "pages/server/ListenLines.h"
#include "pages/server/VirtualHostIdentity.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace corvale::test {
namespace {

TEST(ServerLines, PortsOfAnAddressList)
{
    const struct {
        const char* addresses;
        std::vector<std::string> ports;
    } cases[] = {
        {"10.0.0.1:8080", {"8080"}},
        {" *:80  10.0.0.2:8443 ", {"80", "8443"}},
        {"a:80 b:80", {"80"}},
        {"[::1]:8080 [fe80::1]", {"8080"}},
        {"* 10.0.0.1 _default_", {}},
        {"host:http 10.0.0.1: ::1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortsOfAddressList(c.addresses), c.ports) << c.addresses;
}

TEST(ServerLines, ListenRowsAreRewrittenKeepingWhatARowDidNotChange)
{
    const std::string conf = Crlf({"ServerRoot /srv", "Listen 80", "Listen 10.0.0.1:443 https", "Listen",
                                   "<VirtualHost *:80>", "Listen 81", "</VirtualHost>"});
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> listenLines;  // server level, in order
    } cases[] = {
        {"same rows", {"80", "10.0.0.1:443"}, {"Listen 80", "Listen 10.0.0.1:443 https"}},
        {"moved, one added, one empty", {"8080", "10.0.0.1:443", " ", "80"},
         {"Listen 8080", "Listen 10.0.0.1:443 https", "Listen 80"}},
        {"a row twice", {"10.0.0.1:443", "10.0.0.1:443"}, {"Listen 10.0.0.1:443 https", "Listen 10.0.0.1:443"}},
        {"all removed", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder home;
        ConfigFile model;
        LoadModel(home, model, conf);
        EXPECT_EQ(ServerListenRows(model), (std::vector<std::string>{"80", "10.0.0.1:443"}));
        ASSERT_TRUE(SaveListenRows(model, c.rows));
        std::vector<std::string> lines;
        for (const Directive* line : model.GetAllMatchingSubDirectives("Listen", ServerLevelNo))
            lines.push_back(line->DirectiveString());
        EXPECT_EQ(lines, c.listenLines);
        const Directive* vhost = model.FindSubDirective("Listen", model.GetDirective(5)->DirectiveNo());
        ASSERT_NE(vhost, nullptr);
        EXPECT_EQ(vhost->DirectiveString(), "Listen 81");
    }
}

TEST(ServerLines, OnlyDigitsPointsAndColonsMayBeTyped)
{
    for (const char* good : {"80", " 192.168.0.1:80 ", ".:.:", ""})
        EXPECT_TRUE(IsValidListenText(good)) << good;
    for (const char* bad : {"8o", "1 80", "[::1]:80", "80/tcp", "New Port"})
        EXPECT_FALSE(IsValidListenText(bad)) << bad;
}

}  // namespace
}  // namespace corvale::test
