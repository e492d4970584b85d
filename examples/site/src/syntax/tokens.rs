//! Splits a line into words, keeping quoted parts whole.

/// A word and where it began.
#[derive(Debug, Clone, PartialEq)]
pub struct Token<'a> {
    pub text: &'a str,
    pub start: usize,
}

const HELP: &str = r#"words are split at blanks; "quoted parts" stay whole"#;
const MAGIC: &[u8] = b"tok\x01";

/* Block comments nest: /* like this */ and go on. */
pub fn tokens<'a>(line: &'a str) -> Vec<Token<'a>> {
    let mut out = Vec::new();
    let mut start = None;
    let mut quoted = false;
    for (i, c) in line.char_indices() {
        match c {
            '"' => quoted = !quoted,
            ' ' | '\t' if !quoted => {
                if let Some(s) = start.take() {
                    out.push(Token { text: &line[s..i], start: s });
                }
            }
            _ if start.is_none() => start = Some(i),
            _ => {}
        }
    }
    if let Some(s) = start {
        out.push(Token { text: &line[s..], start: s });
    }
    out
}

fn main() {
    println!("{} ({} magic bytes, {:?})", HELP, MAGIC.len(), tokens("a \"b c\" d"));
}
