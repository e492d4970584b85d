#pragma once
// The listing's rules applied one byte at a time, written apart from the
// renderer's handlers and its loop over runs of bytes, which are checked
// against it.

#include <string>
#include <string_view>

#include "splice/render.h"

namespace testing_support {

void reference_render_listing(std::string_view listing, const splice::MarkupContext& ctx,
                              splice::RenderState& st, std::string& out);

}  // namespace testing_support
