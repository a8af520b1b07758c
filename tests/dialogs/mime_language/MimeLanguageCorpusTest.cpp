#include "MimeLanguageKit.h"

#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "support/Corpus.h"

namespace corvale::test {
namespace {

class MimeLanguageCorpus : public SettingsDialogFixture, public ::testing::WithParamInterface<CorpusFile> {};

// Each dialog of this folder opened on the server level of every
// configuration of the corpus and confirmed with nothing edited leaves the
// working copy byte for byte as it was.
TEST_P(MimeLanguageCorpus, OkWithNothingEditedKeepsTheFile)
{
    const CorpusFile& file = GetParam();
    const std::string written = InstallCorpusText(MaterialiseCorpusFile(file, home.PathOf("root")), file.apacheVersion);

    Open<LanguageSettingsDialog>("")->cmdOk->click();
    EXPECT_EQ(WorkingCopy(), written) << "language settings";
    Open<IconSettingsDialog>("")->cmdOk->click();
    EXPECT_EQ(WorkingCopy(), written) << "icon settings";
    Open<MimeConfigDialog>("")->cmdOk->click();
    EXPECT_EQ(WorkingCopy(), written) << "MIME configuration";
}

INSTANTIATE_TEST_SUITE_P(Corpus, MimeLanguageCorpus, ::testing::ValuesIn(ReadCorpusManifest()),
                         [](const ::testing::TestParamInfo<CorpusFile>& info) { return info.param.server; });

}  // namespace
}  // namespace corvale::test
