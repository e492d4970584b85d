/* vec2.h: a point or a direction in the plane. */
#ifndef VEC2_H
#define VEC2_H

struct vec2 {
  double x, y;
};

struct vec2 vec2_add(struct vec2 a, struct vec2 b);
double vec2_dot(struct vec2 a, struct vec2 b);  // zero when a and b are square

#endif
