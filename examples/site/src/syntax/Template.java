// Template.java: text blocks and names with a dollar sign.
public final class Template {
    private static final String $default = "for \"you\"";

    /** The page; its text block holds code-like text. */
    static String page(String name) {
        String html = """
            <p class="if">Hello, %s!</p>
            <!-- while // /* not code */ -->
            """;
        char slash = '/';
        return html.formatted(name) + slash + $default;
    }
}
