#pragma once
// The marking passes of a listing, run from the plan its program handed
// down: each pass marks one list's words, with the progress marks of its
// generation.

#include "splice/page_job.h"
#include "splice/pass_chain.h"
#include "splice/program.h"
#include "splice/status.h"

namespace splice {

// Runs `plan`'s passes over `chain` with `delimiters`, in the form and with
// the line comment of `layout`; a listing cut to a named region before the
// passes (`region_cut`) is dedented by the first. A listing read as a
// language (`layout.syntax` set) goes through one pass with no words.
// Returns how many of the text's lines a -r cut left out before the region.
int run_marking_passes(PassChain& chain, const PassPlan& plan, const DelimiterTable& delimiters,
                       const ListingOptions& layout, bool region_cut, Status& status);

}  // namespace splice
