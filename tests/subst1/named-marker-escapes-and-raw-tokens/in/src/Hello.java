// c /* d */
x = "a" & b;  	é
/*# <b> */bold/*# </b> */ //*# <i> */end
junk
