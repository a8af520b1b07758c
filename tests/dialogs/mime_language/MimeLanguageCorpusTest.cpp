#include "MimeLanguageKit.h"

#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"
#include "dialogs/mime_language/MimeConfigDialog.h"

namespace corvale::test::mime_language_corpus_test {
namespace {

using MimeLanguageCorpus = SettingsDialogCorpus;

// Each dialog of this folder opened on the server level of every
// configuration of the corpus and confirmed with nothing edited leaves the
// working copy byte for byte as it was.
TEST_P(MimeLanguageCorpus, OkWithNothingEditedKeepsTheFile)
{
    const std::string written = InstallCase();

    Click(*Open<LanguageSettingsDialog>(""), "cmdOk");
    EXPECT_EQ(WorkingCopy(), written) << "language settings";
    Click(*Open<IconSettingsDialog>(""), "cmdOk");
    EXPECT_EQ(WorkingCopy(), written) << "icon settings";
    Click(*Open<MimeConfigDialog>(""), "cmdOk");
    EXPECT_EQ(WorkingCopy(), written) << "MIME configuration";
}

INSTANTIATE_TEST_SUITE_P(Corpus, MimeLanguageCorpus, ::testing::ValuesIn(ReadCorpusManifest()), CorpusCaseName);

}  // namespace
}  // namespace corvale::test::mime_language_corpus_test
