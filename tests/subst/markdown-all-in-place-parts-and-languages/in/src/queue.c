// Returns the queue's head value and moves head on by one; the paired marker lines enclose the
// read and the update, but not the return.
int take(struct queue *q) {
    //////// take
    int v = q->head;

    q->head = v + 1;
    //////// take
    return v;
}
