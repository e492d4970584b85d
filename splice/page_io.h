#pragma once
// The files of a substitution run: the template page read and scanned, the
// source read, the output page streamed over the old one or compared with it.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "splice/render.h"
#include "splice/template.h"

namespace splice {

// Reads the template page in text mode; false with a message in `err` when
// it cannot be read. `bare_lf` tells whether its lines end in a bare LF.
bool read_template(const std::string& template_arg, std::string& page, bool& bare_lf,
                   std::string& err);

// Reads the template page and finds its marker (see scan_template). Returns
// false with a message in `err` when the page cannot be read or holds no
// such marker.
bool open_page(const std::string& template_arg, const std::string& source_dir,
               const std::optional<std::string>& marker_name, bool accept_paragraph_marker,
               std::string& page, bool& bare_lf, TemplateScan& scan, std::string& err);

// Reads the source file `source_file` (as the page names it); false with a
// message in `err` on a failure. When its listing will end
// before its last byte, at the first zero byte (with `cut_at_zero`, as the
// marking passes cut there) or at the first byte 0x1A (where a text-mode read
// ends), `cut_warning` says where; else it is left empty.
bool read_source(const std::string& source_file, bool cut_at_zero,
                 std::string& bytes, std::string& cut_warning, std::string& err);

// Makes an output page, handing its text (LF line ends) to the sink in pieces.
using PageMaker = std::function<void(const TextSink&)>;

// Streams the page over the output page at `path`, which is replaced only
// once it is whole; its line ends are CR LF, or with `bare_lf` LF as made.
// False with a message in `err` on a failure.
bool write_page(const std::string& path, const PageMaker& make, std::string& err,
                bool bare_lf = false);

// Streams the page to `out` (standard output) with the bytes write_page
// would write. False with a message in `err` when `out` fails.
bool write_page_to(std::ostream& out, const PageMaker& make, std::string& err,
                   bool bare_lf = false);

// Makes the page as write_page does but writes nothing: compares it, block
// by block as it is made, with the output page on disk. False with `err` set
// to "'PATH' is out of date" or "'PATH' does not exist", or to why the output
// page cannot be read.
bool check_page(const std::string& path, const PageMaker& make, std::string& err,
                bool bare_lf = false);

}  // namespace splice
