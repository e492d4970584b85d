#pragma once
// A subst run made in memory with the reference algorithms: marks inserted in
// place, the fix-up as two sweeps over the whole page. The program's output
// page and console output are checked against it.

#include <optional>
#include <string>
#include <string_view>

#include "subst/driver.h"

namespace subst {

struct ReferenceResult {
  std::string page;     // the output page's bytes
  std::string console;  // what the run prints on standard output
};

// `run` holds the parsed options with their lists loaded. Returns false when
// the page holds no such marker.
bool reference_subst(std::string_view template_bytes, std::string_view source_bytes,
                     const std::string& source_dir, const std::optional<std::string>& marker,
                     SubstRun run, SubstVariant variant, ReferenceResult& result);

}  // namespace subst
