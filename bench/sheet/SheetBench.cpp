// The heaviest sheet: the Main Server's of a Windows server, every page
// (Server Settings, Custom Errors, Documents, Home Directory, ISAPI
// Extensions, HTTP Headers, Extended Properties), on a configuration of
// 5,000 lines (--lines=N for another size, one size a run), opened through
// the console and confirmed with OK. Runs the real shell in a temporary
// program folder holding the stage folder's catalogue; message boxes are
// answered OK and counted. peak_MB is the process's peak resident memory
// so far. --iterations=N runs each benchmark exactly N times, so that two
// runs under an instruction counter differ by a known number of steps.
// --unwritten gives the server a working copy as an editor leaves it (LF
// line ends, indented sections, blank lines between virtual hosts) and puts
// it back before each OK, so that every OK finds a working copy Corvale read
// but has not written. --edit types another address into the Server
// Settings page's ServerAdmin box before each OK, so that every OK writes
// one edited line. Each measured step is a function of its own
// (SelectStep, OpenStep, OkStep), so that an instruction counter can count
// it alone: valgrind --tool=callgrind --toggle-collect='*OkStep*'.
#include "console/ConsoleWindow.h"
#include "console/PropertySheetWindow.h"
#include "console/ScopeNode.h"
#include "model/CatalogueChecksum.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "snapin/Corvale.h"

#include "../BenchProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace corvale;

int g_lines = 5000;
int g_iterations = 0;
bool g_unwritten = false;
bool g_edit = false;
int g_edits = 0;

std::string g_folder;
int g_messages = 0;
std::unique_ptr<ConsoleWindow> g_window;
ScopeNode* g_root = nullptr;

double PeakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Pump()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The corpus's Windows 2.0 file, then virtual hosts with a directory each
// up to the lines asked for.
std::string Configuration()
{
    std::ifstream in(std::string(CORVALE_SOURCE_DIR) + "/tests/sweep/corpus/windows-2.0.conf", std::ios::binary);
    std::ostringstream base;
    base << in.rdbuf();
    std::string text;
    int lines = 0;
    std::istringstream source(base.str());
    for (std::string line; std::getline(source, line); ++lines)
        text += line + "\r\n";
    bench::AppendVirtualHosts(text, lines, g_lines, "C:/www");
    return text;
}

// The same lines as an editor leaves them: LF line ends, each section's
// lines indented by its depth, a blank line after each virtual host.
std::string AsAnEditorLeavesIt(const std::string& text)
{
    std::string out;
    int depth = 0;
    std::istringstream source(text);
    for (std::string line; std::getline(source, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool closes = line.starts_with("</");
        if (closes && depth > 0)
            --depth;
        if (!line.empty())
            out.append(4 * static_cast<std::size_t>(depth), ' ');
        out += line + "\n";
        if (closes && line.starts_with("</VirtualHost"))
            out += "\n";
        if (!closes && line.starts_with("<"))
            ++depth;
    }
    return out;
}

std::string g_editorCopy;

std::string WorkingCopyPath()
{
    return g_folder + "/Bench/WorkArea/httpd.conf";
}

bool Prepare(const std::string& stage)
{
    g_folder = bench::MakeProgramFolder(
        stage, "[Bench]\nSERVER_NAME=Bench\nAPACHE_VERSION=2.0.49\nCONNECT_TYPE=0\nOS_TYPE=Windows\n");
    if (g_folder.empty())
        return false;
    std::filesystem::create_directories(g_folder + "/Bench/WorkArea");
    const std::string text = Configuration();
    if (g_unwritten)
        g_editorCopy = AsAnEditorLeavesIt(text);
    WriteFileAtomic(WorkingCopyPath(), g_unwritten ? g_editorCopy : text);
    SetMessageHandler([](const MessageRequest&) {
        ++g_messages;
        return MsgResult::Ok;
    });
    g_window = std::make_unique<ConsoleWindow>();
    g_root = &g_window->AddSnapIn(std::make_unique<Corvale>());
    Pump();
    return !g_root->Children().empty();
}

// The Main Server node, found again: an OK may rebuild the tree.
ScopeNode* MainServer()
{
    ScopeNode* server = g_root->Children().front();
    g_window->ExpandNode(*server);
    for (ScopeNode* child : server->Children())
        if (child->DisplayName() == "Main Server")
            return child;
    return nullptr;
}

// Selects the Main Server node (the console shows its result view).
bool SelectMainServer()
{
    ScopeNode* main = MainServer();
    if (!main)
        return false;
    g_window->SelectScopeNode(*main);
    Pump();
    return true;
}

// Properties on the selected Main Server, every tab shown (each page created
// and loaded).
PropertySheetWindow* OpenSheet(int& pages)
{
    PropertySheetWindow* sheet = g_window->OpenProperties();
    if (!sheet)
        return nullptr;
    pages = sheet->PageCount();
    for (int i = 0; i < sheet->PageCount(); ++i)
        sheet->ShowPage(i);
    Pump();
    return sheet;
}

// The steps measured, each a function of its own for an instruction
// counter (kept out of line, so that it is found by its name).
[[gnu::noinline]] bool SelectStep()
{
    return SelectMainServer();
}

[[gnu::noinline]] PropertySheetWindow* OpenStep(int& pages)
{
    return OpenSheet(pages);
}

[[gnu::noinline]] void OkStep(PropertySheetWindow& sheet)
{
    sheet.Ok();
    Pump();
}

// Not part of the sheet, but the user does it first: measured apart.
void SelectMainServerNode(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_window->SelectScopeNode(*g_root->Children().front());
        Pump();
        state.ResumeTiming();
        if (!SelectStep()) {
            state.SkipWithError("no Main Server node");
            return;
        }
    }
}

void OpenMainServerSheet(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool selected = SelectMainServer();
        state.ResumeTiming();
        PropertySheetWindow* sheet = selected ? OpenStep(pages) : nullptr;
        if (!sheet) {
            state.SkipWithError("no sheet");
            return;
        }
        state.PauseTiming();
        sheet->CancelSheet();
        Pump();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["messages"] = g_messages;
    state.counters["peak_MB"] = PeakMegabytes();
}

void OkOnMainServerSheet(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PropertySheetWindow* sheet = SelectMainServer() ? OpenSheet(pages) : nullptr;
        if (!sheet) {
            state.SkipWithError("no sheet");
            return;
        }
        // The first OK writes the working copy; the file as the editor left
        // it comes back for the next.
        if (g_unwritten && !WriteFileAtomic(WorkingCopyPath(), g_editorCopy)) {
            state.SkipWithError("working copy not put back");
            return;
        }
        if (g_edit) {
            auto* box = sheet->findChild<QLineEdit*>("txtServerAdmin");
            if (!box) {
                state.SkipWithError("no ServerAdmin box");
                return;
            }
            box->setText(QString("admin%1@example.com").arg(++g_edits));
        }
        state.ResumeTiming();
        OkStep(*sheet);
    }
    state.counters["pages"] = pages;
    state.counters["messages"] = g_messages;
    state.counters["peak_MB"] = PeakMegabytes();
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (int i = 1; i < argc;) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0) {
            g_lines = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--iterations=", 13) == 0) {
            g_iterations = std::atoi(argv[i] + 13);
        } else if (std::strcmp(argv[i], "--unwritten") == 0) {
            g_unwritten = true;
        } else if (std::strcmp(argv[i], "--edit") == 0) {
            g_edit = true;
        } else {
            ++i;
            continue;
        }
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
    }
    QApplication app(argc, argv);
    const char* stage = std::getenv("CORVALE_STAGE_DIR");
    if (!Prepare(stage && *stage ? stage : CORVALE_STAGE_DIR_DEFAULT)) {
        std::fprintf(stderr, "bench_sheet: the stage folder's catalogue is missing or fails its checksum, "
                             "or the server did not load\n");
        return 1;
    }
    const std::string size = "/" + std::to_string(g_lines) + "lines/Windows" + (g_unwritten ? "/unwritten" : "") +
                             (g_edit ? "/edit" : "");
    for (auto* registered :
         {benchmark::RegisterBenchmark(("SelectMainServerNode" + size).c_str(), SelectMainServerNode),
          benchmark::RegisterBenchmark(("OpenMainServerSheet" + size).c_str(), OpenMainServerSheet),
          benchmark::RegisterBenchmark(("OkOnMainServerSheet" + size).c_str(), OkOnMainServerSheet)}) {
        registered->Unit(benchmark::kMillisecond);
        if (g_iterations > 0)
            registered->Iterations(g_iterations);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    std::filesystem::remove_all(g_folder);
    return 0;
}
