/* A ```` run, a `` run & <b>markup</b> /*#raw*/ */
#define TICK "`"
int fence(void);