/*
 * Reads the sweep corpus's MANIFEST into CorpusFile records and prepares a corpus file's text for
 * a given root folder. ReadCorpusManifest splits each line that is neither empty nor a comment on
 * '|' into six trimmed fields. CorpusFileNamed rereads the whole manifest on every call and
 * returns the first entry with that file name. MaterialiseCorpusFile reads the file, makes the
 * logs folder and each DocumentRoot folder under @ROOT@, then puts the root in place of every
 * @ROOT@.
 */
#include "support/Corpus.h"

#include "support/TempProgramFolder.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace corvale::test {

namespace {

std::string CorpusDir()
{
    return SourceDir() + "/tests/sweep/corpus";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Trim(const std::string& text)
{
    // Only spaces are trimmed, not tabs; a field of spaces alone becomes empty.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

std::vector<CorpusFile> ReadCorpusManifest()
{
    std::vector<CorpusFile> files;
    std::istringstream lines(ReadText(CorpusDir() + "/MANIFEST"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(Trim(field));
        // Missing fields become empty strings and extra ones are dropped, so a line with only four
        // fields fails the pass/fail check below.
        fields.resize(6);
        if (fields[4] != "pass" && fields[4] != "fail")
            throw std::runtime_error("MANIFEST: neither pass nor fail in: " + line);
        files.push_back({fields[0], fields[1], fields[2], fields[3], fields[4] == "pass", fields[5]});
    }
    return files;
}

CorpusFile CorpusFileNamed(const std::string& file)
{
    for (const CorpusFile& listed : ReadCorpusManifest())
        if (listed.file == file)
            return listed;
    throw std::runtime_error("MANIFEST lists no " + file);
}

std::string MaterialiseCorpusFile(const CorpusFile& file, const std::string& root)
{
    std::string text = ReadText(CorpusDir() + "/" + file.file);
    namespace fs = std::filesystem;
    fs::create_directories(root + "/logs");
    // The optional opening quote is skipped, and the capture runs to a quote or line end:
    // `DocumentRoot "@ROOT@/htdocs"` makes root + "/htdocs".
    static const std::regex documentRoot(R"re(DocumentRoot\s+"?@ROOT@/([^"\r\n]*))re");
    for (std::sregex_iterator it(text.begin(), text.end(), documentRoot), end; it != end; ++it)
        fs::create_directories(root + "/" + (*it)[1].str());
    // The search resumes past the inserted root, so a root that itself contains "@ROOT@" is not
    // replaced again; 6 is the length of "@ROOT@".
    for (auto at = text.find("@ROOT@"); at != std::string::npos; at = text.find("@ROOT@", at + root.size()))
        text.replace(at, 6, root);
    return text;
}

}  // namespace corvale::test
