/*
 * Tests the icon settings dialog against a fixed set of icon lines. It checks that the server
 * level and a <Directory> section load apart, that only the lines an edit touched are written
 * back, that the entry dialog follows the current tab and refuses empty input, and that Browse is
 * offered for a local server only. Each test installs kIcons as CRLF lines through the fixture and
 * opens the dialog on a scope prefix, with "" meaning the server level. It drives controls by
 * object name and answers the modal entry dialog through a script queued before the click that
 * opens it.
 */
#include "MimeLanguageKit.h"

#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"

#include <functional>

namespace corvale::test::icon_settings_dialog_test {
namespace {

using Lines = std::vector<std::string>;

// Four server-level list lines and one DefaultIcon, then a <Directory> section with its own
// AddIcon; the load test checks both ways that neither scope shows the other's lines.
const Lines kIcons = {
    "AddIconByEncoding (CMP,/icons/compressed.gif) x-compress x-gzip",
    "AddIconByType (TXT,/icons/text.gif) text/*",
    "AddIcon /icons/binary.gif .bin .exe",
    "AddIcon /icons/back.gif ..",
    "AddDescription \"GZIP compressed document\" .gz",
    "DefaultIcon /icons/unknown.gif",
    "<Directory \"/srv/www\">",
    "AddIcon /icons/folder.gif ^^DIRECTORY^^",
    "</Directory>",
};

class IconSettingsTest : public SettingsDialogFixture {
protected:
    void SetUp() override { Install(CrlfLines(kIcons)); }
    std::unique_ptr<IconSettingsDialog> OpenOn(const std::string& scope) { return Open<IconSettingsDialog>(scope); }
};

TEST_F(IconSettingsTest, LoadsOneRowPerLineWithEveryNameOfTheLine)
{
    auto dialog = OpenOn("");
    EXPECT_EQ(dialog->windowTitle(), "Icon Settings");
    // Each row shows the icon, then every name of its line joined by blanks; both AddIcon lines
    // keep file order, and the description row keeps its quotes.
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvIcon")), (Lines{"/icons/binary.gif | .bin .exe", "/icons/back.gif | .."}));
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvIconByType")), (Lines{"(TXT,/icons/text.gif) | text/*"}));
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvIconByEncoding")), (Lines{"(CMP,/icons/compressed.gif) | x-compress x-gzip"}));
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvDescription")), (Lines{"\"GZIP compressed document\" | .gz"}));
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtDefaultIcon")->text(), "/icons/unknown.gif");
    // The dialog opens on the first tab with nothing edited, so Apply starts disabled; Browse is
    // enabled here, against the remote fixture below where it is not.
    EXPECT_EQ(ControlOf<QTabWidget>(dialog, "sstIcons")->currentIndex(), 0);
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    EXPECT_TRUE(ControlOf<QPushButton>(dialog, "cmdBrowseFile")->isEnabled());

    auto directory = OpenOn("<Directory");
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(directory, "lstvIcon")), (Lines{"/icons/folder.gif | ^^DIRECTORY^^"}));
    // The section has no DefaultIcon line, and the server level's value is not carried into it.
    EXPECT_EQ(ControlOf<QLineEdit>(directory, "txtDefaultIcon")->text(), "");
}

TEST_F(IconSettingsTest, SavesOnlyWhatWasEdited)
{
    const Lines conf = kIcons;
    // Each case names the edit, runs it on the open dialog with the modal script, and gives every
    // line expected after OK.
    const struct {
        const char* what;
        std::function<void(IconSettingsDialog&, ModalScript&)> edit;
        Lines expected;
    } cases[] = {
        {"nothing edited", [](IconSettingsDialog&, ModalScript&) {}, conf},
        {"an icon added for two names",
         [](IconSettingsDialog& d, ModalScript& m) {
             // The answer is queued before the click because the entry is modal; the expected file
             // places the new AddIcon line after the last server-level AddIcon line.
             m.Then(FillAndOk({{"txtIcon", "/icons/image2.gif"}, {"txtAssociate", ".png .jpg"}}));
             ControlOf<QPushButton>(d, "cmdAddIcon")->click();
         },
         After(conf, "AddIcon /icons/back.gif ..", {"AddIcon /icons/image2.gif .png .jpg"})},
        {"an icon path with a blank is quoted",
         [](IconSettingsDialog& d, ModalScript& m) {
             // Tab 1 is the by-type list, so the same Add button writes AddIconByType, and the
             // path holding a blank comes out in double quotes.
             ControlOf<QTabWidget>(d, "sstIcons")->setCurrentIndex(1);
             m.Then(FillAndOk({{"txtIcon", "/my icons/movie.gif"}, {"txtAssociate", "video/*"}}));
             ControlOf<QPushButton>(d, "cmdAddIcon")->click();
         },
         After(conf, "AddIconByType (TXT,/icons/text.gif) text/*", {"AddIconByType \"/my icons/movie.gif\" video/*"})},
        {"a description edited: shown without its quotes, typed quotes escaped",
         [](IconSettingsDialog& d, ModalScript& m) {
             ControlOf<QTabWidget>(d, "sstIcons")->setCurrentIndex(3);
             Select(ControlOf<QTreeWidget>(d, "lstvDescription"), 0);
             // The row shows the description in quotes, but the entry field gets only the text
             // inside them; quotes typed into it are written back escaped with backslashes inside
             // the outer pair.
             m.Then([](QDialog& shown) {
                 auto& entry = dynamic_cast<IconEntryDialog&>(shown);
                 EXPECT_EQ(ControlOf<QLineEdit>(entry, "txtIcon")->text(), "GZIP compressed document");
                 FillAndOk(entry, {{"txtIcon", "GZIP \"packed\" file"}, {"txtAssociate", ".gz .tgz"}});
             });
             ControlOf<QPushButton>(d, "cmdEdit")->click();
         },
         Replaced(conf, "AddDescription \"GZIP compressed document\" .gz",
                  "AddDescription \"GZIP \\\"packed\\\" file\" .gz .tgz")},
        {"the encoding row removed",
         [](IconSettingsDialog& d, ModalScript&) {
             // Tab 2 is the encoding list; removing its only row removes just that line.
             ControlOf<QTabWidget>(d, "sstIcons")->setCurrentIndex(2);
             Select(ControlOf<QTreeWidget>(d, "lstvIconByEncoding"), 0);
             ControlOf<QPushButton>(d, "cmdRemoveIcon")->click();
         },
         Without(conf, "AddIconByEncoding (CMP,/icons/compressed.gif) x-compress x-gzip")},
        {"the default icon typed with a blank",
         [](IconSettingsDialog& d, ModalScript&) { ControlOf<QLineEdit>(d, "txtDefaultIcon")->setText("/my icons/unknown.gif"); },
         Replaced(conf, "DefaultIcon /icons/unknown.gif", "DefaultIcon \"/my icons/unknown.gif\"")},
        {"the default icon emptied", [](IconSettingsDialog& d, ModalScript&) { ControlOf<QLineEdit>(d, "txtDefaultIcon")->clear(); },
         Without(conf, "DefaultIcon /icons/unknown.gif")},
    };
    // Among the cases, a default icon holding a blank is written quoted and an emptied one drops
    // the DefaultIcon line instead of writing it bare.
    OkEachCase<IconSettingsDialog>(kIcons, cases);
}

TEST_F(IconSettingsTest, TheEntryFollowsTheTabAndRefusesAnEmptyField)
{
    auto dialog = OpenOn("");
    ControlOf<QTabWidget>(dialog, "sstIcons")->setCurrentIndex(2);
    modals.Then([](QDialog& shown) {
        auto& entry = dynamic_cast<IconEntryDialog&>(shown);
        EXPECT_EQ(ControlOf<QLabel>(entry, "lblExtension")->text(), "Mime Encoding:");
        // Only the icon is filled, so OK is refused and the entry stays visible until Cancel
        // closes it; afterwards the encoding list still has its one row and Apply stays disabled.
        FillAndOk(entry, {{"txtIcon", "/icons/z.gif"}});
        EXPECT_TRUE(entry.isVisible());
        ControlOf<QPushButton>(entry, "CmdCancel")->click();
    });
    ControlOf<QPushButton>(dialog, "cmdAddIcon")->click();
    Pump();
    EXPECT_EQ(messages.Count("Please Enter all values"), 1);
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvIconByEncoding")).size(), 1u);
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    ControlOf<QTabWidget>(dialog, "sstIcons")->setCurrentIndex(3);
    Select(ControlOf<QTreeWidget>(dialog, "lstvDescription"), 0);
    modals.Then([](QDialog& shown) { Click(shown, "CmdCancel"); });
    ControlOf<QPushButton>(dialog, "cmdEdit")->click();
    Pump();
    // Captions are recorded in the order the entries opened, and they follow the tab:
    // IconByEncoding for Add on tab 2, Description for Edit on tab 3.
    EXPECT_EQ(modals.shown, (Lines{"Add IconByEncoding", "Edit Description"}));
}

class IconSettingsOnARemoteServer : public SettingsDialogFixture {
protected:
    // Same lines, installed with a version and the third argument set; the default icon stays
    // editable while Browse is disabled.
    void SetUp() override { Install(CrlfLines(kIcons), "2.0.49", true); }
};

TEST_F(IconSettingsOnARemoteServer, BrowseIsOfferedForALocalServerOnly)
{
    auto dialog = Open<IconSettingsDialog>("");
    EXPECT_TRUE(ControlOf<QLineEdit>(dialog, "txtDefaultIcon")->isEnabled());
    EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdBrowseFile")->isEnabled());
}

}  // namespace
}  // namespace corvale::test::icon_settings_dialog_test
