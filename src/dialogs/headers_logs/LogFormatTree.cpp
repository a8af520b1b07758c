/*
 * Keeps a tree of tickable log-format specifiers and a format text box in step. Fill builds the
 * nodes from a fixed table in which each parent comes before its children, OfferFor greys out the
 * specifiers the chosen Apache line refuses, and CheckFromContent ticks nodes from the text
 * already stored. A tick by the user arrives through the tree's itemChanged signal and rewrites
 * the text. Each node's key sits in its UserRole data, and every lookup walks the whole tree in
 * order. The m_settingTicks flag is raised around each tick the code sets itself, so only the
 * user's own ticks rebuild the text.
 */
#include "dialogs/headers_logs/LogFormatTree.h"

#include "frame/TextBytes.h"
#include "model/LogFormatLimits.h"
#include "platform/TextUtil.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <array>

namespace corvale {

namespace {

// The group keys also serve as the group nodes' text; IsGroupKey tells them from the specifier
// keys, which all begin with '%'.
constexpr const char* kExtendedGroup = "Extended Properties";
constexpr const char* kProcessGroup = "Process Accounting";

// A parent is named by its group key, and Fill finds it with Node, so a parent's row must come
// earlier in kSpecifierNodes than its children.
struct SpecifierNode {
    const char* parent;  // nullptr at the top level
    const char* key;
    const char* text;
};

// In the order they are added and walked.
constexpr std::array<SpecifierNode, 34> kSpecifierNodes = {{
    {nullptr, "%t", "%t Time, in common log format time format (standard english format)"},
    {nullptr, "%{format}t", "%{format}t The time, in the form given by format, which should be in strftime(3) format"},
    {nullptr, "%T", "%T The time taken to serve the request, in seconds"},
    {nullptr, kExtendedGroup, kExtendedGroup},
    {kExtendedGroup, "%%", "%% The percent sign"},
    {kExtendedGroup, "%a", "%a Remote IP-address"},
    {kExtendedGroup, "%A", "%A Local IP-address"},
    {kExtendedGroup, "%B", "%B Bytes sent, excluding HTTP headers"},
    {kExtendedGroup, "%b", "%b Bytes sent, excluding HTTP headers. In CLF format"},
    {kExtendedGroup, "%{Foobar}C", "%{Foobar}C The contents of cookie Foobar in the request sent to the server"},
    {kExtendedGroup, "%D", "%D The time taken to serve the request, in microseconds"},
    {kExtendedGroup, "%{FOOBAR}e", "%{Foobar}e The contents of the environment variable FOOBAR"},
    {kExtendedGroup, "%f", "%f Filename"},
    {kExtendedGroup, "%h", "%h Remote host"},
    {kExtendedGroup, "%H", "%H The request protocol"},
    {kExtendedGroup, "%{Foobar}i", "%{Foobar}i The contents of Foobar: header line(s) in the request sent to the server"},
    {kExtendedGroup, "%l", "%l Remote logname (from identd, if supplied)"},
    {kExtendedGroup, "%m", "%m The request method"},
    {kExtendedGroup, "%{Foobar}n", "%{Foobar}n The contents of note Foobar from another module"},
    {kExtendedGroup, "%{Foobar}o", "%{Foobar}o The contents of Foobar: header line(s) in the reply"},
    {kExtendedGroup, "%p", "%p The canonical port of the server serving the request"},
    {kExtendedGroup, "%q", "%q The query string"},
    {kExtendedGroup, "%r", "%r First line of request"},
    {kExtendedGroup, "%s", "%s Status"},
    {kExtendedGroup, "%u", "%u Remote user (from auth; may be bogus if return status (%s) is 401)"},
    {kExtendedGroup, "%U", "%U The URL path requested, not including any query string"},
    {kExtendedGroup, "%v", "%v The canonical ServerName of the server serving the request"},
    {kExtendedGroup, "%V", "%V The server name according to the UseCanonicalName setting"},
    {kExtendedGroup, "%X", "%X Connection status when response is completed"},
    {kExtendedGroup, "%I", "%I Bytes received, including request and headers, cannot be zero"},
    {kExtendedGroup, "%O", "%O Bytes sent, including headers, cannot be zero"},
    {nullptr, kProcessGroup, kProcessGroup},
    {kProcessGroup, "%P", "%P The process ID of the child that serviced the request"},
    {kProcessGroup, "%{format}P", "%{format}P The process ID or thread id of the child that serviced the request"},
}};

bool IsGroupKey(const std::string& key)
{
    return key == kExtendedGroup || key == kProcessGroup;
}

// After each erase the search resumes where the erased text began, so repeats that follow each
// other go too: "%h %h%h" with "%h" leaves " ".
void RemoveEvery(std::string& text, const std::string& key)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        text.erase(at, key.size());
}

// Brings a view to its top-left once it is first shown. A view filled while
// hidden (the tree's tab is not the first) is laid out only then, and Qt
// then scrolls it to an item made current while it was hidden; the place
// it takes is the last thing done on that showing, so the view opens at its
// top whatever came before. Later showings keep where the user left it.
class OpenAtTop : public QObject {
public:
    // Parented to the view, so it is destroyed with the view even if the view is never shown.
    explicit OpenAtTop(QAbstractScrollArea* view) : QObject(view), m_view(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is removed on the first Show, so later showings are left where the user
        // scrolled.
        if (watched == m_view && event->type() == QEvent::Show) {
            m_view->removeEventFilter(this);
            // A zero-delay timer runs after the show's own layout and scrolling have finished, so
            // this scroll comes last; the object then deletes itself.
            QTimer::singleShot(0, this, [this] {
                m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
                m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
                deleteLater();
            });
        }
        // Returns false so the view still handles its own Show event.
        return false;
    }

private:
    QAbstractScrollArea* m_view;
};

// Every node in walking order: parents before their children.
template <class Visit>
void WalkNodes(QTreeWidget* tree, Visit visit)
{
    // The iterator goes depth first through every level, collapsed children included.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        visit(*it);
}

}  // namespace

LogFormatTree::LogFormatTree(QTreeWidget* tree, QLineEdit* format) : m_tree(tree), m_format(format)
{
    // The tree is the connection's context, so the connection ends with the tree. Only column 0
    // carries ticks, and ticks the code sets are filtered out by the flag.
    QObject::connect(m_tree, &QTreeWidget::itemChanged, m_tree, [this](QTreeWidgetItem* node, int column) {
        if (column == 0 && !m_settingTicks)
            UserTicked(node);
    });
}

std::string LogFormatTree::KeyOf(const QTreeWidgetItem* node)
{
    // The key is held as a QString and turned back into bytes by TextToBytes.
    return TextToBytes(node->data(0, Qt::UserRole).toString());
}

QTreeWidgetItem* LogFormatTree::Node(const std::string& key) const
{
    // Keeps the first match in walk order; an unknown key gives nullptr, which SetTicked checks
    // for.
    QTreeWidgetItem* found = nullptr;
    WalkNodes(m_tree, [&](QTreeWidgetItem* node) {
        if (!found && KeyOf(node) == key)
            found = node;
    });
    return found;
}

void LogFormatTree::Fill()
{
    // setCheckState emits itemChanged; the flag keeps these emissions from counting as user ticks.
    m_settingTicks = true;
    for (const SpecifierNode& specifier : kSpecifierNodes) {
        // Node(parent) finds the group node made earlier in this same loop.
        QTreeWidgetItem* node = specifier.parent ? new QTreeWidgetItem(Node(specifier.parent)) : new QTreeWidgetItem(m_tree);
        node->setText(0, QString::fromUtf8(specifier.text));
        node->setData(0, Qt::UserRole, QString::fromUtf8(specifier.key));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
    // Both lookups find a node, since both groups were added just above.
    Node(kExtendedGroup)->setExpanded(true);
    Node(kProcessGroup)->setExpanded(true);
    m_tree->scrollToTop();
    // A hidden tree is laid out later, so scrollToTop has no lasting effect; OpenAtTop repeats the
    // scroll on the first showing.
    if (!m_tree->isVisible())
        new OpenAtTop(m_tree);
    m_settingTicks = false;
}

void LogFormatTree::OfferFor(ApacheLine line)
{
    // Group nodes are never greyed. Each call sets every specifier node's state again, so a node
    // greyed for one line is offered once more for a line that accepts it.
    WalkNodes(m_tree, [line](QTreeWidgetItem* node) {
        const std::string key = KeyOf(node);
        if (!IsGroupKey(key))
            node->setDisabled(!LogFormatRefusal(key, line).empty());
    });
}

void LogFormatTree::UserTicked(QTreeWidgetItem* ticked)
{
    const std::string tickedKey = KeyOf(ticked);
    // A group's tick passes to each enabled child, which is found by comparing its parent's text
    // with the ticked node's text.
    if (IsGroupKey(tickedKey)) {
        // Raised so the children's changes do not run UserTicked again; the rebuild below covers
        // them.
        m_settingTicks = true;
        WalkNodes(m_tree, [&](QTreeWidgetItem* node) {
            // A node the server's Apache refuses is never ticked, not even
            // through its group.
            if (node->parent() && node->parent()->text(0) == ticked->text(0) && !node->isDisabled())
                node->setCheckState(0, ticked->checkState(0));
        });
        m_settingTicks = false;
    }
    // Every specifier node is looked at again, not only the ticked one.
    WalkNodes(m_tree, [&](QTreeWidgetItem* node) {
        const std::string key = KeyOf(node);
        if (IsGroupKey(key))
            return;
        // The text is read again for each node, because the step for the node before may have
        // written it.
        std::string text = ControlText(m_format);
        const std::string trimmed = TrimWhiteSpace(text);
        // A tick appends the key with no separator: with "%h %s", ticking %t gives "%h %s%t". An
        // untick of %s then gives "%h %t" after RemoveEvery.
        if (node->checkState(0) == Qt::Checked) {
            // A blank text is replaced by the key alone, and its white space is dropped.
            if (trimmed.empty())
                text = key;
            else if (trimmed.find(key) == std::string::npos)
                text += key;
        } else if (!trimmed.empty() && trimmed.find(key) != std::string::npos) {
            // Every occurrence goes, not only the first.
            RemoveEvery(text, key);
        }
        SetControlText(m_format, text);
    });
}

void LogFormatTree::CheckFromContent()
{
    // Starts from all unticked, so a node whose specifier has left the text ends unticked.
    Clear();
    const std::string text = TrimWhiteSpace(ControlText(m_format));
    // The ticks set below must not rewrite the text they were read from.
    m_settingTicks = true;
    WalkNodes(m_tree, [&](QTreeWidgetItem* node) {
        const std::string key = Trim(KeyOf(node));
        bool found = text.find(key) != std::string::npos;
        // A family key also matches by its last two characters: "%{Foobar}i" is ticked by "}i", so
        // "%{User-Agent}i" in the text ticks it.
        if (key.size() > 1 && key[key.size() - 2] == '}' && text.find(key.substr(key.size() - 2)) != std::string::npos)
            found = true;
        if (found)
            node->setCheckState(0, Qt::Checked);
    });
    m_settingTicks = false;
}

void LogFormatTree::Clear()
{
    m_settingTicks = true;
    // Group nodes are unticked too.
    WalkNodes(m_tree, [](QTreeWidgetItem* node) {
        node->setCheckState(0, Qt::Unchecked);
        node->setSelected(false);
    });
    m_settingTicks = false;
}

void LogFormatTree::SetTicked(const std::string& key, bool ticked)
{
    // An unknown key changes nothing.
    if (QTreeWidgetItem* node = Node(key)) {
        m_settingTicks = true;
        node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        m_settingTicks = false;
    }
}

}  // namespace corvale
