#![allow(
    dead_code, // a comment inside an attribute
)]
fn main() {}
