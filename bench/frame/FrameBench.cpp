// Opening a page: a fresh model loaded from the snapshot of a 5,000-line
// configuration, the delivered catalogue checked and loaded, 40 tagged
// controls gated and filled from the model. Runs in a temporary program
// folder holding the stage folder's catalogue and checksum file.
#include "support/ModelWrites.h"
#include "frame/ControlTags.h"
#include "frame/FormCore.h"
#include "console/PropertyPage.h"
#include "frame/PageBinding.h"
#include "model/CatalogueChecksum.h"
#include "model/ConfigFile.h"
#include "model/CatalogueReader.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"

#include "../BenchProgramFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace corvale;

// The total the configuration aims for. The tag lines count toward it, and virtual hosts fill the
// rest.
constexpr int kLines = 5000;
constexpr int kTaggedControls = 40;

std::string g_folder;
// Filled by Prepare. Each tag becomes both a server-level line in the configuration and a page
// control, so every control finds a value to load.
std::vector<std::string> g_tags;

// About 5,000 lines: the tagged directives at the server level, then virtual
// hosts with directories, each with a handful of directives and comments.
std::string Configuration(const std::vector<std::string>& names)
{
    // With 40 tag lines, 4,960 lines remain. Hosts are appended 12 lines at a time while the total
    // is below 5,000, so 414 hosts are added and the file ends at 5,008 lines.
    std::string text;
    int lines = 0;
    for (const std::string& name : names) {
        text += name + " value-of-" + name + "\r\n";
        ++lines;
    }
    bench::AppendVirtualHosts(text, lines, kLines, "/srv/www");
    return text;
}

bool Prepare(const std::string& stage)
{
    // The ini section Bench matches the Bench/WorkArea folder made below, and its version is the
    // 2.0.49 used for gating.
    g_folder = bench::MakeProgramFolder(stage, "[Bench]\r\nAPACHE_VERSION=2.0.49\r\nCONNECT_TYPE=0\r\n");
    if (g_folder.empty())
        return false;

    // Forty directives the catalogue lists, spread over it.
    CatalogueReader catalogue;
    const auto count = catalogue.GetAllDirectives().Count();
    // An empty catalogue leaves g_tags empty, and the page then has no controls.
    for (int i = 0; i < kTaggedControls && count > 0; ++i)
        g_tags.push_back(catalogue.GetAllDirectives().Item(1 + (i * 37) % count)->Name);

    std::filesystem::create_directories(g_folder + "/Bench/WorkArea");
    WriteFileAtomic(g_folder + "/Bench/WorkArea/httpd.conf", Configuration(g_tags));
    ConfigFile model;
    model.SetFileName(g_folder + "/Bench/WorkArea/httpd.conf");
    // Reads the working copy and stores its snapshot. Prepare succeeds only when both steps
    // succeed, since each binding in the benchmarks loads that snapshot.
    return model.ReadFile() && test::Serialize(model);
}

// A page's widget with its declared controls, without a sheet.
class BenchPage : public QWidget, public FormCore {
public:
    // FormCore is given this widget as the form it works on.
    BenchPage() : FormCore(this) {}
    SelectionState& State() override { return m_state; }
    DialogHost Host() override { return DialogHost{&m_state, nullptr}; }
    using FormCore::LoadDeclared;

protected:
    // Does nothing, since the page has no sheet to open dialogs from.
    void OpenOnScope(SettingsDialog&, DialogScope) override {}

private:
    SelectionState m_state;
};

void OpenPage(benchmark::State& state)
{
    // Built once, outside the timed loop. The line edits are parented to the page, so Qt frees
    // them with it.
    BenchPage page;
    auto* layout = new QVBoxLayout(&page);
    for (const std::string& tag : g_tags) {
        auto* field = new QLineEdit(&page);
        layout->addWidget(field);
        page.DeclareText(field, tag, {.help = 200, .tip = TipSource::None});
    }
    const std::string workingCopy = g_folder + "/Bench/WorkArea/httpd.conf";
    std::int64_t lines = 0;
    for (auto _ : state) {
        // A fresh binding each iteration, so every timed pass loads the model again, as opening a
        // page does.
        PageBinding binding;
        binding.Bind(workingCopy, ServerLevelNo);
        const bool trusted = VerifyAndGateControls(&page, "2.0.49", CataloguePath());
        page.LoadDeclared(ScopeValues(*binding.Model(), binding.ScopeNo()));
        // Kept from the last iteration for the lines counter.
        lines = binding.Model()->GetDirectiveCount();
        benchmark::DoNotOptimize(trusted);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["controls"] = static_cast<double>(g_tags.size());
}

// Times the binding alone, which separates the snapshot load from the gating and filling that
// OpenPage adds.
void LoadSnapshotOnly(benchmark::State& state)
{
    const std::string workingCopy = g_folder + "/Bench/WorkArea/httpd.conf";
    for (auto _ : state) {
        PageBinding binding;
        binding.Bind(workingCopy, ServerLevelNo);
        benchmark::DoNotOptimize(binding.Model()->GetDirectiveCount());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Widgets need a QApplication first. The offscreen platform set above applies only when
    // QT_QPA_PLATFORM is not already set, because setenv's overwrite flag is 0.
    QApplication app(argc, argv);
    const char* stage = std::getenv("CORVALE_STAGE_DIR");
    if (!Prepare(stage && *stage ? stage : CORVALE_STAGE_DIR_DEFAULT)) {
        std::fprintf(stderr, "bench_frame: the stage folder's catalogue is missing or fails its checksum\n");
        return 1;
    }
    benchmark::RegisterBenchmark("OpenPage/5000lines/40controls/delivered", OpenPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadSnapshot/5000lines", LoadSnapshotOnly)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the temporary program folder and everything Prepare wrote into it.
    std::filesystem::remove_all(g_folder);
    return 0;
}
