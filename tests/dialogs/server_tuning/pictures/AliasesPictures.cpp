// Pictures of the Aliases dialog and its entry as a user sees them, for
// people to look at: taken into the folder CORVALE_SCREENSHOT_DIR names
// (scripts/screenshots.sh).

#include "dialogs/server_tuning/AliasesDialog.h"
#include "support/SettingsDialogFixture.h"
#include "support/WindowPicture.h"

#include <QLineEdit>

#include <cstdlib>

namespace corvale::test {
namespace {

class AliasesPictures : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("CORVALE_SCREENSHOT_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "set CORVALE_SCREENSHOT_DIR to take the pictures";
        m_folder = folder;
        Install(CrlfLines({"Alias /icons/ \"/usr/share/apache2/icons/\"", "alias /docs /srv/docs",
                           "AliasMatch ^/manual(?:/(?:de|en))?(/.*)?$ /usr/share/doc/manual$1",
                           "ScriptAlias /cgi-bin/ \"/usr/lib/cgi bin/\""}));
    }

    void Save(QWidget& widget, const char* name)
    {
        EXPECT_TRUE(SaveWindowPicture(widget, m_folder + "/" + name + ".png"));
        widget.hide();
    }

    QString m_folder;
};

TEST_F(AliasesPictures, DialogAndEntry)
{
    auto dialog = Open<AliasesDialog>("");
    Save(*dialog, "frmAliases");
    AliasEntryDialog entry(DialogHost{&state, {}});
    ControlOf<QLineEdit>(entry, "txtAliasName")->setText("/icons/");
    ControlOf<QLineEdit>(entry, "txtAliasPath")->setText("\"/usr/share/apache2/icons/\"");
    Save(entry, "frmAddAlias");
}

}  // namespace
}  // namespace corvale::test
