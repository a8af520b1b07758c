// Opening a page: a fresh model loaded from the snapshot of a 5,000-line
// configuration, the delivered catalogue checked and loaded, 40 tagged
// controls gated and filled from the model. Runs in a temporary program
// folder holding the stage folder's catalogue and checksum file.
#include "frame/ControlTags.h"
#include "frame/FormCore.h"
#include "console/PropertyPage.h"
#include "frame/PageBinding.h"
#include "model/CatalogueChecksum.h"
#include "model/ConfigFile.h"
#include "model/CorvaleParser.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"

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

constexpr int kLines = 5000;
constexpr int kTaggedControls = 40;

std::string g_folder;
std::vector<std::string> g_tags;

// About 5,000 lines: the tagged directives at the server level, then virtual
// hosts with directories, each with a handful of directives and comments.
std::string Configuration(const std::vector<std::string>& names)
{
    std::string text;
    int lines = 0;
    auto add = [&](const std::string& line) {
        text += line + "\r\n";
        ++lines;
    };
    for (const std::string& name : names)
        add(name + " value-of-" + name);
    for (int host = 0; lines < kLines; ++host) {
        add("# virtual host " + std::to_string(host));
        add("<VirtualHost 10.0." + std::to_string(host / 250) + "." + std::to_string(host % 250) + ":80>");
        add("ServerName host" + std::to_string(host) + ".example.test");
        add("DocumentRoot \"/srv/www/host" + std::to_string(host) + "\"");
        add("ErrorLog logs/host" + std::to_string(host) + "-error.log");
        add("<Directory \"/srv/www/host" + std::to_string(host) + "\">");
        add("Options Indexes FollowSymLinks");
        add("AllowOverride None");
        add("Order allow,deny");
        add("Allow from all");
        add("</Directory>");
        add("</VirtualHost>");
    }
    return text;
}

bool Prepare(const std::string& stage)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvale-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return false;
    g_folder = pattern;
    ::setenv("CORVALE_HOME", g_folder.c_str(), 1);
    std::error_code ec;
    std::filesystem::copy_file(stage + "/Corvale.dll", g_folder + "/Corvale.dll", ec);
    std::filesystem::copy_file(stage + "/apache.dll", g_folder + "/apache.dll", ec);
    if (ec || !VerifyCatalogueChecksum(CataloguePath()))
        return false;
    WriteFileAtomic(g_folder + "/Corvale.ini", "[Bench]\r\nAPACHE_VERSION=2.0.49\r\nCONNECT_TYPE=0\r\n");

    // Forty directives the catalogue lists, spread over it.
    CorvaleParser catalogue;
    const auto count = catalogue.GetAllDirectives().Count();
    for (int i = 0; i < kTaggedControls && count > 0; ++i)
        g_tags.push_back(catalogue.GetAllDirectives().Item(1 + (i * 37) % count)->Name);

    std::filesystem::create_directories(g_folder + "/Bench/WorkArea");
    WriteFileAtomic(g_folder + "/Bench/WorkArea/httpd.conf", Configuration(g_tags));
    ConfigFile model;
    model.SetFileName(g_folder + "/Bench/WorkArea/httpd.conf");
    return model.ReadFile() && model.Serialize();
}

// A page's widget with its declared controls, without a sheet.
class BenchPage : public QWidget, public FormCore {
public:
    BenchPage() : FormCore(this) {}
    SelectionState& State() override { return m_state; }
    DialogHost Host() override { return DialogHost{&m_state, nullptr}; }
    using FormCore::LoadDeclared;

protected:
    void OpenOnScope(SettingsDialog&) override {}

private:
    SelectionState m_state;
};

void OpenPage(benchmark::State& state)
{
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
        PageBinding binding;
        binding.Bind(workingCopy, ServerLevelNo);
        const bool trusted = VerifyAndGateControls(&page, "2.0.49", CataloguePath());
        page.LoadDeclared(ScopeValues(*binding.Model(), binding.ScopeNo()));
        lines = binding.Model()->GetDirectiveCount();
        benchmark::DoNotOptimize(trusted);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["controls"] = static_cast<double>(g_tags.size());
}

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
    std::filesystem::remove_all(g_folder);
    return 0;
}
