#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace corvale::test {

// One configuration of the sweep's corpus (tests/sweep/corpus), as its
// MANIFEST line describes it.
struct CorpusFile {
    std::string file;
    std::string server;
    std::string osType;
    std::string apacheVersion;
    bool passesCheck = false;
    std::string whyNot;
};

std::vector<CorpusFile> ReadCorpusManifest();
// The corpus file of that name, wherever the MANIFEST lists it; throws when
// it lists none.
CorpusFile CorpusFileNamed(const std::string& file);

// Test names and traces show the file's name.
inline void PrintTo(const CorpusFile& file, std::ostream* out)
{
    *out << file.file;
}

// A test over the corpus names each case after its server.
inline std::string CorpusCaseName(const ::testing::TestParamInfo<CorpusFile>& info)
{
    return info.param.server;
}

// The file's text with @ROOT@ replaced by `root`; the log folder and every
// folder a DocumentRoot names under @ROOT@ are made, so Apache finds them.
std::string MaterialiseCorpusFile(const CorpusFile& file, const std::string& root);

}  // namespace corvale::test
