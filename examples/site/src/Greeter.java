// Greets everyone named on the command line.
public class Greeter {
  private static final String GREETING = "Hello";

  /* One line per name: "Hello, <name>!" & a count. */
  public static void main(String[] args) {
    int count = 0;
    for (String name : args) {
      System.out.println(GREETING + ", " + name + "!");
      count++;
    }
    if (count == 0) {
      System.out.println(GREETING + ", world!");
    }
  }
}
