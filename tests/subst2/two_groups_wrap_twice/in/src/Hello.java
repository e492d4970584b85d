xint int
