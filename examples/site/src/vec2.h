/* vec2.h: a point or a direction in the plane. */
#ifndef VEC2_H
#define VEC2_H

struct vec2 {
  double x, y;
};

struct vec2 vec2_add(struct vec2 a, struct vec2 b);
// Zero when a and b stand at right angles.
double vec2_dot(struct vec2 a, struct vec2 b);

#endif
