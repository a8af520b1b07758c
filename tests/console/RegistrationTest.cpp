/*
 * Tests how snap-in libraries are registered into a profile file and then loaded by the console.
 * They register or unregister libraries, check the stored records, and load them through the
 * console window. They also call the libraries' exported entry points directly through dlopen and
 * dlsym, and start the corvale program as a child process. Every test shares the fixture's folder,
 * which holds the registry file, and its window and messages. The process tests depend on
 * CORVALE_HOME pointing the program at that same folder.
 */
#include "ConsoleFixture.h"

#include "platform/Profile.h"
#include "console/SnapInLoader.h"
#include "console/SnapInRegistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <dlfcn.h>

#include <filesystem>

namespace corvale::test::registration_test {
namespace {

using RegistrationTest = ConsoleFixture;

// Calls the library's exported DllCanUnloadNow, or answers kFail when the symbol is not found.
// dlopen of an already loaded library returns that same loaded instance, so the answer reflects
// what the console holds.
EntryPointResult CanUnloadNow(const std::string& library)
{
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(handle, "DllCanUnloadNow"));
    return entry ? entry() : kFail;
}

TEST_F(RegistrationTest, CorvalesLibraryRegistersItsStrings)
{
    std::string error;
    ASSERT_TRUE(RegisterSnapInLibrary(CORVALE_SNAPIN_LIBRARY, error)) << error;
    const auto record = FindSnapInRecord("Corvale.Corvale");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->name, "Corvale");
    EXPECT_EQ(record->description, "Apache Server Administration Tool");
    EXPECT_EQ(record->provider, "Veltrane");
    EXPECT_EQ(record->version, "2.3");
    EXPECT_EQ(record->helpFile, folder.PathOf("Corvale.chm"));
    // The record stores the canonical absolute path, not the path as given.
    EXPECT_EQ(record->library, std::filesystem::canonical(CORVALE_SNAPIN_LIBRARY).string());
    EXPECT_EQ(SnapInRegistryPath(), folder.PathOf("Snapins.ini"));

    // The return value is the number of snap-ins loaded; here it is one, Corvale.
    EXPECT_EQ(window->LoadRegisteredSnapIns(), 1);
    ASSERT_EQ(window->ScopePane()->topLevelItemCount(), 1);
    EXPECT_EQ(window->ScopePane()->topLevelItem(0)->text(0), "Corvale");
    EXPECT_EQ(window->HelpFile(), folder.PathOf("Corvale.chm"));

    ASSERT_TRUE(UnregisterSnapInLibrary(CORVALE_SNAPIN_LIBRARY, error)) << error;
    EXPECT_FALSE(FindSnapInRecord("Corvale.Corvale").has_value());
}

TEST_F(RegistrationTest, TheConsoleLoadsEveryRegisteredSnapInThroughItsClassFactory)
{
    std::string error;
    ASSERT_TRUE(RegisterSnapInLibrary(TEST_SNAPIN_LIBRARY, error)) << error;
    ASSERT_TRUE(RegisterSnapInLibrary(CORVALE_SNAPIN_LIBRARY, error)) << error;
    ASSERT_EQ(ReadSnapInRecords().size(), 2u);
    // Before the console makes any instance, the test library reports that it can unload.
    EXPECT_EQ(CanUnloadNow(TEST_SNAPIN_LIBRARY), kOk);

    EXPECT_EQ(window->LoadRegisteredSnapIns(), 2);
    ASSERT_EQ(window->ScopePane()->topLevelItemCount(), 2);
    EXPECT_EQ(window->ScopePane()->topLevelItem(0)->text(0), "Test Console");
    EXPECT_EQ(window->ScopePane()->topLevelItem(1)->text(0), "Corvale");
    // The loaded test snap-in builds its tree as usual.
    EXPECT_EQ(ResultColumn0(), (QStringList{"alpha", "beta"}));
    // While the console holds an instance, the library refuses to unload. Destroying the window
    // releases the instance, and the answer goes back to kOk.
    EXPECT_EQ(CanUnloadNow(TEST_SNAPIN_LIBRARY), kFalse);
    window.reset();
    EXPECT_EQ(CanUnloadNow(TEST_SNAPIN_LIBRARY), kOk);
}

TEST_F(RegistrationTest, ClassFactoryAnswersOnlyForItsClassAndInterface)
{
    void* handle = ::dlopen(TEST_SNAPIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    // A non-null start value shows that a failed lookup clears the out pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject("Corvale.Other", kClassFactoryInterface, &object), kClassNotAvailable);
    EXPECT_EQ(object, nullptr);
    // The lower-case class id gets past the class check, answering kNoInterface rather than
    // kClassNotAvailable. Class ids therefore match without regard to case; it is the interface
    // name that fails.
    EXPECT_EQ(getClassObject("corvale.testsnapin", "Unknown", &object), kNoInterface);
    // A null out pointer fails with kFail.
    EXPECT_EQ(getClassObject("Corvale.TestSnapIn", kClassFactoryInterface, nullptr), kFail);
    ASSERT_EQ(getClassObject("Corvale.TestSnapIn", kClassFactoryInterface, &object), kOk);
    auto* factory = static_cast<ClassFactory*>(object);
    // While the server is locked, the library must refuse to unload. It is unlocked again before
    // the instance is made.
    factory->LockServer(true);
    EXPECT_EQ(CanUnloadNow(TEST_SNAPIN_LIBRARY), kFalse);
    factory->LockServer(false);
    std::unique_ptr<SnapIn> snapIn(factory->CreateInstance());
    ASSERT_NE(snapIn, nullptr);
    EXPECT_EQ(snapIn->DisplayName(), "Test Console");
}

TEST_F(RegistrationTest, ARecordWhoseLibraryCannotBeLoadedIsReportedAndSkipped)
{
    // Fields are positional, with the library path last. Gone points at a file that does not
    // exist; Relative gives a path that is not absolute.
    SnapInRecord gone{"Corvale.Gone", "Gone", "", "", "", "", folder.PathOf("libgone.so")};
    SnapInRecord relative{"Corvale.Relative", "Relative", "", "", "", "", "libcorvale_snapin.so"};
    ASSERT_TRUE(WriteSnapInRecord(gone));
    ASSERT_TRUE(WriteSnapInRecord(relative));
    std::string error;
    ASSERT_TRUE(RegisterSnapInLibrary(TEST_SNAPIN_LIBRARY, error)) << error;
    EXPECT_EQ(window->LoadRegisteredSnapIns(), 1);
    // One message per bad record, in record order. The good record still loads.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("The snap-in \"Gone\" could not be loaded"), std::string::npos);
    EXPECT_NE(messages[1].text.find("not absolute"), std::string::npos);
    EXPECT_EQ(messages[0].icon, MsgIcon::Error);
    // Registering a library file that does not exist fails.
    EXPECT_FALSE(RegisterSnapInLibrary(folder.PathOf("libgone.so"), error));
}

TEST_F(RegistrationTest, ReRegisteringReplacesTheWholeRecord)
{
    // Puts an extra key into the test snap-in's section before registering. Its absence afterwards
    // shows that registering rewrites the whole section.
    ASSERT_TRUE(profile::WriteString("Corvale.TestSnapIn", "STALE", "1", SnapInRegistryPath()));
    std::string error;
    ASSERT_TRUE(RegisterSnapInLibrary(TEST_SNAPIN_LIBRARY, error)) << error;
    ASSERT_TRUE(RegisterSnapInLibrary(TEST_SNAPIN_LIBRARY, error)) << error;
    EXPECT_EQ(profile::ReadString("Corvale.TestSnapIn", "STALE", "none", SnapInRegistryPath()), "none");
    EXPECT_EQ(ReadSnapInRecords().size(), 1u);
    // A record with an empty id is refused.
    EXPECT_FALSE(WriteSnapInRecord(SnapInRecord{"", "No id", "", "", "", "", "/x.so"}));
}

// Starts the corvale program on the program folder until `done` holds (at
// most ten seconds), then stops it.
bool RunProgramUntil(const std::string& home, const std::function<bool()>& done)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CORVALE_HOME", QString::fromStdString(home));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(CORVALE_PROGRAM, QStringList());
    if (!program.waitForStarted(5000)) {
        ADD_FAILURE() << "corvale did not start: " << program.errorString().toStdString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    bool reached = false;
    // done() is checked before the clock and the process state. A condition that has become true
    // is therefore still seen on the same pass that notices the time limit or the exit; otherwise
    // it polls every 20 ms.
    while (!(reached = done()) && clock.elapsed() < 10000 && program.state() == QProcess::Running)
        QThread::msleep(20);
    if (!reached)
        ADD_FAILURE() << "corvale exited: " << program.readAllStandardError().toStdString();
    // The program is stopped in every case, whether or not the condition was reached.
    program.kill();
    program.waitForFinished(5000);
    return reached;
}

TEST_F(RegistrationTest, TheProgramRegistersCorvaleOnFirstStartAndWhenItsLibraryMoved)
{
    // Compared in canonical form, the same form registration stores.
    const std::string library = std::filesystem::canonical(CORVALE_SNAPIN_LIBRARY).string();
    auto registered = [&] {
        const auto record = FindSnapInRecord("Corvale.Corvale");
        return record && record->library == library;
    };
    // The registry starts without a Corvale record, so this first run must add it.
    ASSERT_TRUE(RunProgramUntil(folder.Path(), registered));
    EXPECT_EQ(FindSnapInRecord("Corvale.Corvale")->description, "Apache Server Administration Tool");

    // Points the stored record at a library path that does not exist. The next start must notice
    // and register the real path again.
    SnapInRecord moved = *FindSnapInRecord("Corvale.Corvale");
    moved.library = folder.PathOf("old/libcorvale_snapin.so");
    ASSERT_TRUE(WriteSnapInRecord(moved));
    EXPECT_TRUE(RunProgramUntil(folder.Path(), registered));
}

// Without a graphical session the program says in one line what it needs
// and fails, before anything else happens (no registration).
TEST_F(RegistrationTest, WithoutADesktopSessionTheProgramSaysSoAndFails)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CORVALE_HOME", QString::fromStdString(folder.Path()));
    // Removes every variable that could give Qt a display or a platform, including the offscreen
    // one used elsewhere.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(CORVALE_PROGRAM, QStringList());
    ASSERT_TRUE(program.waitForFinished(10000)) << "corvale kept running without a display";
    // The program must exit by itself with a failing code, not crash.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    // Exactly one newline means the complaint is a single line.
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("desktop session")) << said.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    // The program failed before registering anything.
    EXPECT_FALSE(FindSnapInRecord("Corvale.Corvale").has_value());
}

}  // namespace
}  // namespace corvale::test::registration_test
