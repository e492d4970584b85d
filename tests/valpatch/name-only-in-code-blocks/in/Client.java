@Retry(timeout = 5)
class Client {
    static { timeout = 1; }  
    { timeout = 2; }
    Client() { timeout = 3; }
    void reset() { timeout = 4; }
    Runnable r = () -> { timeout = 5; };
}
