if (a < b) x = "<b>";
