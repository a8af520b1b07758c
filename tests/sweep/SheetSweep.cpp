/*
 * Drives the console's property sheets over a server in a test folder and records what each action
 * does to the working copy of httpd.conf. SheetSweep writes the server, lists the tree's nodes and
 * their Files items as targets, selects each target and opens its sheet. Each step records in a
 * SweepStep the scope differences from CompareScopes, the first changed line from ChangedBytes,
 * the messages shown and other faults. ModuleQuestions replaces the message handler to answer
 * module-load questions and to confirm frmModules. DialogChainConfirmer walks chains of modal
 * dialogs. Both act from 5 ms timers that fire inside the dialogs' own event loops.
 */
#include "SheetSweep.h"

#include "FormWalk.h"

#include "support/Corpus.h"
#include "connections/SyntaxCheck.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/SettingsDialog.h"
#include "model/ConfigFile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

namespace corvale::test {

namespace {

namespace fs = std::filesystem;

// The delivered file, staged when the build staged it, else from the
// sources; empty when neither has it.
fs::path Delivered(const std::string& relative)
{
    // The staged directory is tried before the sources' data directory, and an empty base is
    // skipped.
    for (const fs::path& base : {fs::path(StageDir()), fs::path(SourceDir()) / "data"})
        if (!base.empty() && fs::exists(base / relative))
            return base / relative;
    return {};
}


// Walks a chain of modal dialogs while the page that opened the first waits
// in that dialog's own event loop: each dialog of the chain that comes up
// has the button to the next one clicked; once the next one has closed (or
// there is none) its own closing button is pressed. A dialog of another
// name, a button that is missing or opens nothing, or a dialog that will not
// close is recorded, and the dialog rejected.
class DialogChainConfirmer {
public:
    DialogChainConfirmer(const DialogRow& row, std::vector<std::string>& faults,
                         const std::vector<MessageRequest>& messages, const ModuleQuestions& questions)
        : m_faults(faults), m_messages(messages), m_questions(questions)
    {
        // The row itself is the first hop and its `then` entries follow. A hop's index is the
        // nesting depth of the dialog it expects.
        m_hops.push_back({row.button, row.dialog, row.okButton, row.firstRowOf});
        m_hops.insert(m_hops.end(), row.then.begin(), row.then.end());
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        // The page's click blocks in the first dialog's event loop, and this timer keeps firing
        // there; that loop is where Poll does its work.
        m_timer.start();
    }
    // Counts every modal dialog noticed, expected or not.
    bool Seen() const { return m_opened > 0; }
    // The refusals met, each a message that is no fault.
    const std::vector<std::string>& Refusals() const { return m_refusals; }

private:
    // One entry per chain dialog still open. The QPointer goes null if the dialog is deleted.
    // waitingForNext stays set while the click to the next dialog is pending or running, and
    // presses counts the OK clicks.
    struct Level {
        QPointer<QDialog> dialog;
        bool waitingForNext = false;
        int presses = 0;
    };

    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // frmModules, while a Yes awaits it, belongs to ModuleQuestions, so this poll leaves it
        // alone.
        if (!dialog || m_questions.Awaits(*dialog))
            return;
        // Closed or deleted dialogs are dropped, so the top entry is the innermost dialog still
        // showing. After an inner dialog closes, its parent becomes the top again.
        while (!m_levels.empty() && (!m_levels.back().dialog || !m_levels.back().dialog->isVisible()))
            m_levels.pop_back();
        // A modal dialog that is not the top entry is new. Its depth picks the expected hop, and a
        // wrong name or a dialog deeper than the chain is a fault.
        if (m_levels.empty() || m_levels.back().dialog != dialog) {
            ++m_opened;
            const std::size_t level = m_levels.size();
            if (level >= m_hops.size() || dialog->objectName() != QLatin1String(m_hops[level].dialog)) {
                m_faults.push_back("unexpected dialog " + dialog->objectName().toStdString());
                Reject(*dialog);
                return;
            }
            m_levels.push_back({dialog});
            // The last hop opens nothing more; later polls press its OK.
            if (level + 1 < m_hops.size())
                OpenNext(level);
            return;
        }
        Level& top = m_levels.back();
        // The dialog after this one is still pending, so pressing OK now would close this one too
        // early.
        if (top.waitingForNext)
            return;
        const DialogHop& hop = m_hops[m_levels.size() - 1];
        auto* cancel = dialog->findChild<QAbstractButton*>(QLatin1String("CmdCancel"));
        // After at least one OK press, if the latest message is this hop's refusal text, the
        // dialog turned OK down as designed. Cancel is clicked and the refusal recorded instead of
        // a fault.
        if (top.presses > 0 && hop.refusal && cancel && !m_messages.empty() && m_messages.back().text == hop.refusal) {
            m_refusals.push_back(hop.refusal);
            cancel->click();
            return;
        }
        auto* ok = dialog->findChild<QAbstractButton*>(QLatin1String(hop.okButton));
        // Example: polls 1 to 3 each click OK. On the fourth poll with the dialog still up,
        // presses becomes 4 and the dialog is recorded as stayed open and rejected.
        if (!ok || ++top.presses > 3) {
            m_faults.push_back(std::string(hop.dialog) + (ok ? " stayed open after " : " has no ") + hop.okButton);
            Reject(*dialog);
            return;
        }
        ok->click();
    }

    // Clicks the button to the dialog after `level`, outside this poll: the
    // click returns only when that dialog has closed.
    void OpenNext(std::size_t level)
    {
        QDialog& dialog = *m_levels[level].dialog;
        const DialogHop& next = m_hops[level + 1];
        // The button is held in a QPointer because the deferred click may run after it is gone.
        QPointer<QAbstractButton> button = dialog.findChild<QAbstractButton*>(QLatin1String(next.button));
        // With no button, the flag below stays clear, so the next poll presses this dialog's OK
        // and the chain ends here.
        if (!button) {
            m_faults.push_back(dialog.objectName().toStdString() + " has no button " + next.button);
            return;
        }
        // An Edit button without a row to edit, or a disabled button (an
        // Edit button once its row is chosen): no user gets further, so the
        // dialog is closed here.
        if ((next.firstRowOf && !ChooseFirstRow(dialog, next.firstRowOf, m_faults)) || !button->isEnabled())
            return;
        // Set before scheduling, so polls that run before the deferred click do not press this
        // dialog's OK.
        m_levels[level].waitingForNext = true;
        QTimer::singleShot(0, &m_timer, [this, level, button, name = std::string(next.button)] {
            // Each dialog that opens during the click raises m_opened through Poll. An unchanged
            // value means the button opened nothing.
            const int opened = m_opened;
            if (button)
                button->click();
            if (m_opened == opened)
                m_faults.push_back(name + " opened no dialog");
            // The levels may have been popped while the click ran.
            if (level < m_levels.size())
                m_levels[level].waitingForNext = false;
        });
    }

    static void Reject(QDialog& dialog)
    {
        // If a subclass's reject leaves the dialog showing, the qualified QDialog::done call
        // closes it without going through an override.
        dialog.reject();
        if (dialog.isVisible())
            dialog.QDialog::done(QDialog::Rejected);
    }

    std::vector<DialogHop> m_hops;
    // These are references to the caller's step faults, the sweep's message log and its question
    // handler, so all of them must outlive the confirmer.
    std::vector<std::string>& m_faults;
    const std::vector<MessageRequest>& m_messages;
    const ModuleQuestions& m_questions;
    std::vector<std::string> m_refusals;
    std::vector<Level> m_levels;
    QTimer m_timer;
    int m_opened = 0;
};

void Walk(ScopeNode& node, std::vector<int>& path, std::vector<QString>& names, const std::string& label,
          std::vector<SweepTarget>& targets)
{
    // Depth first, each node before its children. path holds child indexes from the top. names
    // starts with the top's name, so names[i + 1] belongs to path[i], which is how Select checks
    // it.
    targets.push_back({label, {}, path, {}, names});
    const std::vector<ScopeNode*> children = node.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        path.push_back(static_cast<int>(i));
        names.push_back(children[i]->DisplayName());
        Walk(*children[i], path, names, label + " > " + children[i]->DisplayName().toStdString(), targets);
        // Popping after the recursion keeps path and names describing the current node.
        names.pop_back();
        path.pop_back();
    }
}

// What kind of node the shell made of a scope: the server, the Main Server,
// or the section's name ("VirtualHost", "Directory", ...).
std::string KindOf(int tagNumber, const ConfigFile* model)
{
    if (tagNumber == kServerNodeNo)
        return "server";
    if (tagNumber == kMainServerNodeNo)
        return "Main Server";
    // Falls back to "line N" when there is no model or the model has no directive for that tag
    // number.
    const Directive* line = model ? model->FindDirective(tagNumber) : nullptr;
    return line ? line->GetDirectiveName() : "line " + std::to_string(tagNumber);
}

}  // namespace

bool ChooseFirstRow(QWidget& form, const char* name, std::vector<std::string>& faults)
{
    // A tree of that name is tried before a list. An empty one answers false without a fault,
    // because there is nothing to edit. Having neither is a fault.
    if (auto* tree = form.findChild<QTreeWidget*>(QLatin1String(name))) {
        if (tree->topLevelItemCount() == 0)
            return false;
        tree->clearSelection();
        tree->setCurrentItem(tree->topLevelItem(0));
        tree->topLevelItem(0)->setSelected(true);
        return true;
    }
    if (auto* list = form.findChild<QListWidget*>(QLatin1String(name))) {
        if (list->count() == 0)
            return false;
        list->clearSelection();
        list->setCurrentRow(0);
        return true;
    }
    faults.push_back(form.objectName().toStdString() + " has no list " + name);
    return false;
}

std::string ChangedBytes(const std::string& before, const std::string& after)
{
    if (before == after)
        return {};
    // Both texts are shown from the start of the line in `before` that holds the first differing
    // byte.
    const auto [from, to] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    const std::size_t at = static_cast<std::size_t>(from - before.begin());
    const std::size_t start = at == 0 ? 0 : before.rfind('\n', at - 1) + 1;
    const auto lineAt = [start](const std::string& text) {
        // Text that ended before that line is shown as "(the end)".
        if (start >= text.size())
            return std::string("(the end)");
        std::string line = text.substr(start, text.find('\n', start) - start);
        // A trailing carriage return is dropped so that CRLF lines print cleanly.
        if (line.ends_with('\r'))
            line.pop_back();
        return "[" + line + "]";
    };
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.begin() + start, '\n')) + 1;
    return "bytes changed in line " + std::to_string(line) + ": " + lineAt(before) + " became " + lineAt(after);
}

std::string SweepStep::Report() const
{
    std::string out = what + ":";
    for (const std::string& difference : differences)
        out += "\n  " + difference;
    for (const std::string& rewrite : rewrites)
        out += "\n  " + rewrite;
    for (const std::string& fault : faults)
        out += "\n  " + fault;
    // Question entries from ModuleQuestions already end with a closing quote and the answer given.
    for (const std::string& question : questions)
        out += "\n  (asked \"" + question + ")";
    return out;
}

namespace {

// How every module question ends, whichever module and page ask it.
constexpr std::string_view kModuleQuestionEnd = " is to be loaded, Do you wish to load it now ?";

}  // namespace

ModuleQuestions::ModuleQuestions(const ModuleAnswer& answer) : m_answer(answer)
{
    // The previous handler is kept so that other messages pass on to it, and the destructor puts
    // it back. The poll timer starts only after a Yes.
    m_previous = SetMessageHandler([this](const MessageRequest& request) { return Answer(request); });
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
}

ModuleQuestions::~ModuleQuestions()
{
    SetMessageHandler(std::move(m_previous));
}

MsgResult ModuleQuestions::Answer(const MessageRequest& request)
{
    // Only a Yes/No question ending in the module wording is handled here. Anything else goes to
    // the previous handler, or gets Cancel when there is none.
    if (request.buttons != MsgButtons::YesNo || !request.text.ends_with(kModuleQuestionEnd))
        return m_previous ? m_previous(request) : MsgResult::Cancel;
    // m_awaiting holds the question answered Yes until frmModules shows up.
    if (!m_awaiting.empty()) {
        // Asked again with no modules dialog seen: No, or it would be asked
        // for ever.
        m_faults.push_back("Yes to \"" + m_awaiting + "\" opened no frmModules");
        m_awaiting.clear();
        m_poll.stop();
        m_questions.push_back(request.text + "\": No");
        m_declined.push_back(request.text);
        return MsgResult::No;
    }
    // m_confirmed holds a question whose frmModules was closed with OK. Any other question clears
    // it.
    if (!m_confirmed.empty() && m_confirmed == request.text && !m_questions.empty()) {
        // Asked again after its modules dialog: nothing was edited there, so
        // the module is still missing; No ends the question.
        m_confirmed.clear();
        m_questions.back() += ", frmModules confirmed, asked again: No";
        m_declined.push_back(request.text);
        return MsgResult::No;
    }
    m_confirmed.clear();
    if (m_answer == ModuleAnswer::No) {
        m_questions.push_back(request.text + "\": No");
        m_declined.push_back(request.text);
        return MsgResult::No;
    }
    // Yes: frmModules is expected next, and Poll looks for it.
    m_questions.push_back(request.text + "\": Yes");
    m_awaiting = request.text;
    m_poll.start();
    return MsgResult::Yes;
}

bool ModuleQuestions::Awaits(const QDialog& dialog) const
{
    return !m_awaiting.empty() && dialog.objectName() == QLatin1String("frmModules");
}

void ModuleQuestions::Poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !Awaits(*dialog))
        return;
    // Stopping the timer and moving the text from awaiting to confirmed first keeps further polls
    // from acting on this dialog again.
    m_poll.stop();
    m_confirmed = m_awaiting;
    m_awaiting.clear();
    auto* ok = dialog->findChild<QAbstractButton*>(QLatin1String("cmdOk"));
    if (ok)
        ok->click();
    if (!ok || dialog->isVisible()) {
        m_faults.push_back(ok ? "frmModules stayed open after cmdOk" : "frmModules has no cmdOk");
        dialog->reject();
        if (dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    }
}

// A Yes still waiting when the step is collected counts as a fault. Everything is moved into the
// step and cleared, including the declined list. DeclinedByGate must therefore run before this
// call in a step.
void ModuleQuestions::TakeInto(SweepStep& step)
{
    if (!m_awaiting.empty()) {
        m_faults.push_back("Yes to \"" + m_awaiting + "\" opened no frmModules");
        m_awaiting.clear();
        m_poll.stop();
    }
    m_confirmed.clear();
    step.questions.insert(step.questions.end(), m_questions.begin(), m_questions.end());
    step.faults.insert(step.faults.end(), m_faults.begin(), m_faults.end());
    m_questions.clear();
    m_faults.clear();
    m_declined.clear();
}

void SheetSweep::AddServer(const std::string& name, const std::string& conf, const std::string& osType,
                           const std::string& apacheVersion)
{
    server = name;
    // Sets `server`, which all later steps use. The working copy lives under the server's
    // WorkArea, and the ini gives the server its settings.
    folder.Write(name + "/WorkArea/httpd.conf", conf);
    folder.Write("Corvale.ini", "[" + name + "]\nSERVER_NAME=" + name + "\nAPACHE_VERSION=" + apacheVersion +
                                    "\nCONNECT_TYPE=0\nOS_TYPE=" + osType + "\n");
    InstallDeliveredFiles();
}

void SheetSweep::StartOnCorpusFile(const std::string& name)
{
    const CorpusFile file = CorpusFileNamed(name);
    // The corpus file is materialised under the folder's root before the server is written.
    AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
    Start();
}

void SheetSweep::InstallDeliveredFiles()
{
    // A delivered file that is found nowhere is skipped without a fault.
    for (const char* file : {kChecker20, "Corvale.dll", "apache.dll"}) {
        const fs::path source = Delivered(file);
        if (source.empty())
            continue;
        const fs::path target = folder.PathOf(file);
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    }
}

std::vector<SweepTarget> SheetSweep::TargetsOf(const std::string& serverName)
{
    ScopeNode& top = Get(QString::fromStdString(serverName));
    // Expanding first makes Children list the whole tree for Walk.
    ExpandAll(top);
    std::vector<SweepTarget> nodes;
    std::vector<int> path;
    std::vector<QString> names{top.DisplayName()};
    Walk(top, path, names, serverName, nodes);
    std::vector<SweepTarget> targets;
    ConfigFile* model = shell->Models().Find(PathOf(serverName));
    // Each node is selected to learn its kind, and nodes that cannot be selected are dropped.
    // Every item listed in a node's result view becomes one more target of kind "Files item".
    for (SweepTarget node : nodes) {
        std::string fault;
        if (!Select(node, fault))
            continue;
        node.kind = KindOf(window->CurrentScopeNode()->TagNumber(), model);
        targets.push_back(node);
        if (!window->CurrentResultView())
            continue;
        for (ListItem* item : window->CurrentResultView()->ListItems()) {
            SweepTarget file = node;
            file.kind = "Files item";
            file.itemText = item->Text();
            file.label += " > Files item " + item->Text().toStdString();
            targets.push_back(file);
        }
    }
    return targets;
}

bool SheetSweep::Select(const SweepTarget& target, std::string& fault)
{
    ScopeNode* node = Find(QString::fromStdString(server));
    // The path is followed by index, and the display name is checked at each step. A node that
    // moved or was renamed yields a fault instead of selecting another node.
    for (std::size_t i = 0; node && i < target.path.size(); ++i) {
        const auto& children = node->Children();
        const auto index = static_cast<std::size_t>(target.path[i]);
        node = index < children.size() ? children[index] : nullptr;
        if (node && node->DisplayName() != target.names[i + 1])
            node = nullptr;
    }
    if (!node) {
        fault = "the node is no longer in the tree";
        return false;
    }
    window->SelectScopeNode(*node);
    // With an item text, the list item with exactly that text is selected as well.
    if (target.itemText.isEmpty())
        return true;
    if (ResultView* view = window->CurrentResultView())
        for (ListItem* item : view->ListItems())
            if (item->Text() == target.itemText) {
                window->SelectListItems({item});
                return true;
            }
    fault = "the Files item is no longer listed";
    return false;
}

PropertySheetWindow* SheetSweep::OpenSheet()
{
    BeforeOpeningSheet();
    PropertySheetWindow* sheet = window->OpenProperties();
    Pump();
    return sheet;
}

std::vector<std::string> SheetSweep::LoadAllPages(PropertySheetWindow& sheet)
{
    std::vector<std::string> loaded;
    for (int i = 0; i < sheet.PageCount(); ++i) {
        sheet.ShowPage(i);
        // The empty string marks a page index whose page is null. Indexes match the sheet's page
        // indexes.
        loaded.push_back(sheet.Page(i) ? sheet.PageClass(i) : std::string());
    }
    Pump();
    return loaded;
}

void SheetSweep::VisitEveryPageOnce(const PageVisit& visit, const SheetDone& done)
{
    // Each pair of node kind and page class is visited once, on the first target that shows it.
    std::set<std::pair<std::string, std::string>> visited;
    for (const SweepTarget& target : TargetsOf(server)) {
        std::string fault;
        if (!Select(target, fault))
            continue;
        PropertySheetWindow* sheet = OpenSheet();
        if (!sheet)
            continue;
        // Visits or the done callback may close the sheet, and this pointer notices that.
        const QPointer<PropertySheetWindow> open(sheet);
        const std::vector<std::string> pages = LoadAllPages(*sheet);
        for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
            const std::string& page = pages[static_cast<std::size_t>(index)];
            // A visit that closed the sheet (a fault it reports) ends its pages.
            if (!open)
                break;
            if (page.empty() || !visited.insert({target.kind, page}).second)
                continue;
            sheet->ShowPage(index);
            Pump();
            visit(*sheet, index, target, page);
        }
        if (done && open)
            done(*sheet, target, pages);
        if (open) {
            // Cancelling at the end means each target starts with no sheet open.
            open->CancelSheet();
            Pump();
        }
    }
}

void SheetSweep::VisitEveryForm(
    const std::function<void(PropertySheetWindow& sheet, QWidget& page, const std::string& where)>& onPage,
    const std::function<void(SettingsDialog& dialog, const std::string& where)>& onDialog,
    std::vector<std::string>& walkFaults)
{
    std::set<std::string> dialogs;
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            // Settings dialogs are handed to onDialog once per object name across the whole sweep.
            if (auto* dialog = dynamic_cast<SettingsDialog*>(&form);
                dialog && dialogs.insert(form.objectName().toStdString()).second)
                onDialog(*dialog, where);
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& name) {
        auto* page = dynamic_cast<QWidget*>(sheet.Page(index));
        if (!page)
            return;
        const std::string where = target.kind + " " + name;
        const QPointer<QWidget> shown(page);
        onPage(sheet, *page, where);
        // The walk runs only when onPage left the page alive and showing.
        if (shown && shown->isVisible())
            walk.Walk(*page, where, 2);
    });
}

std::string SheetSweep::WorkingCopyText() const
{
    return folder.Read(server + "/WorkArea/httpd.conf");
}

void SheetSweep::AddMessagesSince(std::size_t from, SweepStep& step) const
{
    // Callers take messages.size() before acting, so every message shown since then becomes a
    // fault of this step.
    for (std::size_t i = from; i < messages.size(); ++i)
        step.faults.push_back("message shown: \"" + messages[i].text + "\"");
}

SweepStep SheetSweep::BeginStep(const std::string& what)
{
    SweepStep step{what, {}, {}};
    // A text saved before the sheet opened turns changes made by opening it into differences of
    // this first step only. The reset keeps later steps from repeating them.
    if (m_beforeSheet) {
        for (const std::string& difference : CompareScopes(*m_beforeSheet, WorkingCopyText(), rules))
            step.differences.push_back("on opening the sheet: " + difference);
        if (const std::string changed = ChangedBytes(*m_beforeSheet, WorkingCopyText()); !changed.empty())
            step.rewrites.push_back("on opening the sheet: " + changed);
        m_beforeSheet.reset();
    }
    // Questions asked before the step began are charged to it.
    m_questions.TakeInto(step);
    return step;
}

SweepStep SheetSweep::PressOk(PropertySheetWindow& sheet, const std::string& what)
{
    SweepStep step = BeginStep(what);
    const std::string before = WorkingCopyText();
    const std::size_t shown = messages.size();
    QPointer<PropertySheetWindow> open(&sheet);
    sheet.Ok();
    Pump();
    if (open && open->isVisible())
        step.faults.push_back("the sheet stayed open after OK");
    AddMessagesSince(shown, step);
    // Answers to module questions raised by OK are collected before the text is compared.
    m_questions.TakeInto(step);
    for (const std::string& difference : CompareScopes(before, WorkingCopyText(), rules))
        step.differences.push_back(difference);
    if (const std::string changed = ChangedBytes(before, WorkingCopyText()); !changed.empty())
        step.rewrites.push_back(changed);
    return step;
}

namespace {

// Sets the page's combo box named before "=" to the item after it.
bool ChooseComboItem(QWidget& page, const std::string& choice)
{
    // Example: "cboType=Allow" selects the item whose text is exactly Allow in the combo box named
    // cboType. A missing "=", combo box or item answers false.
    const std::size_t equals = choice.find('=');
    if (equals == std::string::npos)
        return false;
    auto* combo = page.findChild<QComboBox*>(QString::fromStdString(choice.substr(0, equals)));
    const int index = combo ? combo->findText(QString::fromStdString(choice.substr(equals + 1))) : -1;
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

}  // namespace

bool SheetSweep::DeclinedByGate(const DialogRow& row) const
{
    // The first gate whose page and button match decides. It answers true when the gate's question
    // was answered No in the current step.
    for (const ModuleGate& gate : moduleGates)
        if (gate.page == std::string_view(row.page) && gate.button == std::string_view(row.button))
            return std::find(m_questions.Declined().begin(), m_questions.Declined().end(), gate.question) !=
                   m_questions.Declined().end();
    return false;
}

SweepStep SheetSweep::OpenDialogAndPressOk(PropertySheetWindow& sheet, int index, const DialogRow& row,
                                           const std::string& what)
{
    SweepStep step = BeginStep(what);
    const std::string before = WorkingCopyText();
    const std::size_t shown = messages.size();
    sheet.ShowPage(index);
    PropertyPage* page = sheet.Page(index);
    auto* button = page ? page->findChild<QAbstractButton*>(QLatin1String(row.button)) : nullptr;
    std::vector<std::string> refusals;
    // Of these cases only the missing button and the impossible choice are faults. An empty list
    // or a disabled button leaves the step with no dialog and no fault.
    if (!button) {
        step.faults.push_back(std::string("the page has no button ") + row.button);
    } else if (row.choice && !ChooseComboItem(*page, row.choice)) {
        step.faults.push_back(std::string("the page cannot choose ") + row.choice);
    } else if (row.firstRowOf && !ChooseFirstRow(*page, row.firstRowOf, step.faults)) {
        // No row to edit on this node.
    } else if (!button->isEnabled()) {
        // Where the page leaves the button disabled (expiry switched off, a
        // directive of another Apache version, an Edit button whose list has
        // no row chosen) no user can open the dialog.
    } else {
        // The confirmer exists only while the click and the pump run, and its timer walks the
        // chain inside them.
        DialogChainConfirmer confirmer(row, step.faults, messages, m_questions);
        button->click();
        Pump();
        // No dialog because a module question was declined is recorded as declined, not as a
        // fault.
        if (!confirmer.Seen() && DeclinedByGate(row)) {
            step.declined = true;
        } else if (!confirmer.Seen()) {
            step.faults.push_back(std::string(row.button) + " opened no dialog");
        }
        refusals = confirmer.Refusals();
    }
    AddMessagesSince(shown, step);
    m_questions.TakeInto(step);
    // A refusal is an expected message, so one matching "message shown" fault is removed for each
    // refusal.
    for (const std::string& refusal : refusals) {
        const auto shownRefusal = std::find(step.faults.begin(), step.faults.end(),
                                            "message shown: \"" + refusal + "\"");
        if (shownRefusal != step.faults.end())
            step.faults.erase(shownRefusal);
    }
    for (const std::string& difference : CompareScopes(before, WorkingCopyText(), rules))
        step.differences.push_back(difference);
    if (const std::string changed = ChangedBytes(before, WorkingCopyText()); !changed.empty())
        step.rewrites.push_back(changed);
    // Closing the sheet afterwards: Cancel writes nothing more; OK writes
    // what the dialogs left in the page, which must be what was loaded.
    const std::string afterDialog = WorkingCopyText();
    const std::size_t shownBeforeSheet = messages.size();
    // The closing action is checked on its own, with its own messages and questions, and its
    // differences carry a prefix naming it.
    if (row.sheetOk)
        sheet.Ok();
    else
        sheet.CancelSheet();
    Pump();
    AddMessagesSince(shownBeforeSheet, step);
    m_questions.TakeInto(step);
    const std::string closing = row.sheetOk ? "after the sheet's OK: " : "after the sheet's Cancel: ";
    for (const std::string& difference : CompareScopes(afterDialog, WorkingCopyText(), rules))
        step.differences.push_back(closing + difference);
    if (const std::string changed = ChangedBytes(afterDialog, WorkingCopyText()); !changed.empty())
        step.rewrites.push_back(closing + changed);
    return step;
}

}  // namespace corvale::test
