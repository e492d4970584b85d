skip
////////
      keep();
        more();
////////
skip
