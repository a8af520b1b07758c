// Pictures of the Aliases dialog and its entry as a user sees them, for
// people to look at: taken into the folder CORVALE_SCREENSHOT_DIR names
// (scripts/screenshots.sh).

#include "dialogs/server_tuning/AliasesDialog.h"
#include "support/PictureFolder.h"
#include "support/SettingsDialogFixture.h"

#include <QLineEdit>

namespace corvale::test {
namespace {

class AliasesPictures : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        if (!pictures.Named())
            GTEST_SKIP() << kNoPictureFolder;
        Install(CrlfLines({"Alias /icons/ \"/usr/share/apache2/icons/\"", "alias /docs /srv/docs",
                           "AliasMatch ^/manual(?:/(?:de|en))?(/.*)?$ /usr/share/doc/manual$1",
                           "ScriptAlias /cgi-bin/ \"/usr/lib/cgi bin/\""}));
    }

    PictureFolder pictures;
};

TEST_F(AliasesPictures, DialogAndEntry)
{
    auto dialog = Open<AliasesDialog>("");
    pictures.Save(*dialog, "frmAliases");
    AliasEntryDialog entry(DialogHost{&state, {}});
    ControlOf<QLineEdit>(entry, "txtAliasName")->setText("/icons/");
    ControlOf<QLineEdit>(entry, "txtAliasPath")->setText("\"/usr/share/apache2/icons/\"");
    pictures.Save(entry, "frmAddAlias");
}

}  // namespace
}  // namespace corvale::test
