#pragma once

#include "common/ApacheVersions.h"
#include "model/Directive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvale {

class Result;

namespace detail {
struct ParsedSnapshot;

// A model's line: those of a reload stand in blocks the model owns (not one
// allocation a line) and are not deleted one by one; the others are. The
// line says which it is, so that the list holds a plain pointer a line.
struct LineRelease {
    void operator()(Directive* line) const
    {
        if (!line->InBlock())
            delete line;
    }
};
using ModelLine = std::unique_ptr<Directive, LineRelease>;
}  // namespace detail

// The scope number of the server level: the root's directive number.
inline constexpr std::int32_t ServerLevelNo = -1;

// A model holds at most this many lines, deleted ones included.
inline constexpr std::int16_t kMaxModelLines = 32767;
// A line read into the model is at most this long: positions and lengths
// within a line are 16-bit. What an edit writes is bounded far lower, by
// what Apache reads (kMaxWrittenLineLength), so a file Corvale wrote is
// always one it reads.
inline constexpr std::size_t kMaxLineLength = 32767;

// The comment that holds a virtual host's description: this marker, then the
// text. It is found by the marker without its blank, ignoring case.
inline constexpr const char* kVhostDescriptionMarker = "#CORVALE_VHOST_DESCRIPTION ";
inline constexpr std::string_view kVhostDescriptionKey =
    std::string_view(kVhostDescriptionMarker).substr(0, std::string_view(kVhostDescriptionMarker).size() - 1);

// Result codes of the coded edits. 1 is success, every other code failure.
inline constexpr std::int16_t UpdateDone = 1;
inline constexpr std::int16_t UpdateNoChange = 0;
inline constexpr std::int16_t UpdateDeleteFailed = -1;
inline constexpr std::int16_t UpdateSetFailed = -2;
inline constexpr std::int16_t UpdateParentMissing = -3;
inline constexpr std::int16_t UpdateBadParent = -4;
inline constexpr std::int16_t UpdateFailed = -7;

inline constexpr std::int16_t VhostDescDone = 1;
inline constexpr std::int16_t VhostDescBadNo = -1;
inline constexpr std::int16_t VhostDescNoSection = -3;
inline constexpr std::int16_t VhostDescAddFailed = -4;
inline constexpr std::int16_t VhostDescFailed = -7;

inline constexpr std::int16_t ScopeParamsDone = 1;
inline constexpr std::int16_t ScopeParamsSetFailed = -1;
inline constexpr std::int16_t ScopeParamsNoTag = -2;
inline constexpr std::int16_t ScopeParamsNotSection = -3;
inline constexpr std::int16_t ScopeParamsNotFound = -4;
inline constexpr std::int16_t ScopeParamsFailed = -5;

inline constexpr std::int16_t SaveNewDone = 1;
inline constexpr std::int16_t SaveNewParentMissing = -3;
inline constexpr std::int16_t SaveNewBadParent = -4;
inline constexpr std::int16_t SaveNewFailed = -5;

// One row of a list the user edits, as the list saves see it: the main text
// and the texts of the further columns (column 2 is subItems[0]). The page
// frame turns its widgets into rows.
// The logical lines of a configuration's bytes as ReadFile reads them, in
// file order: a line ending in a backslash joined with the next (whose
// leading blanks stay as the separator), outer blanks and empty lines left
// out. Comments and section tags are lines like the others. Lines going on
// into the file's end, which Apache never reads, are one line ending in its
// backslash.
std::vector<std::string> ReadLogicalLines(std::string_view bytes);
// The bytes as ReadFile leaves a file on disk: the layout any file read gets
// (line ends, outer blanks, tabs), its lines and values as they were.
std::string ReadLayout(std::string_view bytes);

// One server's working httpd.conf, parsed: every logical line as a Directive
// in file order, nested in sections through parent links under a root
// pseudo-section "<#ENTIRESERVER#>" (number -1) that stands for the server
// level. The model is the only writer of the working copy and of its
// snapshot Serialize.srl, through which the models of one server (the
// shell's and each property sheet's) share directive numbers.
//
// Scopes are named by directive number: ServerLevelNo for the server level,
// otherwise the number of a section's opening tag line. Lines are numbered
// 1..n after a read; an added line gets the highest number present plus one.
// Deleted lines stay in the list, marked, until the next reload.
//
// Members either throw ModelError (reads, writes, the snapshot, AddDirective,
// DeleteDirective, DeleteAllSubDirectives) or trap every failure and answer a
// failure value, which the compiler will not let a caller drop. Edits change
// only memory: callers then write them through the gate (WriteThroughGate,
// WriteGate.h), which judges them first.
//
// Every edit that takes a name, a value, a row of a list or a line's text
// refuses one holding a control character other than the tab (CR, LF and
// NUL among them), and one that would make a line longer than Apache 1.3 and
// 2.0 read (kMaxWrittenLineLength): it throws ModelError ErrValueRefused
// (source kConfigFileSource) before changing anything, even where it
// otherwise traps its failures, so that the refusal reaches the Apply that
// asked for it and no edit can split a line of the file. A line an edit
// writes never ends in a backslash, which would join the next line to it: a
// blank follows one.
//
// A model whose load failed part-way (DeSerialize failed, the snapshot is
// missing or unreadable, or ReadFile failed after it had begun replacing the
// lines) is incomplete: WriteFile and Serialize refuse it and change no file.
// A successful ReadFile or DeSerialize makes it complete again.
//
// A model is used by one thread only.
class ConfigFile {
public:
    ConfigFile();
    ~ConfigFile();
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    // --- Binding, reading and writing ---------------------------------

    // The working copy's full path: the program's folder, the server's name
    // and "/WorkArea/httpd.conf".
    const std::string& FileName() const { return m_fileName; }
    // Binds the model to a working copy; the snapshot path becomes the
    // program's folder, the server name taken from the path by position, and
    // "/WorkArea/Serialize.srl". Set it before any other call.
    void SetFileName(const std::string& path);
    const std::string& SerializeFile() const { return m_serializeFile; }

    bool IsComplete() const { return m_complete; }

    // Replaces the model by the parsed working copy and leaves the file on
    // disk normalised (see ConvertFile); a file already in shape (one the
    // model wrote) is not rewritten. Logical lines join a line ending in a
    // backslash with the next, whose leading blanks stay as the separator; an
    // empty line ends the joining. Lines going on into the file's end, which
    // Apache never reads, are held as one line ending in that backslash
    // (DirTypeUnread), unless they hold nothing but white space. False, model
    // unchanged, when the working copy does not exist. Throws ErrConfigRead on
    // any failure; the file is then left as it was. A file that is not a
    // regular one or is above kMaxConfigFileBytes is refused before it is
    // read, a logical line past the 32,767th or longer than kMaxLineLength
    // while it is parsed, and a file that would be stored (normalised, or as
    // WriteFile lays it out) above kMaxConfigFileBytes, each with a text of
    // its own, and one that cannot be looked at (it may be there) with
    // NotExaminedText.
    bool ReadFile();
    // The shell's load of a server: ReadFile, then the snapshot made of the
    // lines read (the file's own, no edit) and loaded back (DeSerialize).
    // False, model unchanged, when the working copy does not exist. Throws
    // like the three.
    bool LoadWorkingCopy();
    // Entries of the list, deleted ones included. Walk positions with an
    // int counter: a 16-bit one never passes 32,767 and would not end.
    std::int16_t GetDirectiveCount() const;
    // The line at position index (1-based); null out of range or when that
    // line is deleted.
    Directive* GetDirective(std::int16_t index) const;

    // The lines are still exactly those of the last DeSerialize or
    // ReloadLatest: the same texts (shared, so unedited), numbers, links and
    // order, none deleted and none added. Such a model writes what that
    // snapshot stands for; an Apply that left it so has no line to write.
    // Once found so, it is answered at once until a line is edited.
    bool IsAsLoaded() const;

    // What the edits since the last DeSerialize or ReloadLatest wrote, found
    // by walking the lines against the parse they were loaded from (after a
    // ReadFile there is none: every line counts as written). Answered at once
    // while the lines are known to be as loaded.
    struct EditedLines {
        // The live lines whose text was taken for an edit since they were
        // loaded, those moved into another section, and those added, in
        // list order.
        std::vector<const Directive*> written;
        // The lines as loaded that the edited, moved and deleted ones were:
        // the texts the edits took the place of, each with the section it
        // stood in (the model's line that opens it, or its root).
        struct Replaced {
            const Directive* line;
            const Directive* section;
        };
        std::vector<Replaced> replaced;
    };
    // The lines are the model's and its parse's, valid until it is edited or
    // reloaded.
    EditedLines LinesEditedSinceLoad() const;
    // Clears every live line's written mark.
    void ResetFileWriteStatus();

    // --- Snapshot --------------------------------------------------------

    // Replaces the lines by those of the snapshot, numbers kept, and links
    // their parents. Only a whole snapshot loads: its records end exactly at
    // its end, every number is positive and unique, every parent is the
    // server level or another record (no cycle), no text is blank, it holds
    // no more lines than a model does, and it is empty only when the working
    // copy holds no text, or when this program found it whole so before and
    // it has not changed since (a server read empty, then filled in an
    // editor). Otherwise, and when the snapshot is missing or unreadable, it
    // throws ErrConfigFileIo, leaving the model incomplete and empty.
    bool DeSerialize();
    // The reload before an edit is written: the snapshot's lines as
    // DeSerialize loads them, unless the working copy holds other lines than
    // the snapshot stands for (it was edited outside Corvale since): then the
    // working copy's lines, so that an Apply keeps what was edited there. A
    // line the snapshot holds too keeps its number, and so does a line
    // changed in its place (a directive of the same name, a tag of the same
    // kind); any other line gets a number above the snapshot's. Throws like
    // DeSerialize, and ErrConfigRead, leaving the model incomplete, when the
    // working copy exists but cannot be read, or cannot be looked at: a
    // working copy that may be there is never taken for a missing one.
    bool ReloadLatest();

    // --- Look-ups -------------------------------------------------------
    // Look-ups hand out the model's own lines for the caller to read or edit.

    // The live line with that number; null for -1 (the root is not listed).
    Directive* FindDirective(std::int32_t directiveNo) const;
    // The root pseudo-section.
    Directive* GetServerDirective() const { return m_ServerDirective.get(); }
    // The first live directive line of the scope named directiveName ignoring case.
    // directiveName is compared as given, not trimmed.
    Directive* FindSubDirective(const std::string& directiveName, std::int32_t scopeNo) const;
    // Every such line in list order, directiveName trimmed first.
    std::vector<Directive*> GetAllMatchingSubDirectives(const std::string& directiveName, std::int32_t scopeNo) const;
    // The lines of that name standing in the scope itself, in list order. The
    // lines of a section that opens no scope of its own (<Limit>,
    // <LimitExcept>) are filed under the enclosing scope, but they apply to
    // their methods only, so they are not the scope's own.
    std::vector<Directive*> GetOwnSubDirectives(const std::string& directiveName, std::int32_t scopeNo) const;
    // The first of them; null without.
    Directive* FindOwnSubDirective(const std::string& directiveName, std::int32_t scopeNo) const;
    // Parameter 1 of the scope's first ServerName line; "#NOTFOUND#" without.
    std::string FindServerNameOfVirtualHost(std::int32_t directiveNo) const;
    // The description comment of a VirtualHost section; null without.
    Directive* GetVHostDescriptionDirective(std::int32_t vhostNo) const;
    // The highest number of all entries, deleted ones included, plus one; 1
    // when no entry has a number above 0.
    std::int32_t GetNextDirectiveNo() const;

    // --- Edits ----------------------------------------------------------

    // The edits that take a directive's name and its words read them as
    // Apache reads the line they make: the name ends at any white space, and
    // what follows it in the name is the first of the words.
    //
    // Sets a single-valued directive of a scope: the scope's first line of
    // that name gets the value; a missing line is added; an empty value
    // deletes the line. paramList is trimmed in place. Update* codes.
    [[nodiscard]] std::int16_t UpdateDirective(const std::string& directiveName, std::string& paramList,
                                               std::int32_t scopeNo);
    [[nodiscard]] std::int16_t UpdateDirective(const std::string& directiveName, const std::string& paramList,
                                               std::int32_t scopeNo);
    // Always adds a new line "name params" to the scope, placed as every new
    // directive line of a scope is (see AddDirectiveInPlace). paramList is
    // trimmed in place. SaveNew* codes.
    [[nodiscard]] std::int16_t SaveAsNewDirective(const std::string& directiveName, std::string& paramList,
                                                  std::int32_t scopeNo);
    [[nodiscard]] std::int16_t SaveAsNewDirective(const std::string& directiveName,
                                                  const std::string& paramList, std::int32_t scopeNo);
    // Marks the line and everything under it deleted; false when no live line
    // has the number. Throws ErrDirectiveDelete.
    [[nodiscard]] bool DeleteDirective(std::int32_t directiveNo);
    // Appends a line whose text and parent the caller has set, and numbers it.
    // Keep a raw pointer before handing it over to read its number. Throws
    // ErrDirectiveAdd on failure, and when the model is full (32,767 lines).
    bool AddDirective(std::unique_ptr<Directive> newLine);
    // Adds a directive line whose text and parent the caller has set, placed
    // where it is written among the scope's lines: after the scope's last
    // own line of the same name; without one, before the scope's first
    // section and the comment lines right above it, unless module-loading
    // lines of the scope (LoadModule, AddModule, ClearModuleList) come after
    // that section: then right after the last of them; without a section,
    // at the scope's end. Loaded lines keep their places. Throws like
    // AddDirective.
    bool AddDirectiveInPlace(std::unique_ptr<Directive> newLine);
    // Adds the line "name params" to the scope like SaveAsNewDirective, but
    // places it right after (or before) the live line numbered neighbourNo,
    // so it is written there within the scope; where AddDirectiveInPlace
    // puts it when no live line of the scope has that number. Answers the
    // new line's number, 0 when the scope is missing or the line could not
    // be added.
    [[nodiscard]] std::int32_t AddDirectiveNextTo(const std::string& directiveName,
                                                  const std::string& paramList, std::int32_t scopeNo,
                                                  std::int32_t neighbourNo, bool before);
    // Marks deleted everything under the line with that number. Throws
    // ErrSubDirectivesDelete.
    bool DeleteAllSubDirectives(std::int32_t directiveNo);
    // Marks deleted every live directive line of the scope named directiveName
    // (trimmed, ignoring case).
    bool DeleteAllMatchingSubDirectives(const std::string& directiveName, std::int32_t scopeNo);

    // Replaces the parameters of a section's opening tag. ScopeParams* codes.
    [[nodiscard]] std::int16_t UpdateScopeDirectiveParameterList(const std::string& paramList,
                                                                 std::int32_t directiveNo);
    // Sets or creates a virtual host's description comment. VhostDesc* codes.
    [[nodiscard]] std::int16_t UpdateVhostDescription(const std::string& description, std::int32_t vhostNo);

    // A dotted address of four numbers: the first 1..255, the others 0..255.
    static bool ValidateIP(const std::string& address);

private:
    // An edit reaches the working copy and its snapshot through the gate
    // alone (WriteGate.h), which judges every line it wrote first; a read
    // tidies the file it reads (ReadFile) without an edit. The model's own
    // tests reach the writers, and ConvertFile, through ModelWritesForTests
    // (tests/support), which no code of the program names.
    friend Result WriteThroughGate(ConfigFile& model, ApacheLine apache);
    friend struct ModelWritesForTests;

    // Normalises the working copy in place: lines end where Apache ends them,
    // at LF, the CRs right before it belonging to the line end (CRs ending
    // the file are white space at the end of its last line), and then all
    // with CRLF; a file with no LF at all (an old Mac's) has its lines end at
    // CR. They lose their outer blanks where that changes no meaning (a
    // continued line keeps its leading blanks, a backslash its trailing ones,
    // a line of blanks only stays; vertical tabs, form feeds and CRs go
    // before a line's text and make a blank line as blanks do), and tabs and
    // CRs outside quotes become blanks. False when the file does not exist.
    // Throws ErrConfigConvert. ReadFile tidies the file it reads so; only
    // the tests tidy one without reading it.
    bool ConvertFile();

    // Rewrites the working copy from the model, every scope's lines in the
    // order they stand and each section in its place (framed by lines of four
    // blanks), a line Apache never reads after all others, every line ended by
    // CRLF. A line added by an edit comes at the end of its scope, before a
    // section's closing tag. The file is replaced whole or not at all; a file
    // that holds these bytes already is left as it is. Throws ErrConfigFileIo
    // on failure, for an incomplete model, and (with kTextConfigTooLarge) for
    // a layout above kMaxConfigFileBytes, which is not written.
    bool WriteFile();
    // The writes of an Apply: WriteFile, unless the lines are as loaded
    // (IsAsLoaded: the working copy stays as it is, in whatever layout it
    // has), then Serialize. Written one after the other from the same lines,
    // the snapshot is known to stand for the working copy's bytes: the
    // reloads after it find the file so by those bytes alone. Both are
    // written or neither (WriteFilePairAtomic), after any failing call and
    // on a full disk; a working copy replaced and then not put back is said
    // in the failure's text, which names the file that holds the changes
    // and the one that holds what it held before. Throws like the two.
    bool WriteFileAndSnapshot();
    // Replaces the snapshot by the model's live lines: records of number,
    // parent number and text (a snapshot that holds them already is left as
    // it is). Throws ErrConfigFileIo on failure (the previous snapshot stays
    // whole) and for an incomplete model.
    bool Serialize();

    // The scope line for a parent number: the root for -1, else the live
    // line; null when there is none, or when the number is below 1 and not
    // -1 (badNumber is then set).
    Directive* FindScope(std::int32_t scopeNo, bool& badNumber) const;
    // The position of the first of the scope's comment lines that stand
    // right above the entry at `position` (its own position without any).
    std::size_t StartOfCommentsAbove(std::size_t position, std::int32_t scopeNo) const;
    // Moves the entry added last to that position of the list.
    void MoveLastTo(std::size_t position);
    // The working copy's bytes and their normalised form; false with the
    // reason the file was refused in `refusal`, or "" when it could not be read.
    bool ReadConverted(std::string& bytes, std::string& converted, std::string& refusal) const;
    // The same, throwing ErrConfigRead (with the reason when there is one)
    // when the file was refused or could not be read.
    void ReadWorkingCopy(std::string& bytes, std::string& converted) const;
    // Puts the normalised form on disk unless the file is in shape already.
    bool StoreConverted(const std::string& bytes, const std::string& converted) const;
    // Appends the lines of a parse to the (empty) list, sharing their texts
    // (the parse keeps them), numbered and linked as it says.
    void TakeLinesOf(const std::shared_ptr<const detail::ParsedSnapshot>& parsed);
    // The lines of converted text, numbered 1..n in file order and linked to
    // their sections. Throws ErrConfigRead (with `failure` set when it says
    // more) for a line too many or too long; `lines` then holds those read.
    void ParseConverted(const std::string& converted, std::vector<detail::ModelLine>& lines,
                        std::string& failure);
    void WriteDirectives(std::string& out);
    // The working copy as WriteFile would write it; throws as WriteFile does
    // for what it would not write.
    std::shared_ptr<const std::string> RenderedToWrite();
    // WriteFile, answering the bytes written.
    std::shared_ptr<const std::string> WriteWorkingCopy();
    // Serialize; `workingCopy`, when given, is what the working copy holds as
    // WriteFile wrote it from the same lines.
    bool Serialize(std::shared_ptr<const std::string> workingCopy);
    // A snapshot's records of the live lines (the lines not loaded as they
    // stand: Serialize does those), and for each the line of the parse they
    // were loaded from that it still shares its text with (none: edited or
    // added). Throws as Serialize does, having stored nothing.
    struct SnapshotMade {
        std::string records;
        std::vector<const Directive*> unedited;
    };
    SnapshotMade MakeSnapshot() const;
    // Stores what MakeSnapshot made, and keeps its parse for the next loads.
    void StoreSnapshot(SnapshotMade made, std::shared_ptr<const std::string> workingCopy);
    // Keeps the parse of what MakeSnapshot made, once it is stored.
    void RememberSnapshot(SnapshotMade made, std::shared_ptr<const std::string> workingCopy);
    // The working copy as WriteFile writes it.
    std::shared_ptr<const std::string> Rendered();
    // The same, told whether the lines are as loaded (IsAsLoaded), when the
    // caller knows without looking at every line.
    std::shared_ptr<const std::string> Rendered(bool asLoaded);
    // Lets go of every line.
    void ReleaseLines();

    std::string m_fileName;
    std::string m_serializeFile;
    // The lines of the last reload, in blocks of many lines (each under the
    // size the allocator maps fresh from the system, so that a reload reuses
    // what the last one freed); declared before the list so that they
    // outlive it.
    std::vector<std::unique_ptr<Directive[]>> m_blocks;
    std::vector<detail::ModelLine> m_Directives;
    std::unique_ptr<Directive> m_ServerDirective;
    bool m_complete = true;
    // The parse the lines were loaded from; null after a ReadFile.
    std::shared_ptr<const detail::ParsedSnapshot> m_loadedFrom;
    // Directive::BlockLineEdits when the lines were last known to be as
    // loaded from it; none while they are not known so.
    mutable std::optional<std::uint64_t> m_asLoadedAtEdit;
};

}  // namespace corvale
