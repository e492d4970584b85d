page.html: page.htm my\ src/a.txt k.txt ctx.txt
