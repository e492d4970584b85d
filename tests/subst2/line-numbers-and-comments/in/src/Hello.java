intx = 1; // int
/* int
 int */ int
*/
