#pragma once

// The writer of the working copy's layout; not part of the model's
// interface.

#include "model/ConfigFile.h"

#include <string>
#include <vector>

namespace corvale::detail {

// The text a line is written with.
const std::string& WrittenText(const Directive& line);
const std::string& WrittenText(const Directive&& line) = delete;

// Appends the lines to `out` in the working copy's layout: every scope's
// lines in list order, which is file order followed by the lines edits
// added, each section in its place framed by lines of four blanks, a line
// Apache never reads (DirTypeUnread) after all the others, every line ended
// by CRLF. `root` is the model's server level. Marks each line it
// writes; the caller clears the marks.
void WriteLayout(const std::vector<ModelLine>& lines, const Directive* root, std::string& out);

// The positions in `lines` of the lines WriteLayout writes, in the order it
// writes them, without writing them. Marks each line like WriteLayout.
std::vector<int> LayoutOrder(const std::vector<ModelLine>& lines, const Directive* root);

}  // namespace corvale::detail
