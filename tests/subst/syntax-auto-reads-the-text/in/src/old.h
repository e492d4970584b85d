/* vim: set ft=c: */
class Shape { public: int x; };
