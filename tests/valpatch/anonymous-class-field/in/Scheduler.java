class Scheduler {
    void start() {
        retries = 0;
        pool.submit(new Callable<Map<String, Integer>>() {
            int retries = 3;
            public Map<String, Integer> call() { retries = 1; return Map.of(); }
        });
    }
}
