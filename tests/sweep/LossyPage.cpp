/*
 * On Apply, rereads the selected node's file, deletes the server-level line named kDroppedName,
 * writes the file back, and keeps that line's text in dropped.
 */
#include "LossyPage.h"

#include "console/ScopeNode.h"
#include "model/ConfigFile.h"

namespace corvale::test {

std::string LossyPage::dropped;

void LossyPage::ApplyChanges()
{
    // Cleared first, so an Apply with no node or no such line leaves dropped empty instead of
    // stale.
    dropped.clear();
    ScopeNode* node = SelectedNode();
    if (!node)
        return;
    ConfigFile model;
    model.SetFileName(node->Key());
    model.DeSerialize();
    Directive* line = model.FindSubDirective(kDroppedName, ServerLevelNo);
    if (!line)
        return;
    dropped = line->DirectiveString();
    model.DeleteDirective(line->DirectiveNo());
    model.WriteFile();
    model.Serialize();
}

}  // namespace corvale::test
