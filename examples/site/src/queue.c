/* queue.c: a first-in, first-out queue of ints in a fixed array. */
#include <stdbool.h>

//////// layout
struct queue {
  int items[16];
  int first; /* the oldest item */
  int count;
};
////////

bool queue_put(struct queue *q, int item) {
  if (q->count == 16) return false;  // full
  q->items[(q->first + q->count) % 16] = item;
  q->count++;
  return true;
}

//////// take
bool queue_take(struct queue *q, int *item) {
  if (q->count == 0) return false;  // empty
  *item = q->items[q->first];
  q->first = (q->first + 1) % 16;
  q->count--;
  return true;
}
//////// take

//////// sound
bool queue_is_sound(const struct queue *q) {
  return q->first >= 0 && q->first < (int)(sizeof q->items / sizeof q->items[0]) && q->count >= 0 && q->count <= (int)(sizeof q->items / sizeof q->items[0]) && (q->count == 0 || (q->first + q->count - 1) % (int)(sizeof q->items / sizeof q->items[0]) != q->first || q->count == 1);  /* every index in range */
}
//////// sound
