// greet.js: template literals and quotes of the other kind.
'use strict';

const greeting = (name) => `Hello,
  ` + name + `! // not a comment`;

function shout(text) {
  /* if the text is empty, say so */
  if (text.length === 0) return "nothing to say, don't";
  const $upper = text.toUpperCase();
  return $upper + '!' + " (for " + typeof text + ")";
}

console.log(shout(greeting('world')));
