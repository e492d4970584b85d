// The <pre> form's page: dedent of cuts and the <pre> element's attributes.

#include "splice/pre_page.h"

namespace splice {

bool dedents_common_indentation(const ListingOptions& layout, const ListingStyle& style) {
  if (layout.dedent_auto) return true;
  const bool cut = layout.region || layout.lines || style.cuts_region;
  return layout.form.pre() && cut && !style.dedent_chosen;
}

}  // namespace splice
