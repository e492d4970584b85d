const s = `if ${x} // not`; // in
let $if = /in/; if (a) return "for";
