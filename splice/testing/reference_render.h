#pragma once
// The listing's main loop as first written: every byte dispatched on its own.
// The loop that copies runs of bytes is checked against it.

#include <string>
#include <string_view>

#include "splice/markup.h"

namespace testing_support {

void reference_render_listing(std::string_view listing, const splice::MarkupContext& ctx,
                              splice::RenderState& st, std::string& out);

}  // namespace testing_support
