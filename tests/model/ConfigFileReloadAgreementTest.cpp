// Before an Apply the reload tells whether the working copy still holds the
// snapshot's lines, looking at most of the file as it stands rather than
// reading it whole. Whatever the file's line ends, blanks, backslashes and
// quotes, it must decide as a whole read would: a wrong "the same" writes
// over an outside edit. The decision is seen in what the Apply then writes:
// the snapshot's layout when the snapshot stands, else the file as read.

#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include "model/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvale::config_file_reload_agreement_test {
namespace {

using test::kWorkingCopy;
using test::TempProgramFolder;

// A server read by the shell from `before`, its snapshot written, and a
// sheet's model loaded from the snapshot.
class ReadServer {
public:
    explicit ReadServer(const std::string& before)
    {
        ConfigFile shell;
        test::LoadModel(m_home, shell, before);
        m_asRead = m_home.Read(kWorkingCopy);
        EXPECT_TRUE(test::Serialize(shell));
        m_model.SetFileName(m_home.PathOf(kWorkingCopy));
        EXPECT_TRUE(m_model.DeSerialize());
        for (const auto& line : test::LinesOf(m_model))
            m_snapshotLines.push_back(std::get<2>(line));
        EXPECT_TRUE(test::WriteFile(m_model));
        m_snapshotLayout = m_home.Read(kWorkingCopy);
        // What the snapshot writes reads as its lines again.
        EXPECT_EQ(ReadLogicalLines(m_snapshotLayout), m_snapshotLines);
    }

    // The working copy as the shell's read left it, and as the snapshot
    // writes it.
    const std::string& AsRead() const { return m_asRead; }
    const std::string& SnapshotLayout() const { return m_snapshotLayout; }

    // The working copy replaced by `outside`, then an Apply with nothing
    // edited: the snapshot stands exactly when a whole read of `outside`
    // gives its lines. Answers whether it did.
    bool ExpectDecidedAsAWholeRead(const std::string& outside)
    {
        SCOPED_TRACE(outside.size() < 4096 ? "outside: [" + test::Visible(outside) + "]"
                                           : "outside: " + std::to_string(outside.size()) + " bytes");
        m_home.Write(kWorkingCopy, outside);
        const std::vector<std::string> lines = ReadLogicalLines(outside);
        const bool same = lines == m_snapshotLines;
        EXPECT_NO_THROW(m_model.ReloadLatest());
        EXPECT_NO_THROW(test::WriteFile(m_model));
        // A model of no lines writes nothing, whatever blanks it was read from.
        const std::string expected = same ? m_snapshotLayout : lines.empty() ? "" : ReadLayout(outside);
        EXPECT_EQ(test::Visible(m_home.Read(kWorkingCopy)), test::Visible(expected))
            << (same ? "the snapshot's lines not seen" : "an outside edit not seen");
        return same;
    }

private:
    TempProgramFolder m_home;
    ConfigFile m_model;
    std::string m_asRead;
    std::vector<std::string> m_snapshotLines;
    std::string m_snapshotLayout;
};

TEST(ConfigFileReload, TellsTheSnapshotsLinesAsAWholeReadWould)
{
    // Past the blocks the working copy is looked at in: its last stretch,
    // without a LF, is a line of a file whose lines end at LFs. The section
    // tells the snapshot's layout from the file's.
    std::string longFile = "<Directory /d>\n</Directory>\n";
    while (longFile.size() < 70000)
        longFile += "Timeout 3\n";
    const struct {
        const char* what;
        std::string before;
        std::string outside;
    } cases[] = {
        {"a run of backslashes before CR CR LF all stay; before CR LF one goes", "Define V a\\\\\r\nTimeout 3\r\n",
         "Define V a\\\\\r\r\nTimeout 3\r\n"},
        // The snapshot writes the joined line: its quotes stand where they
        // stood across the continuation.
        {"quotes across a continuation, a tab between them", "H a \\\n\"b \"\tc\"\r\n",
         "H a \\\r\n\"b \" c\"\r\n"},
        // A CR that ends no line is a blank outside quotes, and stays inside.
        {"a CR alone inside a line made a blank", "Alias /x/\r/srv/\n", "Alias /x/ /srv/\r\n"},
        {"a CR alone inside quotes made a blank", "Header set X \"a\rb\"\n", "Header set X \"a b\"\n"},
        {"a CR alone inside quotes as it stands", "Header set X \"a\rb\"\n", "\rHeader set X \"a\rb\"\r\n"},
        {"lines of CRs given a LF", "A 1\rB 2\r", "A 1\rB 2\n"},
        {"a CR alone in the last line of a long file", longFile + "Alias /x/\r/srv/", longFile + "Alias /x/\r/srv/"},
        {"a CR alone in the last line of a long file made a blank", longFile + "Alias /x/\r/srv/",
         longFile + "Alias /x/ /srv/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadServer server(c.before);
        server.ExpectDecidedAsAWholeRead(c.outside);
    }
}

// Files made at random from what the line rules turn on.
class Maker {
public:
    explicit Maker(std::uint32_t seed) : m_random(seed) {}

    std::size_t Pick(std::size_t count) { return m_random() % count; }
    bool OneIn(std::size_t count) { return Pick(count) == 0; }
    template <std::size_t N>
    const char* Any(const char* const (&choices)[N])
    {
        return choices[Pick(N)];
    }

    // Line ends as editors and odd tools leave them: CRs before a LF end
    // one line; a CR alone ends one only in a file without a LF.
    std::string LineEnd()
    {
        static const char* const ends[] = {"\r\n", "\r\n", "\n", "\n", "\r", "\r\r\n", "\r\r\r\n", "\r\r"};
        return Any(ends);
    }

    std::string Line()
    {
        static const char* const indents[] = {"", "", "", "    ", "\t", " \t ", "        ", "\v", "\f", "\v\f ", "\r"};
        static const char* const fixed[] = {"<Directory x>", "</Directory>", "<VirtualHost *:80>", "</VirtualHost>",
                                            "<Limit GET>",   "</Limit>",     "# a comment",        "",
                                            "   ",           "\t",           "ServerRoot /srv",    "\v",
                                            "\f \v"};
        static const char* const names[] = {"Alias",      "Header",       "Timeout", "x",       "#",
                                            "\\",         "\"",           "'",       "\"a\tb\"", "'c\td'",
                                            "<Directory", "</Directory>", "<Limit",  "</Limit"};
        static const char* const pieces[] = {"a", "/b", "300", "\"q r\"", "'s t'", "\"u\tv\"", "\"", "'", "\\",
                                             "\\\\", "\\\\\\", "\\\"", " ", "  ", "\t", "\v", "\f", "a\\ b", "\"w \\", ">",
                                             "\r", "\"x\ry\""};
        static const char* const ends[] = {"", "", "", " ", "\t", "\\", "\\\\", "\\\\\\", "\\ ", "\\\t", "\"",
                                           " \\", "\\\v"};
        std::string line = Any(indents);
        if (OneIn(3))
            return line + Any(fixed);
        line += Any(names);
        for (std::size_t count = Pick(5); count > 0; --count) {
            if (!OneIn(3))
                line += ' ';
            line += Any(pieces);
        }
        return line + Any(ends);
    }

    // Now and then past the 64 KB blocks the working copy is looked at in,
    // and now and then without a line end at its end.
    std::string File()
    {
        const std::size_t lines = OneIn(10) ? 2500 + Pick(2500) : 1 + Pick(30);
        std::string file;
        // Each draw a statement of its own, the line end first as the files
        // have always been made: the order of the operands of a + is the
        // compiler's, and the files must not depend on it.
        for (std::size_t i = 0; i < lines; ++i) {
            const std::string end = LineEnd();
            file += Line() + end;
        }
        // Often a last line going on into the file's end, which Apache
        // never reads, or (its line end erased below) one that it does.
        if (OneIn(3)) {
            const std::string end = LineEnd();
            file += Line() + "\\" + end;
        }
        if (OneIn(3))
            file.erase(file.find_last_not_of("\r\n") + 1);
        return file;
    }

    // A change of the kind an editor makes; many are erased by a read (line
    // ends, indentation, CRs, blanks at a line's end), some not.
    void Change(std::string& file)
    {
        static const char* const inserted[] = {"\\", "\\\\", " ", "\t", "\r", "\n", "\r\n", "\"", "'", "x", "\v", "\f"};
        const std::size_t at = Pick(file.size() + 1);
        // The start of the line `at` falls in, and its line feed.
        const std::size_t lineStart = at == 0 ? 0 : file.rfind('\n', at - 1) + 1;
        const std::size_t feed = std::min(file.find('\n', at), file.size());
        switch (Pick(9)) {
        case 0:
            file.insert(at, Any(inserted));
            break;
        case 1:
            if (at < file.size())
                file.erase(at, 1 + Pick(3));
            break;
        case 2:  // a line end in another form
            if (feed < file.size()) {
                if (feed > 0 && file[feed - 1] == '\r' && OneIn(2))
                    file.erase(feed - 1, 1);
                else
                    file.insert(feed, "\r");
            }
            break;
        case 3:  // indentation
            if (OneIn(2) && lineStart < file.size() && (file[lineStart] == ' ' || file[lineStart] == '\t'))
                file.erase(lineStart, 1);
            else
                file.insert(lineStart, OneIn(2) ? "    " : "\t");
            break;
        case 4:  // blanks at a line's end
            file.insert(feed > 0 && feed < file.size() && file[feed - 1] == '\r' ? feed - 1 : feed,
                        OneIn(2) ? " " : "\t ");
            break;
        case 5:  // the last line end
            if (file.ends_with('\n'))
                file.erase(file.find_last_not_of("\r\n") + 1);
            else
                file += LineEnd();
            break;
        case 6: {  // every line end in one form, as another editor saves them
            static const char* const forms[] = {"\n", "\r\n", "\r\r\n"};
            const std::string form = Any(forms);
            std::string saved;
            for (const char c : file) {
                if (c == '\n') {
                    if (saved.ends_with('\r'))
                        saved.pop_back();
                    saved += form;
                } else {
                    saved += c;
                }
            }
            file = std::move(saved);
            break;
        }
        case 7:  // a line gone, or a new one
            if (OneIn(2) && feed < file.size()) {
                file.erase(lineStart, feed + 1 - lineStart);
            } else {
                const std::string end = LineEnd();
                file.insert(lineStart, Line() + end);
            }
            break;
        default:  // a line written twice
            file.insert(lineStart, file.substr(lineStart, std::min(feed + 1, file.size()) - lineStart));
            break;
        }
    }

private:
    std::mt19937 m_random;
};

// Each file is read by the shell; the working copy is then the file as it
// was before the read, as the read left it or as the snapshot writes it,
// changed a little or not at all.
TEST(ConfigFileReload, TellsTheSnapshotsLinesAsAWholeReadWouldInFilesMadeAtRandom)
{
    constexpr std::uint32_t kSeeds = 150;
    constexpr int kChangedCopies = 6;
    int compared = 0;
    int same = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Maker maker(seed);
        const std::string before = maker.File();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", before: " +
                     (before.size() < 4096 ? "[" + test::Visible(before) + "]" : std::to_string(before.size()) + " bytes"));
        ReadServer server(before);
        for (int i = 0; i < kChangedCopies; ++i) {
            const std::size_t base = maker.Pick(3);
            std::string outside = base == 0 ? before : base == 1 ? server.AsRead() : server.SnapshotLayout();
            for (std::size_t changes = maker.Pick(4); changes > 0; --changes)
                maker.Change(outside);
            same += server.ExpectDecidedAsAWholeRead(outside) ? 1 : 0;
            ++compared;
            if (HasFailure())
                return;
        }
    }
    // Both answers were asked for often enough to mean something.
    EXPECT_GT(same, compared / 5);
    EXPECT_GT(compared - same, compared / 5);
}

}  // namespace
}  // namespace corvale::config_file_reload_agreement_test
