#pragma once
// One string table file as read: a flat JSON object of key -> text (UTF-8).

#include <map>
#include <string>
#include <string_view>

namespace cc {

using StringTable = std::map<std::string, std::string, std::less<>>;

// Reads the texts of `text` into `table`; entries that are no text are skipped with a warning, a
// file that is no JSON object (or nests too deep) is logged and gives no entries. `origin` names
// the file in the log.
bool ReadStringTable(std::string_view text, std::string_view origin, StringTable& table);

}  // namespace cc
