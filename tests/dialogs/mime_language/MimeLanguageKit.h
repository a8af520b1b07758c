#pragma once

// What the tests of this folder share: a server's working copy, its model
// loaded from the snapshot as an opener holds it, and a settings dialog
// opened on one scope of it.

#include "frame/FrameTestKit.h"
#include "support/BlockedFile.h"
#include "support/WorkingCopyLines.h"
#include "frame/SettingsDialog.h"
#include "frame/EntryDialog.h"
#include "dialogs/mime_language/MimeEntryDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvale::test {

// An answer for the MIME dialog's row entry dialogs: fields filled, then OK.
inline ModalScript::Action Answer(const std::string& extension, const std::string& value)
{
    return [extension, value](QDialog& shown) {
        auto& entry = dynamic_cast<corvale::ExtensionEntryDialog&>(shown);
        entry.SetFields(extension, value);
        entry.cmdOk->click();
    };
}

// The expected lines of a save table, made from the lines installed.
inline std::vector<std::string> Without(std::vector<std::string> lines, const std::string& gone)
{
    lines.erase(std::find(lines.begin(), lines.end(), gone));
    return lines;
}

inline std::vector<std::string> Plus(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A row added to a list saved in place: its line right after `anchor`.
inline std::vector<std::string> After(std::vector<std::string> lines, const std::string& anchor,
                                      const std::vector<std::string>& more)
{
    lines.insert(std::find(lines.begin(), lines.end(), anchor) + 1, more.begin(), more.end());
    return lines;
}

inline std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& old,
                                         const std::string& now)
{
    *std::find(lines.begin(), lines.end(), old) = now;
    return lines;
}

class DialogFixture : public ::testing::Test {
protected:
    void Install(const std::vector<std::string>& lines, bool remote = false, const std::string& version = "2.0.49")
    {
        home.AddServer("Alpha", version, remote);
        home.InstallWorkingCopy("Alpha", CrlfLines(lines));
        before = WorkingCopy();
        model = std::make_unique<ConfigFile>();
        model->SetFileName(home.WorkingCopyPath("Alpha"));
        ASSERT_TRUE(model->DeSerialize());
        state.currentServerName = "Alpha";
        state.serverIsLocal = !remote;
    }

    // A configuration of the corpus as the working copy, in the model's own
    // layout (as any first Apply writes it); answers the file as written.
    std::string InstallCorpusText(const std::string& text, const std::string& version)
    {
        home.AddServer("Alpha", version);
        home.InstallWorkingCopy("Alpha", text);
        model = std::make_unique<ConfigFile>();
        model->SetFileName(home.WorkingCopyPath("Alpha"));
        EXPECT_TRUE(model->DeSerialize());
        state.currentServerName = "Alpha";
        state.serverIsLocal = true;
        EXPECT_TRUE(model->WriteFile());
        return WorkingCopy();
    }

    // The scope of the first line that begins with `start`; the server
    // level for "".
    std::int32_t Scope(const std::string& start) const
    {
        return start.empty() ? ServerLevelNo : home.NumberOf("Alpha", start);
    }

    template <class Dialog>
    Dialog& Open(const std::string& scopeStart)
    {
        auto dialog = std::make_unique<Dialog>(DialogHost{&state, {}});
        dialog->SetScope(model.get(), Scope(scopeStart));
        dialog->show();
        Pump();
        Dialog& shown = *dialog;
        opened = std::move(dialog);
        return shown;
    }

    std::string WorkingCopy() const { return home.Read(FrameHome::WorkingCopyOf("Alpha")); }

    // Each case on a fresh working copy of `lines`: the dialog opened on the
    // case's scope (the server level when it names none), its edit, OK; the
    // dialog closes, the file holds the case's lines, and nothing was asked.
    template <class Dialog, class Cases>
    void OkEachCase(const std::vector<std::string>& lines, const Cases& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            home.InstallWorkingCopy("Alpha", CrlfLines(lines));
            ASSERT_TRUE(model->DeSerialize());
            std::string scope;
            if constexpr (requires { c.scope; })
                scope = c.scope;
            Dialog& dialog = Open<Dialog>(scope);
            c.edit(dialog, modals);
            Pump();
            dialog.cmdOk->click();
            Pump();
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(FilledLines(WorkingCopy()), c.expected);
        }
        EXPECT_TRUE(messages.asked.empty());
    }

    // An Apply while the working copy cannot be written fails and keeps
    // every edit; the Apply after it, the file writable again, writes them
    // all.
    template <class Dialog>
    void ApplyFailsThenWritesEveryEdit(const std::vector<std::string>& lines,
                                       const std::function<void(Dialog&)>& edit,
                                       const std::vector<std::string>& expected)
    {
        home.InstallWorkingCopy("Alpha", CrlfLines(lines));
        ASSERT_TRUE(model->DeSerialize());
        Dialog& dialog = Open<Dialog>("");
        edit(dialog);
        Pump();
        {
            BlockedFile blocked(home.WorkingCopyPath("Alpha"));
            dialog.cmdApply->click();
            Pump();
            EXPECT_TRUE(dialog.cmdApply->isEnabled());
        }
        EXPECT_EQ(FilledLines(WorkingCopy()), lines);
        dialog.cmdApply->click();
        Pump();
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
        EXPECT_FALSE(dialog.cmdApply->isEnabled());
    }

    template <class Widget>
    Widget* Find(QWidget& form, const char* name) const
    {
        return form.findChild<Widget*>(name);
    }

    static void Click(QWidget& form, const char* name)
    {
        auto* button = form.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        Pump();
    }

    // The rows of a two-column list: "first | second".
    static std::vector<std::string> Rows(QTreeWidget* list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString() + " | " +
                           list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }

    static void Select(QTreeWidget* list, int row)
    {
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
        list->setCurrentItem(list->topLevelItem(row));
    }

    FrameHome home;
    ScriptedMessageBoxes messages;
    HelpRecorder help;
    ModalScript modals;
    SelectionState state;
    std::unique_ptr<ConfigFile> model;
    std::unique_ptr<QDialog> opened;
    std::string before;
};

}  // namespace corvale::test
