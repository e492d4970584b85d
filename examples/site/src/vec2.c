/* vec2.c: sums and dot products of plane vectors. */
#include "vec2.h"

struct vec2 vec2_add(struct vec2 a, struct vec2 b) {
  struct vec2 sum = {a.x + b.x, a.y + b.y};
  return sum;
}

double vec2_dot(struct vec2 a, struct vec2 b) {
  return a.x * b.x + a.y * b.y;  // |a| |b| cos(angle)
}
