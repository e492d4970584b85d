/* urls.c: the scheme of a web address, as C reads it. */
#include <stdio.h>
#include <string.h>

#define DEFAULT "http://example.org/" /* "//" in a string */

// A line comment that goes on \
   to the next line, as the compiler reads it.
static const char *scheme_end(const char *url)
{
    const char *colon = strchr(url, ':');
    if (colon == NULL || strncmp(colon, "://", 3) != 0)
        return NULL;  /* no "//" after the colon */
    return colon;
}

int main(void)
{
    const char *end = scheme_end(DEFAULT);
    char quote = '\'';
    int length = (int)(end - DEFAULT);
    printf("%c%.*s%c\n", quote, length, DEFAULT, quote);
    return 0;
}
