#include "support/SettingsDialogFixture.h"

#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"

namespace corvale::test::server_tuning_corpus_test {
namespace {

using ServerTuningCorpus = SettingsDialogCorpus;

// As the sheet sweep does for pages: each dialog opened on the server level
// of every configuration of the corpus and confirmed with nothing edited
// leaves the working copy byte for byte as it was.
TEST_P(ServerTuningCorpus, OkWithNothingEditedKeepsTheFile)
{
    const std::string before = InstallCase();
    // Module questions are declined.
    auto performance = Open<PerformanceDialog>();
    Click(*performance, "cmdOk");
    EXPECT_EQ(WorkingCopy(), before) << "performance dialog";
    auto environment = Open<EnvironmentVariablesDialog>();
    Click(*environment, "cmdOk");
    EXPECT_EQ(WorkingCopy(), before) << "environment variables dialog";
}

INSTANTIATE_TEST_SUITE_P(Corpus, ServerTuningCorpus, ::testing::ValuesIn(ReadCorpusManifest()), CorpusCaseName);

}  // namespace
}  // namespace corvale::test::server_tuning_corpus_test
