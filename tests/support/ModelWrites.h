#pragma once

// The model's writers as its own tests call them: the working copy and the
// snapshot written as the gate writes them, without the gate's judging, to
// set up a server's files or to look at the writers alone, and the working
// copy tidied as a read tidies it, without the read. The program's
// code writes through the gate only (model/WriteGate.h): it never names
// ModelWritesForTests (OneGateTest, tests/model, holds it to that).

#include "model/ConfigFile.h"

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

}  // namespace test
}  // namespace corvale
