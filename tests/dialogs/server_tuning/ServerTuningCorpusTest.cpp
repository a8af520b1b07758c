#include "support/SettingsDialogFixture.h"

#include "dialogs/modules/ModulesDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"
#include "support/Corpus.h"

namespace corvale::test {
namespace {

class ServerTuningCorpus : public SettingsDialogFixture, public ::testing::WithParamInterface<CorpusFile> {};

// As the sheet sweep does for pages: each dialog opened on the server level
// of every configuration of the corpus and confirmed with nothing edited
// leaves the working copy byte for byte as it was.
TEST_P(ServerTuningCorpus, OkWithNothingEditedKeepsTheFile)
{
    const CorpusFile& file = GetParam();
    Install(MaterialiseCorpusFile(file, home.PathOf("root")), file.apacheVersion);
    // The file in the model's own layout, as any first Apply writes it.
    ASSERT_TRUE(model.WriteFile());
    const std::string before = WorkingCopy();
    auto modules = Open<ModulesDialog>();
    modules->cmdOk->click();
    EXPECT_EQ(WorkingCopy(), before) << "modules dialog";
    // Module questions are declined.
    auto performance = Open<PerformanceDialog>();
    performance->cmdOk->click();
    EXPECT_EQ(WorkingCopy(), before) << "performance dialog";
    auto environment = Open<EnvironmentVariablesDialog>();
    environment->cmdOk->click();
    EXPECT_EQ(WorkingCopy(), before) << "environment variables dialog";
}

INSTANTIATE_TEST_SUITE_P(Corpus, ServerTuningCorpus, ::testing::ValuesIn(ReadCorpusManifest()),
                         [](const ::testing::TestParamInfo<CorpusFile>& info) { return info.param.server; });

}  // namespace
}  // namespace corvale::test
