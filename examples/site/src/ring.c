/* A ring buffer of bytes: one slot stays free, so head == tail means empty. */
#include <stdbool.h>
#include <stddef.h>

struct ring {
  unsigned char data[64];
  size_t head; /* next slot to write */
  size_t tail; /* next slot to read */
};

bool ring_push(struct ring *r, unsigned char byte) {
    ////////
    size_t next = (r->head + 1) % sizeof r->data;
    if (next == r->tail) {
        return false;  // full: the byte is dropped
    }
    r->data[r->head] = byte;
    r->head = next;
    return true;
    ////////
}
