#include "RewritingPage.h"

#include "console/ScopeNode.h"
#include "model/ConfigFile.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale::test {

std::string RewritingPage::dropped;

RewritingPage::RewritingPage(std::string dropName) : m_dropName(std::move(dropName))
{
    auto* settings = new QPushButton("Settings...", this);
    settings->setObjectName("cmdSettings");
    connect(settings, &QPushButton::clicked, this, [this] { OpenSettings(); });
    (new QVBoxLayout(this))->addWidget(settings);
}

bool RewritingPage::ApplyChanges()
{
    Rewrite();
    return true;
}

void RewritingPage::OpenSettings()
{
    QDialog dialog(this);
    dialog.setObjectName("tstSettingsDialog");
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("cmdOk");
    connect(ok, &QPushButton::clicked, &dialog, [&] {
        Rewrite();
        dialog.accept();
    });
    auto* nested = new QPushButton("More...", &dialog);
    nested->setObjectName("cmdNested");
    connect(nested, &QPushButton::clicked, &dialog, [this] { OpenSettings(); });
    auto* nothing = new QPushButton("Nothing", &dialog);
    nothing->setObjectName("cmdNothing");
    auto* layout = new QVBoxLayout(&dialog);
    for (QPushButton* button : {ok, nested, nothing})
        layout->addWidget(button);
    dialog.exec();
}

void RewritingPage::Rewrite()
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
