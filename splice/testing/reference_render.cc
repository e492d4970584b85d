#include "splice/testing/reference_render.h"

namespace testing_support {

void reference_render_listing(std::string_view listing, const splice::MarkupContext& ctx,
                              splice::RenderState& st, std::string& out) {
  using namespace splice;
  const auto render = [&](int c) {
    if (c >= 0) render_char(static_cast<unsigned char>(c), ctx.opts, ctx.indent_width, st, out);
  };
  ByteReader in(listing);
  for (int c = in.get(); c >= 0; c = in.get()) {
    if (try_line_comment(static_cast<unsigned char>(c), in, ctx, st, out)) continue;
    if (c == '/') {
      handle_slash(in, ctx, st, out);
    } else if (!ctx.opts.full_markup) {
      render(c);
    } else if (c == '*') {
      handle_star(in, ctx, st, out);
    } else if (c == '<') {
      handle_open_angle(in, ctx, st, out);
    } else if (c == '>') {
      handle_close_angle(in, ctx, st, out);
    } else if (!try_delimiter(static_cast<unsigned char>(c), ctx, st, out)) {
      render(c);
    }
  }
  close_open_colour(st, out);
}

}  // namespace testing_support
