class Greeter {
    String greeting = "a;b", other = "c";
    int[] sizes = {1, 2}, limits = {3};
}
