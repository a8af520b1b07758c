// Pictures of the MIME, language and icon dialogs as a user sees them, for
// people to look at: taken into the folder CORVALE_SCREENSHOT_DIR names
// (scripts/screenshots.sh).

#include "MimeLanguageKit.h"
#include "support/PictureFolder.h"

#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"
#include "dialogs/mime_language/MimeConfigDialog.h"

#include <QComboBox>
#include <QPixmap>
#include <QTabWidget>

#include <utility>

namespace corvale::test {
namespace {

// Skips each test when PictureFolder has no folder named, with the kNoPictureFolder message.
// Otherwise it installs one configuration with types, handlers, filters, encodings, languages,
// charsets and icons, so every tab and list pictured has rows.
class MimeConfigPictures : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        if (!pictures.Named())
            GTEST_SKIP() << kNoPictureFolder;
        Install(CrlfLines({"TypesConfig conf/mime.types", "AddType text/html .html .htm", "AddType image/svg+xml .svg .svgz",
                 "AddHandler cgi-script .cgi .pl", "AddHandler type-map .var", "AddInputFilter DEFLATE .gz",
                 "AddOutputFilter INCLUDES .shtml",
                 "AddEncoding x-gzip .gz .tgz", "AddEncoding x-compress .Z", "MultiviewsMatch Handlers",
                 "AddLanguage en .en", "AddLanguage de .de .ger", "AddCharset ISO-8859-1 .iso8859-1 .latin1",
                 "AddCharset UTF-8 .utf8", "LanguagePriority en de",
                 "ForceLanguagePriority Prefer", "DefaultLanguage en", "AddIcon /icons/binary.gif .bin .exe",
                 "AddIcon /icons/back.gif ..", "DefaultIcon /icons/unknown.gif"}));
    }

    // Hands the picture to PictureFolder, which decides where and how it is written; the name only
    // changes to a QString.
    void Save(QWidget& widget, const std::string& name) { pictures.Save(widget, QString::fromStdString(name)); }

    PictureFolder pictures;
};

TEST_F(MimeConfigPictures, DialogAndEntries)
{
    auto dialog = Open<MimeConfigDialog>("");
    Save(*dialog, "frmMIMEConfig");
    // Tabs 1 to 3 are shown in turn, and each picture is named after its tab. For example, tab 2
    // is saved as "frmMIMEConfig-Filters". Tab 3 stays shown once the loop ends.
    for (const auto& [tab, name] : {std::pair{1, "Handlers"}, {2, "Filters"}, {3, "Encoding"}}) {
        ControlOf<QTabWidget>(dialog, "tabMime")->setCurrentIndex(tab);
        Save(*dialog, std::string("frmMIMEConfig-") + name);
    }
    // Each entry as a user fills it in.
    const struct {
        // The entry form the dialog is built from; extension and value are the texts put in its
        // two fields.
        const ExtensionEntryForm* form;
        const char* extension;
        const char* value;
    } entries[] = {
        {&kMimeTypeEntry, ".svg .svgz", "image/svg+xml"},
        {&kHandlerEntry, ".cgi .pl", "cgi-script"},
        {&kFilterEntry, ".shtml", "INCLUDES"},
        {&kEncodingEntry, ".gz .tgz", "x-gzip"},
    };
    // Each entry dialog has the MIME dialog as parent and is destroyed at the end of its
    // iteration, after its picture is saved under the form's objectName.
    for (const auto& e : entries) {
        ExtensionEntryDialog entry(*e.form, DialogHost{&state, {}}, dialog.get());
        entry.SetFields(e.extension, e.value);
        Save(entry, e.form->objectName);
    }
}

TEST_F(MimeConfigPictures, LanguageAndIconDialogs)
{
    auto languages = Open<LanguageSettingsDialog>("");
    Save(*languages, "frmLanguages");
    // Tab 1 and then tab 2 of SSTab1 are pictured in turn, after the default tab above.
    ControlOf<QTabWidget>(languages, "SSTab1")->setCurrentIndex(1);
    Save(*languages, "frmLanguages-AddCharset");
    ControlOf<QTabWidget>(languages, "SSTab1")->setCurrentIndex(2);
    Save(*languages, "frmLanguages-Other");
    const struct {
        const ExtensionEntryForm* form;
        const char* extension;
        const char* value;
    } entries[] = {
        {&kLanguageEntry, ".de .ger", "de"},
        {&kCharsetEntry, ".iso8859-1 .latin1", "ISO-8859-1"},
    };
    // The language and charset entries are built without a parent, each filled with a value
    // matching the installed directives.
    for (const auto& e : entries) {
        ExtensionEntryDialog entry(*e.form, DialogHost{&state, {}});
        entry.SetFields(e.extension, e.value);
        Save(entry, e.form->objectName);
    }
    LanguageChoiceDialog choice(DialogHost{&state, {}});
    choice.setWindowTitle("Add Language to Priority List");
    ControlOf<QComboBox>(choice, "cmbLanguage")->addItems({"en", "de"});
    Save(choice, "frmSelectLanguage");
    auto icons = Open<IconSettingsDialog>("");
    Save(*icons, "frmIcons");
    // The icon entry is built with its two field labels passed in. SetRow then fills both fields
    // before the picture.
    IconEntryDialog entry(DialogHost{&state, {}}, "Icon:", "Name:", 0);
    entry.setWindowTitle("Add Icon");
    entry.SetRow("/icons/binary.gif", ".bin .exe");
    Save(entry, "frmAddIcon");
}

}  // namespace
}  // namespace corvale::test
