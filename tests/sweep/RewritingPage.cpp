#include "support/ModelWrites.h"
#include "RewritingPage.h"

#include "console/ScopeNode.h"
#include "dialogs/modules/ModulesDialogOpening.h"
#include "model/ConfigFile.h"
#include "model/ModulePresence.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale::test {

std::string RewritingPage::dropped;
bool RewritingPage::wrote = false;
bool RewritingPage::modulesDialogOpens = true;
std::string RewritingPage::modulesDialogDrops;

namespace {

// Stands in for the modules dialog: its OK closes it with nothing saved.
class TestModulesDialog final : public ModulesDialogOpener {
public:
    explicit TestModulesDialog(QWidget* parent) : m_parent(parent) {}
    void ShowModulesDialog(ConfigFile& model, std::int32_t) override
    {
        // With the dialog turned off, returning at once leaves the model untouched, so a Yes
        // changes nothing.
        if (!RewritingPage::modulesDialogOpens)
            return;
        QDialog dialog(m_parent);
        dialog.setObjectName("frmModules");
        auto* ok = new QPushButton("OK", &dialog);
        ok->setObjectName("cmdOk");
        // Capturing model and dialog by reference holds because exec blocks until the dialog
        // closes.
        QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
            if (!RewritingPage::modulesDialogDrops.empty()) {
                Directive* line = model.FindSubDirective(RewritingPage::modulesDialogDrops, ServerLevelNo);
                // Writes and snapshots only when a line was found and its delete succeeded.
                if (line && model.DeleteDirective(line->DirectiveNo())) {
                    test::WriteFile(model);
                    test::Serialize(model);
                }
            }
            dialog.accept();
        });
        (new QVBoxLayout(&dialog))->addWidget(ok);
        dialog.exec();
    }

private:
    QWidget* m_parent;
};

}  // namespace

RewritingPage::RewritingPage(std::string dropName, std::string askOnLoad)
    : m_dropName(std::move(dropName)), m_askOnLoad(std::move(askOnLoad))
{
    auto* layout = new QVBoxLayout(this);
    auto* settings = new QPushButton("Settings...", this);
    settings->setObjectName("cmdSettings");
    connect(settings, &QPushButton::clicked, this, [this] { OpenSettings(); });
    auto* gated = new QPushButton("Headers...", this);
    gated->setObjectName("cmdGated");
    connect(gated, &QPushButton::clicked, this, [this] {
        if (EnsureModule("headers_module"))
            OpenSettings();
    });
    auto* asking = new QPushButton("Status...", this);
    asking->setObjectName("cmdAsking");
    connect(asking, &QPushButton::clicked, this, [this] {
        EnsureModule("status_module");
        OpenSettings();
    });
    for (QPushButton* button : {settings, gated, asking})
        layout->addWidget(button);
}

void RewritingPage::SelectionChanged()
{
    if (!m_askOnLoad.empty())
        EnsureModule(m_askOnLoad);
}

bool RewritingPage::EnsureModule(const std::string& moduleId)
{
    ScopeNode* node = SelectedNode();
    if (!node)
        return false;
    // Each call reads its own model from the node's key, so nothing from a previous question stays
    // in memory.
    ConfigFile model;
    model.SetFileName(node->Key());
    model.DeSerialize();
    TestModulesDialog dialog(this);
    MessageBoxModulePrompt prompt;
    return EnsureModuleLoaded(model, moduleId, ServerLevelNo, dialog, prompt);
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
    // The write runs before accept, while this dialog and any beneath it are still open.
    connect(ok, &QPushButton::clicked, &dialog, [&] {
        Rewrite();
        dialog.accept();
    });
    auto* nested = new QPushButton("More...", &dialog);
    nested->setObjectName("cmdNested");
    // Each click opens another modal dialog from inside this one's exec, one level deeper per
    // click.
    connect(nested, &QPushButton::clicked, &dialog, [this] { OpenSettings(); });
    // Left unconnected, so a click on it leaves the dialog open.
    auto* nothing = new QPushButton("Nothing", &dialog);
    nothing->setObjectName("cmdNothing");
    auto* layout = new QVBoxLayout(&dialog);
    for (QPushButton* button : {ok, nested, nothing})
        layout->addWidget(button);
    dialog.exec();
}

void RewritingPage::Rewrite()
{
    // A missing selection leaves dropped empty and wrote false. A failed delete returns with
    // dropped already set and wrote false.
    dropped.clear();
    wrote = false;
    ScopeNode* node = SelectedNode();
    if (!node)
        return;
    ConfigFile model;
    model.SetFileName(node->Key());
    model.DeSerialize();
    if (!m_dropName.empty()) {
        // With no matching line the model is still written unchanged.
        if (Directive* line = model.FindSubDirective(m_dropName, ServerLevelNo)) {
            dropped = line->DirectiveString();
            if (!model.DeleteDirective(line->DirectiveNo()))
                return;
        }
    }
    // Serialize runs only when WriteFile succeeded, because && short-circuits.
    wrote = test::WriteFile(model) && test::Serialize(model);
}

}  // namespace corvale::test
