#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvale {

class ConfigFile;

// The server-level Listen lines as the port list shows them: the first
// parameter of each live line that has one, in file order.
std::vector<std::string> ServerListenRows(const ConfigFile& model);

// What may be typed as a Listen row: digits, points and colons only (an
// empty text passes). Rows read from the file are never checked.
bool IsValidListenText(std::string_view text);

// Replaces every server-level Listen line by one line per non-empty row, in
// row order. A row that names the first parameter of a line the model holds
// gets that line's whole parameters back (a protocol after the address),
// each line used once. False when the model refused an edit.
bool SaveListenRows(ConfigFile& model, const std::vector<std::string>& rows);

}  // namespace corvale
