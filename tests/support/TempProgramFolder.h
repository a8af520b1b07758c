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

}  // namespace corvale::test
