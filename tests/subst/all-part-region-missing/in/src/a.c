/* One bare identifier and no marker lines, so the file holds no region. */
a
