#pragma once
// The source a marker names: SOURCEDIR and NAME joined, the file part of a
// "FILE#REGION" or "FILE:LIST" name, and whether a name read from the page
// stays inside SOURCEDIR.

#include <optional>
#include <string>
#include <string_view>

namespace splice {

// SOURCEDIR, a backslash, NAME: the source as the programs have always
// joined it (a backslash separates directories on every platform).
std::string source_path(std::string_view source_dir, std::string_view name);

// Whether `name`, joined to SOURCEDIR, could reach a file outside it: it is
// absolute ('/' or '\' first, or a letter, ':' and a separator) or has a
// ".." part between separators ('/' or '\').
bool leaves_source_folder(std::string_view name);

// A marker name "FILE#REGION" or "FILE:LIST" cut in two (at the last '#'
// with text on both sides, else at the last ':' after the first byte that
// does not begin a drive, "c:\" or "c:/"); none when it has neither form.
struct PartName {
  std::string file;
  std::optional<std::string> region;  // after '#'
  std::optional<std::string> lines;   // after ':', not yet parsed
};
std::optional<PartName> split_part_name(std::string_view name);

}  // namespace splice
