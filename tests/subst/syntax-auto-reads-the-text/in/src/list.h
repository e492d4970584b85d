/* A C header: "namespace" and std::move only in comments and strings. */
#ifdef __cplusplus
extern "C" { class Opaque; }
#endif
const char *name = "a::b";
int list_new(int class);
