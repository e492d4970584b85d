let a = 1;
let b = `x`;let c = 3;

let d = 4;