<!DOCTYPE html>
<title>Greeting</title>
<?php
// Greets the visitor; '#' opens a comment too.
$name = isset($_GET['name']) ? htmlspecialchars($_GET['name']) : "world";
# Keywords in any case: ECHO is echo.
function greeting(string $who): string {
    return <<<HTML
    <p>Hello, $who!</p>
    HTML;
}
ECHO greeting($name);
?>
<p>Text outside the PHP code is the page's own.</p>
