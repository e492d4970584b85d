f(a) a;
