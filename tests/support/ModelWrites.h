#pragma once

// The model's writers as its own tests call them: the working copy and the
// snapshot written as the gate writes them, without the gate's judging, to
// set up a server's files or to look at the writers alone, and the working
// copy tidied as a read tidies it, without the read. The program's
// code writes through the gate only (model/WriteGate.h): it never names
// ModelWritesForTests (OneGateTest, tests/model, holds it to that).

#include "model/ConfigFile.h"
#include "support/TempProgramFolder.h"
#include "support/WorkingCopyLines.h"

#include <string>
#include <vector>

namespace corvale {

struct ModelWritesForTests {
    static bool WriteFile(ConfigFile& model) { return model.WriteFile(); }
    static bool Serialize(ConfigFile& model) { return model.Serialize(); }
    static bool WriteFileAndSnapshot(ConfigFile& model) { return model.WriteFileAndSnapshot(); }
    static bool ConvertFile(ConfigFile& model) { return model.ConvertFile(); }
};

namespace test {

inline bool WriteFile(ConfigFile& model)
{
    return ModelWritesForTests::WriteFile(model);
}
inline bool Serialize(ConfigFile& model)
{
    return ModelWritesForTests::Serialize(model);
}
inline bool WriteFileAndSnapshot(ConfigFile& model)
{
    return ModelWritesForTests::WriteFileAndSnapshot(model);
}
inline bool ConvertFile(ConfigFile& model)
{
    return ModelWritesForTests::ConvertFile(model);
}

// The bytes the model writes for a file of these lines, each line's own
// kept and sections framed as the writer frames them: what a working copy
// holding them in this order is once a save wrote it. "" when it could not
// be written.
inline std::string WrittenAs(const std::vector<std::string>& lines)
{
    const TempProgramFolder home;
    const std::string path = "Srv/WorkArea/httpd.conf";
    home.Write(path, CrlfLines(lines));
    ConfigFile model;
    model.SetFileName(home.PathOf(path));
    if (!model.ReadFile() || !WriteFile(model))
        return {};
    return home.Read(path);
}

}  // namespace test
}  // namespace corvale
