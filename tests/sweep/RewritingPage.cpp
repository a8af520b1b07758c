#include "RewritingPage.h"

#include "console/ScopeNode.h"
#include "model/ConfigFile.h"

namespace corvale::test {

std::string RewritingPage::dropped;

void RewritingPage::ApplyChanges()
{
    dropped.clear();
    ScopeNode* node = SelectedNode();
    if (!node)
        return;
    ConfigFile model;
    model.SetFileName(node->Key());
    model.DeSerialize();
    if (!m_dropName.empty()) {
        if (Directive* line = model.FindSubDirective(m_dropName, ServerLevelNo)) {
            dropped = line->DirectiveString();
            model.DeleteDirective(line->DirectiveNo());
        }
    }
    model.WriteFile();
    model.Serialize();
}

}  // namespace corvale::test
