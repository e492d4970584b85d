// Package main counts the words of its input, one line at a time.
package main

import (
    "bufio"
    "fmt"
    "os"
)

/* A raw string keeps its backslashes and spans lines. */
const usage = `usage: wc < FILE
    counts words, split at \s+`

func main() {
    scanner := bufio.NewScanner(os.Stdin)
    words, lines := 0, 0
    for scanner.Scan() {
        lines++
        inWord := false
        for _, r := range scanner.Text() {
            space := r == ' ' || r == '\t'
            if !space && !inWord {
                words++
            }
            inWord = !space
        }
    }
    if lines == 0 {
        fmt.Fprintln(os.Stderr, usage)
        os.Exit(1)
    }
    fmt.Printf("%d words in %d lines\n", words, lines)
}
