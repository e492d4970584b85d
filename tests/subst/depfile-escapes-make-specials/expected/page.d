page.html: page.htm src/a$$b\#c.txt
