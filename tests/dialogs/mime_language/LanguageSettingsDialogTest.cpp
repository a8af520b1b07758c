/*
 * Tests the language settings dialog on a fixed set of lines. It checks how a scope's language,
 * charset and priority lines and its single values load, and that only edited lines are written.
 * It also covers edits kept across a failed Apply, the priority choice and entry dialogs refusing
 * empty input, and which buttons enable Apply. The last checks are how the default boxes are
 * refilled and the bare CacheNegotiatedDocs of Apache 1.3. Tests install lines as CRLF text, open
 * the dialog on a scope prefix, and queue answers to modal dialogs before clicking the button that
 * opens them.
 */
#include "MimeLanguageKit.h"

#include "dialogs/mime_language/LanguageSettingsDialog.h"

#include <QLabel>

#include <functional>

namespace corvale::test::language_settings_dialog_test {
namespace {

using Lines = std::vector<std::string>;

// The server level holds two languages, a charset, the priority list and four single values; the
// <VirtualHost> adds its own language and the only CharsetDefault, so the two scopes load
// different values.
const Lines kLanguages = {
    "AddLanguage en .en",
    "AddLanguage de .de .ger",
    "AddCharset ISO-8859-1 .iso8859-1 .latin1",
    "LanguagePriority en de",
    "ForceLanguagePriority Prefer Fallback",
    "DefaultLanguage en",
    "CacheNegotiatedDocs off",
    "<VirtualHost *:80>",
    "AddLanguage fr .fr",
    "CharsetDefault utf-8",
    "</VirtualHost>",
};

// An answer for the priority choice: the text typed or picked, then OK.
class LanguageSettingsTest : public SettingsDialogFixture {
protected:
    void SetUp() override { Install(CrlfLines(kLanguages)); }
    std::unique_ptr<LanguageSettingsDialog> OpenOn(const std::string& scope) { return Open<LanguageSettingsDialog>(scope); }
};

TEST_F(LanguageSettingsTest, LoadsTheScopesOwnLinesWithEveryExtensionOfALine)
{
    auto dialog = OpenOn("");
    EXPECT_EQ(dialog->windowTitle(), "Language Settings");
    // Rows are "value | extensions", with every extension of a line in its one row.
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvLanguages")), (Lines{"en | .en", "de | .de .ger"}));
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvCharacterSet")), (Lines{"ISO-8859-1 | .iso8859-1 .latin1"}));
    EXPECT_EQ(RowTextsOf(ControlOf<QTreeWidget>(dialog, "lstvLanguagePriority")), (Lines{"en", "de"}));
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbForceLanguagePriority")->currentText(), "Prefer Fallback");
    // The server level shows the stored spelling, lowercase off, as it stands.
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbCacheNegotiatedDocs")->currentText(), "off");
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbDefaultLanguage")->currentText(), "en");
    // CharsetDefault exists only inside the virtual host, so the server level shows the box empty.
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbDefaultCharset")->currentText(), "");
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());

    auto host = OpenOn("<VirtualHost");
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(host, "lstvLanguages")), (Lines{"fr | .fr"}));
    // The server's LanguagePriority is not inherited by the section.
    EXPECT_TRUE(RowTextsOf(ControlOf<QTreeWidget>(host, "lstvLanguagePriority")).empty());
    EXPECT_EQ(ControlOf<QComboBox>(host, "cmbCacheNegotiatedDocs")->currentText(), "Off") << "no line reads as Off";
    EXPECT_EQ(ControlOf<QComboBox>(host, "cmbDefaultCharset")->currentText(), "utf-8");
    EXPECT_FALSE(host->ApplyButton()->isEnabled());
}

// The save table: an edit, and the working copy's lines after OK.
TEST_F(LanguageSettingsTest, SavesOnlyWhatWasEdited)
{
    const Lines conf = kLanguages;
    // Each case gives a name, an edit run on the open dialog with the modal script, and every line
    // expected after OK.
    const struct {
        const char* what;
        std::function<void(LanguageSettingsDialog&, ModalScript&)> edit;
        Lines expected;
    } cases[] = {
        {"nothing edited", [](LanguageSettingsDialog&, ModalScript&) {}, conf},
        {"a language added with two extensions",
         [](LanguageSettingsDialog& d, ModalScript& m) {
             // Answer takes the extensions first, then the value, as SetFields does; the new line
             // follows the last server-level AddLanguage line.
             m.Then(Answer(".nl .dut", "nl"));
             ControlOf<QPushButton>(d, "cmdAddLanguage")->click();
         },
         After(conf, "AddLanguage de .de .ger", {"AddLanguage nl .nl .dut"})},
        {"the second language edited keeps its place in the list",
         [](LanguageSettingsDialog& d, ModalScript& m) {
             Select(ControlOf<QTreeWidget>(d, "lstvLanguages"), 1);
             m.Then([](QDialog& shown) {
                 auto& entry = dynamic_cast<ExtensionEntryDialog&>(shown);
                 // The entry opens filled from the selected row, value and extensions apart, and
                 // the edited line is rewritten in place rather than moved.
                 EXPECT_EQ(entry.Value(), "de");
                 EXPECT_EQ(entry.Extensions(), ".de .ger");
                 entry.SetFields(".de .ger .deu", "de");
                 ControlOf<QPushButton>(entry, "cmdOk")->click();
             });
             ControlOf<QPushButton>(d, "cmdEditLanguage")->click();
         },
         Replaced(conf, "AddLanguage de .de .ger", "AddLanguage de .de .ger .deu")},
        {"the charset removed",
         [](LanguageSettingsDialog& d, ModalScript&) {
             Select(ControlOf<QTreeWidget>(d, "lstvCharacterSet"), 0);
             // Command5 is the charset list's Remove button, as the Apply test below also uses it.
             ControlOf<QPushButton>(d, "Command5")->click();
         },
         Without(conf, "AddCharset ISO-8859-1 .iso8859-1 .latin1")},
        {"a priority added and moved to the top",
         [](LanguageSettingsDialog& d, ModalScript& m) {
             m.Then(FillAndOk({{"cmbLanguage", "fr"}}));
             ControlOf<QPushButton>(d, "cmdAddLanguagePriority")->click();
             // After the add the rows are en, de, fr, so row 2 is the new one; two moves up take
             // it from index 2 to 0, giving fr en de.
             Select(ControlOf<QTreeWidget>(d, "lstvLanguagePriority"), 2);
             ControlOf<QPushButton>(d, "cmdMoveUp")->click();
             ControlOf<QPushButton>(d, "cmdMoveUp")->click();
         },
         Replaced(conf, "LanguagePriority en de", "LanguagePriority fr en de")},
        {"every priority removed deletes the line",
         [](LanguageSettingsDialog& d, ModalScript&) {
             // Deleting row 0 twice empties the two-row list; with no rows left the
             // LanguagePriority line is dropped rather than written empty.
             Select(ControlOf<QTreeWidget>(d, "lstvLanguagePriority"), 0);
             ControlOf<QPushButton>(d, "cmdDeleteLanguagePriority")->click();
             Select(ControlOf<QTreeWidget>(d, "lstvLanguagePriority"), 0);
             ControlOf<QPushButton>(d, "cmdDeleteLanguagePriority")->click();
         },
         Without(conf, "LanguagePriority en de")},
        {"cache turned on keeps its line",
         [](LanguageSettingsDialog& d, ModalScript&) { ControlOf<QComboBox>(d, "cmbCacheNegotiatedDocs")->setCurrentIndex(0); },
         Replaced(conf, "CacheNegotiatedDocs off", "CacheNegotiatedDocs On")},
        {"a default charset typed",
         [](LanguageSettingsDialog& d, ModalScript&) { ControlOf<QComboBox>(d, "cmbDefaultCharset")->setEditText("utf-8"); },
         After(conf, "CacheNegotiatedDocs off", {"CharsetDefault utf-8"})},
        {"the default language emptied",
         [](LanguageSettingsDialog& d, ModalScript&) { ControlOf<QComboBox>(d, "cmbDefaultLanguage")->setEditText(""); },
         Without(conf, "DefaultLanguage en")},
    };
    // Among the cases, index 0 of the cache box is On and rewrites the line instead of removing
    // it. A CharsetDefault typed where the server level has none is added after the
    // CacheNegotiatedDocs line. An emptied default language drops its line.
    OkEachCase<LanguageSettingsDialog>(kLanguages, cases);
}

TEST_F(LanguageSettingsTest, AFailedApplyKeepsEveryEditForTheNext)
{
    // The helper gets the edits and the file expected once an Apply finally writes; both edits,
    // made before the failure, must reach that file together.
    ApplyFailsThenWritesEveryEdit<LanguageSettingsDialog>(
        kLanguages,
        [](LanguageSettingsDialog& d) {
            // The cache box is editable, so typing On counts as an edit just as picking index 0
            // does.
            ControlOf<QComboBox>(d, "cmbCacheNegotiatedDocs")->setEditText("On");
            ControlOf<QComboBox>(d, "cmbDefaultLanguage")->setEditText("de");
        },
        Replaced(Replaced(kLanguages, "CacheNegotiatedDocs off", "CacheNegotiatedDocs On"), "DefaultLanguage en",
                 "DefaultLanguage de"));
}

TEST_F(LanguageSettingsTest, ThePriorityChoiceOffersEveryLanguageRowAndRefusesAnEmptyText)
{
    auto dialog = OpenOn("");
    // The choice offers the language rows in list order with the first current; OK on an empty
    // text is refused with the dialog still open, and OK on de then adds it although de is already
    // listed.
    modals.Then([](QDialog& shown) {
        auto& choice = dynamic_cast<LanguageChoiceDialog&>(shown);
        Lines offered;
        for (int i = 0; i < ControlOf<QComboBox>(choice, "cmbLanguage")->count(); ++i)
            offered.push_back(ControlOf<QComboBox>(choice, "cmbLanguage")->itemText(i).toStdString());
        EXPECT_EQ(offered, (Lines{"en", "de"}));
        EXPECT_EQ(ControlOf<QComboBox>(choice, "cmbLanguage")->currentText(), "en");
        ControlOf<QComboBox>(choice, "cmbLanguage")->setEditText("");
        ControlOf<QPushButton>(choice, "cmdOk")->click();
        EXPECT_TRUE(choice.isVisible());
        ControlOf<QComboBox>(choice, "cmbLanguage")->setEditText("de");
        ControlOf<QPushButton>(choice, "cmdOk")->click();
    });
    ControlOf<QPushButton>(dialog, "cmdAddLanguagePriority")->click();
    Pump();
    EXPECT_EQ(messages.Count("Please select a language"), 1);
    EXPECT_EQ(RowTextsOf(ControlOf<QTreeWidget>(dialog, "lstvLanguagePriority")), (Lines{"en", "de", "de"})) << "a repeat is taken";
    EXPECT_EQ(modals.shown, Lines{"Add Language to Priority List"});

    // Cancel leaves the list as it was.
    modals.Then([](QDialog& shown) { Click(shown, "CmdCancel"); });
    ControlOf<QPushButton>(dialog, "cmdAddLanguagePriority")->click();
    Pump();
    // Cancel adds nothing, so the three rows left by the first choice remain.
    EXPECT_EQ(RowTextsOf(ControlOf<QTreeWidget>(dialog, "lstvLanguagePriority")).size(), 3u);
}

// Each entry dialog names its first field and refuses an empty one in its
// own words.
TEST_F(LanguageSettingsTest, TheEntryDialogsRefuseAnEmptyField)
{
    // Per case: the Add button, its list, the entry's label and expected text, the refusal message
    // and the entry's caption.
    struct Case {
        const char* add;
        const char* list;
        const char* label;
        const char* labelText;
        const char* message;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {"cmdAddLanguage", "lstvLanguages", "lblLanguageName", "Language Name:",
         "Please specify language name and extension", "Add Language"},
        {"cmdAddCharset", "lstvCharacterSet", "lblCharsetName", "Charset:",
         "Please specify Charset name and extension", "Add Charset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto dialog = OpenOn("");
        const std::size_t rows = Rows(ControlOf<QTreeWidget>(dialog, c.list)).size();
        // Captions are cleared per case so the check below sees only this case's entry; messages
        // are not cleared, but each case counts a message of its own, so a count of one still
        // holds.
        modals.shown.clear();
        modals.Then([&](QDialog& shown) {
            auto& entry = dynamic_cast<ExtensionEntryDialog&>(shown);
            auto* label = ControlOf<QLabel>(entry, c.label);
            EXPECT_EQ(label->text().toStdString(), c.labelText);
            // Extensions empty and value filled: OK must be refused and the entry stay visible
            // until Cancel closes it without adding a row.
            entry.SetFields("", "utf-8");
            ControlOf<QPushButton>(entry, "cmdOk")->click();
            EXPECT_TRUE(entry.isVisible());
            ControlOf<QPushButton>(entry, "CmdCancel")->click();
        });
        Click(*dialog, c.add);
        Pump();
        EXPECT_EQ(messages.Count(c.message), 1);
        EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, c.list)).size(), rows);
        EXPECT_EQ(modals.shown, Lines{c.caption});
    }
}

// Apply is enabled by the language Add before its dialog opens; a Remove
// waits for a row chosen, so with none it enables nothing. Such an Apply
// changes no line (the file takes the model's layout, as any Apply writes it).
TEST_F(LanguageSettingsTest, ApplyIsEnabledByAddAndRemoveAsTheirButtonsSay)
{
    // Per case: the button pressed, the list it works on, whether it opens a dialog that is then
    // cancelled, and whether Apply should end up enabled.
    struct Case {
        const char* what;
        const char* button;
        const char* list;
        bool cancelsADialog;
        bool apply;
    };
    const std::vector<Case> cases = {
        {"language add cancelled", "cmdAddLanguage", "lstvLanguages", true, true},
        {"charset add cancelled", "cmdAddCharset", "lstvCharacterSet", true, false},
        {"language remove, none selected", "cmdRemoveLanguage", "lstvLanguages", false, false},
        {"charset remove, none selected", "Command5", "lstvCharacterSet", false, false},
        {"priority remove, none selected", "cmdDeleteLanguagePriority", "lstvLanguagePriority", false, false},
    };
    // The file as installed before any case; each case's Apply must leave the filled lines equal
    // to these.
    const std::string before = WorkingCopy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = OpenOn("");
        auto* list = ControlOf<QTreeWidget>(dialog, c.list);
        auto* button = ControlOf<QPushButton>(dialog, c.button);
        const std::size_t rows = Rows(list).size();
        // With no current item and no selection each Remove button is disabled, so only the two
        // Add buttons pass the enabled check below.
        list->setCurrentItem(nullptr);
        list->clearSelection();
        if (c.cancelsADialog)
            modals.Then([](QDialog& shown) { Click(shown, "CmdCancel"); });
        EXPECT_EQ(button->isEnabled(), c.cancelsADialog);
        button->click();
        Pump();
        EXPECT_EQ(dialog->ApplyButton()->isEnabled(), c.apply);
        EXPECT_EQ(Rows(list).size(), rows);
        // Where Apply is disabled the click does nothing; after the cancelled language add it does
        // write, and the filled lines must still match.
        dialog->ApplyButton()->click();
        EXPECT_EQ(FilledLines(WorkingCopy()), FilledLines(before));
    }
}

// The default boxes offer the rows as they stand, unsaved ones included,
// and rebuilding the offer is no edit.
TEST_F(LanguageSettingsTest, TheDefaultBoxesOfferTheRowsAsTheyStand)
{
    auto dialog = OpenOn("");
    modals.Then(Answer(".it", "it"));
    ControlOf<QPushButton>(dialog, "cmdAddLanguage")->click();
    dialog->ApplyButton()->click();
    // The Apply clears the edited state, so an enabled Apply later would come from the refill
    // alone.
    ASSERT_FALSE(dialog->ApplyButton()->isEnabled());
    ControlOf<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(2);
    dialog->activateWindow();
    ControlOf<QComboBox>(dialog, "cmbDefaultLanguage")->setFocus();
    // The focus-in event is sent straight to the box so the refill runs however the window's focus
    // settles; the items then list all three rows, the unsaved it included, while the current text
    // stays en and Apply stays disabled.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(ControlOf<QComboBox>(dialog, "cmbDefaultLanguage"), &focus);
    Pump();
    Lines offered;
    for (int i = 0; i < ControlOf<QComboBox>(dialog, "cmbDefaultLanguage")->count(); ++i)
        offered.push_back(ControlOf<QComboBox>(dialog, "cmbDefaultLanguage")->itemText(i).toStdString());
    EXPECT_EQ(offered, (Lines{"en", "de", "it"}));
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbDefaultLanguage")->currentText(), "en");
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
}

// Apache before 2.0 takes CacheNegotiatedDocs bare: On writes the bare line,
// Off removes it.
class LanguageSettingsOn13 : public SettingsDialogFixture {
protected:
    // Version 1.3.33 with CacheNegotiatedDocs stored bare, plus one other line to show what stays.
    void SetUp() override { Install(CrlfLines({"CacheNegotiatedDocs", "DefaultLanguage en"}), "1.3.33"); }
};

TEST_F(LanguageSettingsOn13, CacheNegotiatedDocsIsBareBefore20)
{
    auto dialog = Open<LanguageSettingsDialog>("");
    // The bare line, with no argument, reads as On.
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbCacheNegotiatedDocs")->currentText(), "On");
    ControlOf<QComboBox>(dialog, "cmbCacheNegotiatedDocs")->setCurrentIndex(1);
    dialog->ApplyButton()->click();
    // Index 1, Off, applied: the line is removed and only DefaultLanguage remains.
    EXPECT_EQ(FilledLines(WorkingCopy()), Lines{"DefaultLanguage en"});
    ControlOf<QComboBox>(dialog, "cmbCacheNegotiatedDocs")->setCurrentIndex(0);
    ControlOf<QPushButton>(dialog, "cmdOk")->click();
    // Index 0, On, through OK: the bare line comes back after the remaining line, not at its old
    // place.
    EXPECT_EQ(FilledLines(WorkingCopy()), (Lines{"DefaultLanguage en", "CacheNegotiatedDocs"}));
}

}  // namespace
}  // namespace corvale::test::language_settings_dialog_test
