// Marker names as paths: joined to SOURCEDIR, cut into a file and its part,
// and tested for a way out of SOURCEDIR, by their bytes alone.

#include "splice/source_name.h"

namespace splice {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string source_path(std::string_view source_dir, std::string_view name) {
  std::string path(source_dir);
  path += '\\';
  path += name;
  return path;
}

bool leaves_source_folder(std::string_view name) {
  if (!name.empty() && is_separator(name.front())) return true;
  if (name.size() >= 3 && is_ascii_letter(name[0]) && name[1] == ':' && is_separator(name[2])) {
    return true;
  }
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !is_separator(name[i])) continue;
    if (name.substr(begin, i - begin) == "..") return true;
    begin = i + 1;
  }
  return false;
}

std::optional<PartName> split_part_name(std::string_view name) {
  const std::size_t hash = name.rfind('#');
  if (hash != std::string_view::npos && hash > 0 && hash + 1 < name.size()) {
    return PartName{std::string(name.substr(0, hash)), std::string(name.substr(hash + 1)), {}};
  }
  const std::size_t colon = name.rfind(':');
  // "c:\dir" and "c:/dir" are a drive, not lines of a file "c".
  const bool drive = colon == 1 && is_ascii_letter(name[0]) && name.size() > 2 && is_separator(name[2]);
  if (colon != std::string_view::npos && colon > 0 && !drive) {
    return PartName{std::string(name.substr(0, colon)), {}, std::string(name.substr(colon + 1))};
  }
  return std::nullopt;
}

}  // namespace splice
