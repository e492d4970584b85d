@Settings(timeout = 30, name = "timeout = 1;")
public class Config {
    // how long to wait, in seconds
    /* read once at start */
    private int timeout = 10;
    private String name = "main";
}
