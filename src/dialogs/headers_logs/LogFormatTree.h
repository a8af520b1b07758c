#pragma once

#include "common/ApacheVersions.h"

#include <string>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

// The specifiers of a custom log format as a tree of ticks (`tvLoggingOptions`)
// over the format's text box: the user's tick of a node writes its specifier
// into the text, an untick takes it out, and a stored format ticks the nodes
// whose specifiers it holds. Ticks the program sets never count as the
// user's.
class LogFormatTree {
public:
    LogFormatTree(QTreeWidget* tree, QLineEdit* format);

    // Builds the 34 nodes into the empty tree, groups expanded, none ticked,
    // scrolled to its top; a tree filled while hidden opens there when it is
    // first shown.
    void Fill();
    // Greys out the specifier nodes whose specifier Apache of `line` refuses
    // in a format (the model's rule), so that they cannot be ticked; the
    // others, and every node for 2.0, are offered.
    void OfferFor(ApacheLine line);
    // Ticks the nodes whose specifiers occur in the format; a family node
    // ("%{Foobar}i") by its closing "}" and letter. The text stays.
    void CheckFromContent();
    // Unticks and deselects every node; the text stays.
    void Clear();
    // Sets a node's tick as the program does (no rebuild of the text).
    void SetTicked(const std::string& key, bool ticked);

    QTreeWidgetItem* Node(const std::string& key) const;
    static std::string KeyOf(const QTreeWidgetItem* node);

private:
    void UserTicked(QTreeWidgetItem* node);

    QTreeWidget* m_tree;
    QLineEdit* m_format;
    bool m_settingTicks = false;
};

}  // namespace corvale
