const re = /"|'[/]/g;  // a "note"
const half = f(x) / 2 / y;
const s = `<${tag} a="${ {k: `v${n}`}.k }">`;
