// What every page and dialog does when it opens: check the catalogue's
// checksum and load the catalogue, then gate its tagged controls. Runs on a
// generated catalogue of 400 entries and, when the build has one, on the
// delivered catalogue in the stage folder.
#include "frame/TaggedForm.h"
#include "model/CatalogueChecksum.h"
#include "model/CatalogueReader.h"
#include "model/Crc32.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace corvale;

// The generated catalogue's size; at about 1 KB an entry this makes a catalogue of roughly 400 KB,
// which the file_kB counter reports.
constexpr int kEntries = 400;
constexpr int kTaggedControls = 40;

// Builds `count` space-separated words from the fixed list, picking index (seed * 7 + i * 13) %
// 20. For example, seed 0 and count 2 gives "the module" (indices 0 and 13). The same seed always
// yields the same text, so the catalogue and its checksum come out identical on every run.
std::string Words(int seed, int count)
{
    static const char* const kWords[] = {"the", "server", "directive", "sets", "which", "files", "are",
                                         "served", "when", "a", "client", "requests", "folder", "module",
                                         "default", "value", "of", "each", "virtual", "host"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        // Because 13 and 20 share no factor, i * 13 % 20 takes all 20 values for i from 0 to 19,
        // so a 60-word description cycles through the whole list three times.
        text += kWords[(seed * 7 + i * 13) % 20];
    }
    return text;
}

// About 1 KB per entry, like a catalogue with full descriptions; every
// fifth entry is unsupported and every third lists versions.
std::string GeneratedCatalogue()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Directives>\r\n";
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "Directive" + std::to_string(i);
        // Entries cycle through three compatibility forms: i % 3 == 0 lists both versions, i % 3
        // == 1 lists only 2.0.49, and i % 3 == 2 leaves the field empty.
        const std::string versions = i % 3 == 0 ? "1.3.29|2.0.49" : (i % 3 == 1 ? "2.0.49" : "");
        xml += "  <Directive_Info>\r\n";
        xml += "    <Directive_Name>" + name + "</Directive_Name>\r\n";
        xml += "    <Directive_Description>" + Words(i, 60) + "</Directive_Description>\r\n";
        xml += "    <Directive_Compatibility>" + versions + "</Directive_Compatibility>\r\n";
        xml += "    <Directive_Syntax>" + name + " " + Words(i + 1, 4) + "</Directive_Syntax>\r\n";
        xml += "    <Directive_Values>" + Words(i + 2, 8) + "</Directive_Values>\r\n";
        xml += "    <Directive_Default>" + Words(i + 3, 3) + "</Directive_Default>\r\n";
        // Forty module names repeat, so mod_0 owns entries 0, 40, 80 and so on.
        xml += "    <Module_Name>mod_" + std::to_string(i % 40) + "</Module_Name>\r\n";
        xml += "    <Directive_Context_ServerConfig>YES</Directive_Context_ServerConfig>\r\n";
        xml += "    <Directive_Context_MainConfig>YES</Directive_Context_MainConfig>\r\n";
        xml += "    <Directive_Context_VirtualHost>" + std::string(i % 2 ? "YES" : "NO") +
               "</Directive_Context_VirtualHost>\r\n";
        xml += "    <Directive_Context_Directory>NO</Directive_Context_Directory>\r\n";
        // Entries with i % 5 == 4 (4, 9, 14, ...) are written "false"; the others are written
        // "TRUE" in capitals.
        xml += "    <Directive_Supported>" + std::string(i % 5 == 4 ? "false" : "TRUE") +
               "</Directive_Supported>\r\n";
        xml += "  </Directive_Info>\r\n";
    }
    return xml + "</Directives>\r\n";
}

// A control with no widget behind it: it returns its tag and keeps the last value gating gave it,
// so the gating work is timed without any GUI.
struct BenchControl : TaggedControl {
    std::string tag;
    bool enabled = true;
    std::string Tag() const override { return tag; }
    void SetEnabled(bool value) override { enabled = value; }
};

// Visits the vector's elements by reference, in order, so SetEnabled lands on the stored controls
// themselves.
struct BenchForm : TaggedForm {
    std::vector<BenchControl> controls;
    void ForEachControl(const std::function<void(TaggedControl&)>& visit) override
    {
        for (auto& control : controls)
            visit(control);
    }
};

// Removed at the end of main. The stage folder is only read and never removed.
std::string g_generatedFolder;
std::string g_stageFolder;

// Both folders are benchmarked in one process, so each benchmark first names its own program
// folder through CORVALE_HOME before any catalogue or ini path is taken.
void UseFolder(const std::string& folder)
{
    ::setenv("CORVALE_HOME", folder.c_str(), 1);
}

void CheckAndLoad(benchmark::State& state, const std::string& folder)
{
    UseFolder(folder);
    // Checked once before timing; a catalogue that fails would otherwise report the timing of the
    // failure path as if it were a load.
    if (!VerifyCatalogueChecksum(CataloguePath())) {
        state.SkipWithError("the catalogue fails its checksum");
        return;
    }
    // Kept from the last iteration only, for the entries counter after the loop.
    std::int64_t entries = 0;
    for (auto _ : state) {
        // Each iteration checks and parses afresh, as every page or dialog does on opening; no
        // reader is reused across iterations.
        const bool trusted = VerifyCatalogueChecksum(CataloguePath());
        CatalogueReader parser;
        entries = parser.GetAllDirectives().Count();
        benchmark::DoNotOptimize(trusted);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(CataloguePath())) / 1024.0;
}

// Has no check before the loop, so a failing catalogue is still timed here.
void ChecksumOnly(benchmark::State& state, const std::string& folder)
{
    UseFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifyCatalogueChecksum(CataloguePath()));
}

void LoadOnly(benchmark::State& state, const std::string& folder)
{
    UseFolder(folder);
    for (auto _ : state) {
        CatalogueReader parser;
        benchmark::DoNotOptimize(parser.GetAllDirectives().Count());
    }
}

// A whole gating run of a page with 40 tagged controls.
void GatingRun(benchmark::State& state, const std::string& folder)
{
    UseFolder(folder);
    BenchForm form;
    CatalogueReader names;
    for (int i = 0; i < kTaggedControls; ++i) {
        BenchControl control;
        // An empty catalogue gives every control the tag "Unlisted". Otherwise the index 1 + (i *
        // 37) % count runs from 1 to count and spreads the tags out: with count 400, i = 0 gives
        // 1, i = 1 gives 38, and i = 11 gives 1 + 407 % 400 = 8.
        const auto count = names.GetAllDirectives().Count();
        control.tag = count ? names.GetAllDirectives().Item(1 + (i * 37) % count)->Name : "Unlisted";
        form.controls.push_back(control);
    }
    // The section "web" and key APACHE_VERSION match the Corvale.ini that MakeGeneratedFolder
    // writes, so the gating reads 2.0.49.
    for (auto _ : state)
        ApplyVersionEnabling(form, "web", IniPath(), "APACHE_VERSION", CataloguePath());
}

std::string MakeGeneratedFolder()
{
    // mkdtemp replaces the XXXXXX in place, so `pattern` becomes the folder's own name.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvale-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    const std::string catalogue = GeneratedCatalogue();
    WriteFileAtomic(pattern + "/Corvale.dll", catalogue);
    // The checksum file holds the CRC-32 of exactly the catalogue bytes written above, as
    // FormatChecksum renders it, with a CRLF line end.
    WriteFileAtomic(pattern + "/apache.dll", FormatChecksum(Crc32().GetByteArrayCrc32(catalogue)) + "\r\n");
    WriteFileAtomic(pattern + "/Corvale.ini", "[web]\r\nAPACHE_VERSION=2.0.49\r\n");
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    // Without the generated folder no benchmark can run, so the program exits with 1.
    g_generatedFolder = MakeGeneratedFolder();
    if (g_generatedFolder.empty())
        return 1;
    const char* stage = std::getenv("CORVALE_STAGE_DIR");
    // An unset or empty CORVALE_STAGE_DIR falls back to the build's default stage folder.
    g_stageFolder = stage && *stage ? stage : CORVALE_STAGE_DIR_DEFAULT;

    using Fn = void (*)(benchmark::State&, const std::string&);
    const std::pair<const char*, Fn> runs[] = {
        {"ChecksumAndLoad", CheckAndLoad}, {"ChecksumOnly", ChecksumOnly}, {"LoadOnly", LoadOnly},
        {"GatingRun40Controls", GatingRun}};
    // Each function gets the folder path as its extra argument, giving names such as
    // "LoadOnly/generated400".
    for (const auto& [name, fn] : runs)
        benchmark::RegisterBenchmark((std::string(name) + "/generated400").c_str(), fn, g_generatedFolder)
            ->Unit(benchmark::kMicrosecond);
    // The delivered runs are registered only when both the catalogue and its checksum file exist
    // in the stage folder.
    const bool delivered = std::filesystem::exists(g_stageFolder + "/Corvale.dll") &&
                           std::filesystem::exists(g_stageFolder + "/apache.dll");
    if (delivered) {
        for (const auto& [name, fn] : runs) {
            // GatingRun needs the section "web" in Corvale.ini, which only the generated folder
            // has.
            if (fn == GatingRun)
                continue;  // the stage folder holds no server list
            benchmark::RegisterBenchmark((std::string(name) + "/delivered").c_str(), fn, g_stageFolder)
                ->Unit(benchmark::kMicrosecond);
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_generatedFolder);
    return 0;
}
