#include <float.h> // for_each
#define LIMIT 1'000
/* if the url is "http://x" */
static const char *url = "http://example.org/*x*/"; // enable_if_t
int is_int(char c) { return c == '\'' || c >= '0'; }
