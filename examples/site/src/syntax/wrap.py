"""wrap.py: splits text into lines, as Python reads it.

A docstring is a literal: if, for and while are no keywords.
"""
import textwrap

URL = 'https://example.org/#top'  # a '#' in a string: text


def wrap(text, width=40):
    r'''The lines; a raw string keeps \n as two bytes.'''
    half = width // 2  # floor division, not a comment
    if not text:
        return []
    return textwrap.wrap(text, width=max(half, 10),
                         break_long_words=False)


print("%d lines" % len(wrap(URL)), b'\x00', rb"\d+ in raw")
