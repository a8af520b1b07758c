// The tree itself, in a console window, around a command whose files calls
// fail on cue (FileCallFaults.h): what it shows afterwards is what the
// files hold.

#include "savefaults/FileCallFaults.h"

#include "support/ShellFixture.h"

#include "console/ConsoleVerbs.h"

#include <cerrno>
#include <string>
#include <vector>

namespace corvale::test::shell_under_faults_test {
namespace {

constexpr const char* kConf = R"(Listen 80
<Directory /var/www>
</Directory>
<Directory /srv>
</Directory>
)";

class ShellUnderFaults : public ShellFixture {
protected:
    std::vector<std::string> ChildrenOf(ScopeNode& node)
    {
        std::vector<std::string> names;
        for (const ScopeNode* child : node.Children())
            names.push_back(child->DisplayName().toStdString());
        return names;
    }
};

// The snapshot cannot be read any more once the Delete wrote it (a disk
// failing from then on): the tree shows the section gone, as the files
// hold it, from the model the command left as it wrote them. Read back
// again, failing, the model would show nothing new and leave the deleted
// node standing.
TEST_F(ShellUnderFaults, ADeleteWrittenIsShownWhateverFailsAfterIt)
{
    WriteServer("alpha", kConf);
    Start();
    ExpandAll(Get("alpha"));
    ScopeNode& main = Get("Main Server", &Get("alpha"));
    const std::string snapshot = folder.PathOf("alpha/WorkArea/Serialize.srl");
    messages.clear();
    answers = {MsgResult::Yes};
    bool written = false;
    {
        FileCallFaults faults;
        faults.FailWhen(
            [&](FileCall call, const std::string& path) {
                if (path != snapshot)
                    return false;
                if (call == FileCall::Rename || call == FileCall::RenameAt2) {
                    written = true;
                    return false;
                }
                return written;
            },
            EIO);
        window->SelectScopeNode(Get("/srv", &main));
        ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
        Pump();
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(folder.Read("alpha/WorkArea/httpd.conf").find("/srv"), std::string::npos);
    EXPECT_EQ(ChildrenOf(main), std::vector<std::string>{"/var/www"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Are you sure you want to delete the selected item ?");
}

}  // namespace
}  // namespace corvale::test::shell_under_faults_test
