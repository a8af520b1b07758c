#pragma once

#include <string>
#include <string_view>

namespace corvale::test {

// A fresh program folder for one test: CORVALE_HOME points at it while the
// object lives; the folder and everything in it go when it is destroyed.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string PathOf(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file below the folder, creating its folders.
    void Write(const std::string& relative, std::string_view bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::string m_path;
    std::string m_previousHome;
    bool m_hadHome = false;
};

// Source tree root, for fixtures.
std::string SourceDir();

// The built program folder (build/stage).
std::string StageDir();

// Called by the test mains: the offscreen platform (in real windows, their
// X server's), and CORVALE_SOURCE_DIR and CORVALE_STAGE_DIR for tests that
// read them, unless already set.
void PrepareTestEnvironment();

}  // namespace corvale::test
