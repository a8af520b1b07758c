/*
 * Gives each test its own new program folder and points CORVALE_HOME at it while the object lives,
 * then puts the earlier value back. It also writes and reads files below that folder, and sets up
 * the environment that the test mains run in.
 */
#include "support/TempProgramFolder.h"

#include "platform/AtomicFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace corvale::test {

TempProgramFolder::TempProgramFolder()
{
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder;
    // pattern.data() is writable storage since C++17.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvale-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    // Remembered so the destructor can restore the exact earlier state, including the case where
    // the variable was not set at all.
    if (const char* home = std::getenv("CORVALE_HOME")) {
        m_hadHome = true;
        m_previousHome = home;
    }
    ::setenv("CORVALE_HOME", m_path.c_str(), 1);
}

TempProgramFolder::~TempProgramFolder()
{
    if (m_hadHome)
        ::setenv("CORVALE_HOME", m_previousHome.c_str(), 1);
    else
        ::unsetenv("CORVALE_HOME");
    std::error_code ec;
    // The folder is made owner-accessible first so remove_all can still empty it after a test took
    // its permissions away; the error code keeps any failure from throwing out of the destructor.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void TempProgramFolder::Write(const std::string& relative, std::string_view bytes) const
{
    const std::filesystem::path target = PathOf(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempProgramFolder::Read(const std::string& relative) const
{
    std::string bytes;
    ReadWholeFile(PathOf(relative), bytes);
    return bytes;
}

std::string SourceDir()
{
    if (const char* dir = std::getenv("CORVALE_SOURCE_DIR"))
        return dir;
    return CORVALE_SOURCE_DIR_DEFAULT;
}

std::string StageDir()
{
    if (const char* dir = std::getenv("CORVALE_STAGE_DIR"))
        return dir;
    return CORVALE_STAGE_DIR_DEFAULT;
}

// An overwrite flag of 0 keeps any value the caller already set; the platform variable is always
// overwritten.
void PrepareTestEnvironment()
{
    // Never the desktop the tests are started from: offscreen, or the X
    // server in_real_windows.sh started for this run.
    ::setenv("QT_QPA_PLATFORM", std::getenv("CORVALE_IN_REAL_WINDOWS") ? "xcb" : "offscreen", 1);
    ::setenv("CORVALE_SOURCE_DIR", CORVALE_SOURCE_DIR_DEFAULT, 0);
    ::setenv("CORVALE_STAGE_DIR", CORVALE_STAGE_DIR_DEFAULT, 0);
}

}  // namespace corvale::test
