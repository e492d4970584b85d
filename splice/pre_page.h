#pragma once
// What the <pre> form adds to a page beyond its listing's text: the dedent of
// its cuts and the attributes of its <pre> element.

#include "splice/page_run.h"

namespace splice {

// Whether a listing loses the indentation all its non-blank lines share: when
// asked (--dedent=auto), and in the <pre> form for any cut (a region, a part
// or a line range) whose dedent the program's options did not choose.
bool dedents_common_indentation(const ListingOptions& layout, const ListingStyle& style);

}  // namespace splice
