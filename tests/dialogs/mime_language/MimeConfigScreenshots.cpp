// Pictures of the dialogs as a user sees them, for review: taken only when
// CORVALE_SCREENSHOT_DIR names a folder (run under a real or virtual X
// server).

#include "MimeLanguageKit.h"

#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"
#include "dialogs/mime_language/MimeConfigDialog.h"

#include <QPixmap>

#include <cstdlib>

namespace corvale::test {
namespace {

// Each test is skipped unless CORVALE_SCREENSHOT_DIR is set and not empty; otherwise one
// configuration is installed with MIME, language and icon directives, so the lists of every dialog
// pictured have rows to show.
class MimeConfigScreenshots : public DialogFixture {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("CORVALE_SCREENSHOT_DIR");
        // An unset variable and an empty one both skip the test, so the folder joined with "/" in
        // Save is never empty.
        if (!folder || !*folder)
            GTEST_SKIP() << "set CORVALE_SCREENSHOT_DIR to take the pictures";
        m_folder = folder;
        Install({"TypesConfig conf/mime.types", "AddType text/html .html .htm", "AddType image/svg+xml .svg .svgz",
                 "AddOutputFilter INCLUDES .shtml", "MultiviewsMatch Handlers", "AddLanguage en .en",
                 "AddLanguage de .de .ger", "AddCharset ISO-8859-1 .iso8859-1 .latin1", "LanguagePriority en de",
                 "ForceLanguagePriority Prefer", "DefaultLanguage en", "AddIcon /icons/binary.gif .bin .exe",
                 "AddIcon /icons/back.gif ..", "DefaultIcon /icons/unknown.gif"});
    }

    // Shows the widget, runs Pump, grabs it and writes the PNG under the folder. For example,
    // folder "/tmp/shots" and name "frmAddIcon" give "/tmp/shots/frmAddIcon.png". A failed write
    // fails the expectation but lets the test go on to the next picture.
    void Save(QWidget& widget, const std::string& name)
    {
        widget.show();
        Pump();
        EXPECT_TRUE(widget.grab().save(QString::fromStdString(m_folder + "/" + name + ".png")));
    }

    std::string m_folder;
};

TEST_F(MimeConfigScreenshots, DialogAndEntries)
{
    MimeConfigDialog& dialog = Open<MimeConfigDialog>("");
    Save(dialog, "frmMIMEConfig");
    // The third tab is shown and saved under its own name, after the default tab's picture above.
    dialog.tabs->setCurrentIndex(2);
    Save(dialog, "frmMIMEConfig-Filters");
    // Each entry form gets its own ExtensionEntryDialog with the MIME dialog as parent and the
    // same example values. It is saved under the form's objectName, so each form gives one file.
    for (const ExtensionEntryForm* form : {&kMimeTypeEntry, &kHandlerEntry, &kFilterEntry, &kEncodingEntry}) {
        ExtensionEntryDialog entry(*form, DialogHost{&state, {}}, &dialog);
        entry.SetFields(".shtml", "INCLUDES");
        Save(entry, form->objectName);
    }
}

TEST_F(MimeConfigScreenshots, LanguageAndIconDialogs)
{
    LanguageSettingsDialog& languages = Open<LanguageSettingsDialog>("");
    Save(languages, "frmLanguages");
    languages.SSTab1->setCurrentIndex(2);
    Save(languages, "frmLanguages-Other");
    for (const ExtensionEntryForm* form : {&kLanguageEntry, &kCharsetEntry}) {
        // These entry dialogs are built with no parent widget, unlike the MIME entries above.
        ExtensionEntryDialog entry(*form, DialogHost{&state, {}});
        entry.SetFields(".de .ger", "de");
        Save(entry, form->objectName);
    }
    // The test sets the title and the two choices itself before the picture is taken.
    LanguageChoiceDialog choice(DialogHost{&state, {}});
    choice.setWindowTitle("Add Language to Priority List");
    choice.cmbLanguage->addItems({"en", "de"});
    Save(choice, "frmSelectLanguage");
    IconSettingsDialog& icons = Open<IconSettingsDialog>("");
    Save(icons, "frmIcons");
    IconEntryDialog entry(DialogHost{&state, {}});
    entry.setWindowTitle("Add Icon");
    entry.txtIcon->setText("/icons/binary.gif");
    entry.txtAssociate->setText(".bin .exe");
    Save(entry, "frmAddIcon");
}

}  // namespace
}  // namespace corvale::test
