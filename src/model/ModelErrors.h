#pragma once

#include "platform/ModelError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace corvale {

// The failures the configuration model raises, as callers compare and show
// them: each is a fixed number, source and text (see ModelError).

inline constexpr const char* kConfigFileSource = "Vadivoz.ConfigFile";
inline constexpr const char* kDirectiveSource = "Vadivoz Directive";
inline constexpr const char* kScopeSource = "Vadivoz ScopeDirective";

// Throws the configuration file's error `number` with `text`.
[[noreturn]] inline void RaiseConfigFileError(std::uint32_t number, const std::string& text)
{
    throw ModelError(number, kConfigFileSource, text);
}

// ConfigFile
inline constexpr std::uint32_t ErrConfigRead = 0x80040001;
inline constexpr std::uint32_t ErrDirectiveDelete = 0x80040002;
inline constexpr std::uint32_t ErrDirectiveAdd = 0x80040003;
inline constexpr std::uint32_t ErrConfigFileIo = 0x80040004;
inline constexpr std::uint32_t ErrSubDirectivesDelete = 0x80040005;
inline constexpr std::uint32_t ErrConfigConvert = 0x80040006;

// Directive
inline constexpr std::uint32_t ErrDirectiveName = 0x80040007;
inline constexpr std::uint32_t ErrDirectiveParams = 0x80040008;
inline constexpr std::uint32_t ErrDirectiveType = 0x80040009;
inline constexpr std::uint32_t ErrDirectiveSetParam = 0x8004000A;
inline constexpr std::uint32_t ErrDirectiveAddParam = 0x8004000B;
inline constexpr std::uint32_t ErrDirectiveDeleteParam = 0x8004000C;

// DirectiveScope
inline constexpr std::uint32_t ErrScopeParams = 0x8004000D;
inline constexpr std::uint32_t ErrScopeSetParam = 0x8004000E;
inline constexpr std::uint32_t ErrScopeAddParam = 0x8004000F;
inline constexpr std::uint32_t ErrScopeDeleteParam = 0x80040010;

// Every edit refuses, before changing anything, what it could not write so
// that Apache reads what was meant: a value holding CR, LF or NUL would
// split a line of the file (or cut it short), and other control characters
// but the tab Apache reads as blanks or were pasted by mistake; a value that
// Apache 1.3 and 2.0 cannot read back in any written form (UnwritableValue);
// a line longer than they read. Raised with the source of the class whose
// member refused it.
inline constexpr std::uint32_t ErrValueRefused = 0x80040013;

// Texts. ErrConfigFileIo carries one of three texts depending on which file
// operation failed.
inline constexpr const char* kTextConfigRead = "Error while reading configuration file contents";
inline constexpr const char* kTextDirectiveDelete = "Error while deleting a directive from configuration file";
inline constexpr const char* kTextDirectiveAdd = "Error while adding a new directive to the configuration file";
inline constexpr const char* kTextConfigWrite = "Error while writing to the configuration file";
inline constexpr const char* kTextSerialize = "Error while serializing configuration file object";
inline constexpr const char* kTextDeSerialize = "Error while DeSerializing configuration file object";
inline constexpr const char* kTextSubDirectivesDelete = "Error while deleting sub directives";
inline constexpr const char* kTextConfigConvert = "Error while converting file";

inline constexpr const char* kTextDirectiveName = "Error while finding Directive Name";
inline constexpr const char* kTextDirectiveParams = "Error while extracting parameters of directive";
inline constexpr const char* kTextDirectiveType = "Error while finding the type of a directive";
inline constexpr const char* kTextDirectiveSetParam = "Error while setting parameter of a directive";
inline constexpr const char* kTextDirectiveAddParam = "Error while adding parameter to a directive";
inline constexpr const char* kTextDirectiveDeleteParam = "Error while deleting parameter of a directive";

inline constexpr const char* kTextScopeParams = "Error while extracting parameters of directive scope";
inline constexpr const char* kTextScopeSetParam = "Error while setting parameter of a scope directive";
inline constexpr const char* kTextScopeAddParam = "Error while adding parameter to a scope directive";
inline constexpr const char* kTextScopeDeleteParam = "Error while deleting parameter of a scope directive";

// ErrConfigRead of a file beyond the model's bounds: the generic text would
// not tell the user what to change.
inline std::string TooManyLinesText(const std::string& path)
{
    return "\"" + path + "\" has more than 32767 lines.";
}
inline std::string LineTooLongText(int line)
{
    return "Line " + std::to_string(line) + " is too long.";
}

// ErrConfigRead or ErrConfigFileIo of a file that could not be looked at or
// read (`error` the errno): whether it is there at all is not known, so it
// is neither taken for a missing one nor written over.
inline std::string NotExaminedText(const std::string& path, int error)
{
    return "\"" + path + "\" could not be examined: " + std::generic_category().message(error);
}

// ErrConfigFileIo of a save that replaced the working copy, then failed
// (`failed` says at what) and could not put it back: which file holds what.
// `previousIn` is "" when there was no working copy before.
inline std::string NotPutBackText(const std::string& failed, const std::string& workingCopy,
                                  const std::string& previousIn)
{
    std::string text = failed + ", and the configuration file could not be put back as it was: \"" + workingCopy +
                       "\" now holds the changes";
    if (previousIn.empty())
        return text + "; it did not exist before";
    return text + ", and \"" + previousIn + "\" holds it as it was before them";
}

inline constexpr const char* kTextValueLineBreak =
    "Error while setting a value: a line break, a NUL or another control character (other than the tab) cannot be "
    "written into the configuration file";

// Apache 1.3 and 2.0 read at most this many bytes of a physical line (its
// line end not counted) and take the rest for a line of its own.
inline constexpr std::size_t kMaxWrittenLineLength = 8191;

inline std::string LineTooLongForApacheText(std::size_t length)
{
    return "Error while setting a value: Apache 1.3 and 2.0 read at most 8,191 bytes of a line of the configuration "
           "file, and this line would be " +
           std::to_string(length) + " bytes long";
}

// Throws ErrValueRefused from `source` for a line an edit would write longer
// than Apache 1.3 and 2.0 read.
inline void RefuseOverlongLine(std::string_view line, const char* source)
{
    if (line.size() > kMaxWrittenLineLength)
        throw ModelError(ErrValueRefused, source, LineTooLongForApacheText(line.size()));
}

}  // namespace corvale
