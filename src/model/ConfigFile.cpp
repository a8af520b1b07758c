#include "model/ConfigFile.h"

#include "common/FileChecks.h"
#include "common/ServerPaths.h"
#include "model/ConfigText.h"
#include "model/LayoutWriter.h"
#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "model/ParsedSnapshot.h"
#include "model/SnapshotRecords.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <utility>

namespace corvale {

namespace {

constexpr const char* kRootText = "<#ENTIRESERVER#>";

}  // namespace

ConfigFile::ConfigFile() : m_ServerDirective(std::make_unique<Directive>())
{
    m_ServerDirective->SetDirectiveString(kRootText);
    m_ServerDirective->SetDirectiveNo(ServerLevelNo);
    m_ServerDirective->SetParentDirective(nullptr);
}

ConfigFile::~ConfigFile() = default;

void ConfigFile::SetFileName(const std::string& path)
{
    m_fileName = path;
    m_serializeFile = ProgramPath(ServerNameFromConfigPath(path) + "/WorkArea/Serialize.srl");
}

std::int16_t ConfigFile::GetDirectiveCount() const
{
    return static_cast<std::int16_t>(m_Directives.size());
}

Directive* ConfigFile::GetDirective(std::int16_t index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > m_Directives.size())
        return nullptr;
    Directive* line = m_Directives[static_cast<std::size_t>(index) - 1].get();
    return line->IsDeleted() ? nullptr : line;
}

bool ConfigFile::ConvertFile()
{
    if (!detail::FileToRead(m_fileName, ErrConfigConvert))
        return false;
    try {
        std::string bytes;
        std::string converted;
        std::string refusal;
        if (!ReadConverted(bytes, converted, refusal) || !StoreConverted(bytes, converted))
            RaiseConfigFileError(ErrConfigConvert, kTextConfigConvert);
    } catch (...) {
        RaiseConfigFileError(ErrConfigConvert, kTextConfigConvert);
    }
    return true;
}

bool ConfigFile::ReadConverted(std::string& bytes, std::string& converted, std::string& refusal) const
{
    const ReadOutcome outcome = ReadRegularFile(m_fileName, bytes, kMaxConfigFileBytes);
    if (outcome != ReadOutcome::Read) {
        refusal = ReadRefusalText(outcome, m_fileName);
        return false;
    }
    converted = detail::ConvertText(bytes);
    // Stored with CRLF line ends, a file of LF ones grows.
    if (converted.size() > kMaxConfigFileBytes) {
        refusal = kTextConfigTooLarge;
        converted.clear();
        return false;
    }
    return true;
}

void ConfigFile::ReadWorkingCopy(std::string& bytes, std::string& converted) const
{
    // The text of a failure that says more than the generic one.
    std::string failure;
    bool read = false;
    try {
        read = ReadConverted(bytes, converted, failure);
    } catch (...) {
    }
    if (!read)
        RaiseConfigFileError(ErrConfigRead, failure.empty() ? kTextConfigRead : failure);
}

bool ConfigFile::StoreConverted(const std::string& bytes, const std::string& converted) const
{
    // A file already in shape is left alone: same bytes, no rewrite.
    return converted == bytes || WriteFileAtomic(m_fileName, converted);
}

bool ConfigFile::ReadFile()
{
    m_loadedFrom.reset();
    m_asLoadedAtEdit.reset();
    if (!detail::FileToRead(m_fileName, ErrConfigRead))
        return false;
    std::string bytes;
    std::string converted;
    ReadWorkingCopy(bytes, converted);

    // The lines are parsed into a list of their own, and the converted file
    // stored only once they all parsed: a failed read changes no file. A
    // failed parse leaves the model incomplete with the lines read so far; a
    // failed store keeps the previous lines.
    std::vector<detail::ModelLine> lines;
    // The text of a failure that says more than the generic one.
    std::string failure;
    try {
        ParseConverted(converted, lines, failure);
    } catch (...) {
        ReleaseLines();
        m_Directives = std::move(lines);
        m_complete = false;
        RaiseConfigFileError(ErrConfigRead, failure.empty() ? kTextConfigRead : failure);
    }

    // A file taken in must stay readable once stored: the first write frames
    // every section, which may carry it past the bound.
    bool fits = false;
    try {
        std::string laidOut;
        detail::WriteLayout(lines, m_ServerDirective.get(), laidOut);
        for (const auto& line : lines)
            line->SetWrittenToFile(false);
        fits = laidOut.size() <= kMaxConfigFileBytes;
    } catch (...) {
        RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    }
    if (!fits)
        RaiseConfigFileError(ErrConfigRead, kTextConfigTooLarge);

    try {
        if (!StoreConverted(bytes, converted))
            RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    } catch (...) {
        RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    }
    ReleaseLines();
    m_Directives = std::move(lines);
    m_complete = true;
    return true;
}

bool ConfigFile::LoadWorkingCopy()
{
    return ReadFile() && Serialize() && DeSerialize();
}

void ConfigFile::ParseConverted(const std::string& converted, std::vector<detail::ModelLine>& lines,
                                std::string& failure)
{
    std::int16_t count = 0;
    // Every line ends with CRLF by now: this bounds the count.
    lines.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::count(converted.begin(), converted.end(), '\n')),
                                        static_cast<std::size_t>(kMaxModelLines)));
    Directive* scope = m_ServerDirective.get();
    detail::ForEachLogicalLine(converted, [&](std::string_view text, int firstLine) {
        if (count == kMaxModelLines) {
            failure = TooManyLinesText(m_fileName);
            RaiseConfigFileError(ErrConfigRead, failure);
        }
        if (text.size() > kMaxLineLength) {
            failure = LineTooLongText(firstLine);
            RaiseConfigFileError(ErrConfigRead, failure);
        }
        ++count;
        detail::ModelLine line(new Directive);
        line->SetDirectiveString(std::string(text));
        line->SetDirectiveNo(count);
        line->SetParentDirective(scope);
        if (const DirectiveScope* tag = line->ScopeTag()) {
            if (tag->GetSubType() == ScopeOpenTag)
                scope = line.get();
            else if (tag->GetSubType() == ScopeCloseTag && scope != m_ServerDirective.get())
                scope = scope->ParentDirective() ? scope->ParentDirective() : m_ServerDirective.get();
        }
        lines.push_back(std::move(line));
    });
}

void ConfigFile::ReleaseLines()
{
    m_Directives.clear();
    m_blocks.clear();
}

void ConfigFile::ResetFileWriteStatus()
{
    for (const auto& line : m_Directives) {
        if (!line->IsDeleted())
            line->SetWrittenToFile(false);
    }
}

void ConfigFile::WriteDirectives(std::string& out)
{
    detail::WriteLayout(m_Directives, m_ServerDirective.get(), out);
}

std::shared_ptr<const std::string> ConfigFile::Rendered()
{
    return Rendered(IsAsLoaded());
}

std::shared_ptr<const std::string> ConfigFile::Rendered(bool asLoaded)
{
    // Lines as loaded write what the first such model wrote: each page of a
    // sheet confirmed with nothing edited compares, and lays out nothing.
    std::shared_ptr<const std::string> out;
    if (asLoaded) {
        const std::lock_guard lock(m_loadedFrom->renderedMutex);
        out = m_loadedFrom->rendered;
    }
    if (out)
        return out;
    auto written = std::make_shared<std::string>();
    try {
        WriteDirectives(*written);
    } catch (...) {
        ResetFileWriteStatus();
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    }
    ResetFileWriteStatus();
    out = std::move(written);
    if (asLoaded) {
        const std::lock_guard lock(m_loadedFrom->renderedMutex);
        m_loadedFrom->rendered = out;
    }
    return out;
}

bool ConfigFile::WriteFile()
{
    WriteWorkingCopy();
    return true;
}

std::shared_ptr<const std::string> ConfigFile::RenderedToWrite()
{
    if (!m_complete)
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    std::shared_ptr<const std::string> out = Rendered();
    // A file past the bound could not be read again: it is not written.
    if (out->size() > kMaxConfigFileBytes)
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigTooLarge);
    return out;
}

std::shared_ptr<const std::string> ConfigFile::WriteWorkingCopy()
{
    std::shared_ptr<const std::string> out = RenderedToWrite();
    if (!detail::StoreFile(m_fileName, *out))
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    return out;
}

bool ConfigFile::WriteFileAndSnapshot()
{
    if (IsAsLoaded())
        return Serialize(nullptr);
    // Both files or neither: all that can refuse them is made before either
    // is written, and the two are put in place as one.
    std::shared_ptr<const std::string> workingCopy = RenderedToWrite();
    SnapshotMade snapshot = MakeSnapshot();
    detail::ForgetParseOtherThan(m_serializeFile, nullptr);
    const FilePairCommit commit =
        WriteFilePairAtomic({m_fileName, *workingCopy}, {m_serializeFile, snapshot.records});
    if (commit.outcome != FilePairCommit::Outcome::Written) {
        const std::string& path = commit.failed == 0 ? m_fileName : m_serializeFile;
        const std::string failed = commit.notExamined ? NotExaminedText(path, commit.error)
                                   : commit.failed == 0 ? kTextConfigWrite
                                                        : kTextSerialize;
        RaiseConfigFileError(ErrConfigFileIo, commit.outcome == FilePairCommit::Outcome::NotPutBack
                                                  ? NotPutBackText(failed, m_fileName, commit.previousIn)
                                                  : failed);
    }
    RememberSnapshot(std::move(snapshot), std::move(workingCopy));
    return true;
}

}  // namespace corvale
