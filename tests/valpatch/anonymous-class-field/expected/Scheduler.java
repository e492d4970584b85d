class Scheduler {
    void start() {
        retries = 0;
        pool.submit(new Callable<Map<String, Integer>>() {
            int retries = 5;
            public Map<String, Integer> call() { retries = 1; return Map.of(); }
        });
    }
}
