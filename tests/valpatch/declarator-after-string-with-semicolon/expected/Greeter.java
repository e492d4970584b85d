class Greeter {
    String greeting = "hello", other = "c";
    int[] sizes = {1, 2}, limits = {3};
}
